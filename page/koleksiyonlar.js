// Starred families and the user's collections: made, renamed, coloured
// and deleted, families added from a row's menu or dropped on one in the
// sidebar, and a collection's switch (koleksiyon.js holds what a
// collection is made of).

import { t } from './metin.js';
import { adlardaVar } from './dizin.js';
import { el, pencere, bildir } from './ui.js';
import { koleksiyonYuzleri, ailelerEklenmis } from './koleksiyon.js';
import { S } from './durum.js';
import { ayarYaz } from './ayarlar.js';
import { etkinDegisti, hepsiniYenile } from './kutuphane.js';
import { suzVeCiz } from './kutuphane_listesi.js';
import { geriAlinirAc, geriAlinirKapat } from './etkinlestirme.js';

export const RENKLER = ['#2ec4b6', '#4c8bf5', '#9b5de5', '#f15bb5', '#e76f51', '#f4a261', '#e9c46a', '#8ab17d', '#6c757d'];
export const VARSAYILAN_RENK = '#2ec4b6';
// A colour's name for menus and tooltips; a colour from elsewhere shows as it is.
export const renkAdi = (r) => (RENKLER.includes(r.toLowerCase()) ? t('renk' + RENKLER.indexOf(r.toLowerCase())) : r);

// A family's star, whichever of its names the stars hold.
export async function yildizDegistir(a) {
  const f = S.k.aileNo.get(a.ad);
  const eski = S.ayar.yildiz;
  const yeni = adlardaVar(S.k, eski, f) ? eski.filter((x) => S.k.aileNo.get(x) !== f) : [...eski, a.ad];
  if (await ayarYaz({ yildiz: yeni }, { yildiz: eski })) {
    etkinDegisti();
    if (S.kapsam.tur === 'yildiz') suzVeCiz(false);
  }
}

async function koleksiyonlarYaz(yeni) {
  if (!(await ayarYaz({ koleksiyonlar: yeni }, { koleksiyonlar: S.ayar.koleksiyonlar }))) return false;
  if (S.kapsam.tur === 'koleksiyon' && !S.ayar.koleksiyonlar.some((c) => c.ad === S.kapsam.ad)) S.kapsam = { tur: 'hepsi' };
  hepsiniYenile(false);
  return true;
}

function benzersizAd(ad, haric) {
  const adlar = new Set(S.ayar.koleksiyonlar.map((c) => c.ad).filter((x) => x !== haric));
  if (!adlar.has(ad)) return ad;
  for (let i = 2; ; i++) if (!adlar.has(`${ad} ${i}`)) return `${ad} ${i}`;
}

function renkSecici(secili) {
  const kap = el('div', { class: 'renkler', role: 'radiogroup' });
  for (const r of RENKLER) {
    kap.append(el('label', { class: 'renk-secim', title: renkAdi(r) },
      el('input', { type: 'radio', name: 'renk', value: r, checked: r.toLowerCase() === secili.toLowerCase() }),
      el('span', { class: 'nokta buyuk', style: `background:${r}` })));
  }
  return kap;
}

export async function koleksiyonOlustur(aile) {
  const giris = el('input', { type: 'text', class: 'metin-giris', placeholder: t('adsiz'), 'aria-label': t('koleksiyonAdi'), maxlength: '80' });
  const renk = renkSecici(RENKLER[S.ayar.koleksiyonlar.length % RENKLER.length]);
  let ad = null, secilenRenk = VARSAYILAN_RENK;
  const ok = await pencere({
    baslik: t('yeniKoleksiyon'),
    icerik: [el('label', { class: 'alan' }, el('span', { text: t('koleksiyonAdi') }), giris), el('div', { class: 'alan' }, el('span', { text: t('renk') }), renk)],
    dugmeler: [
      { text: t('vazgec'), deger: null },
      {
        text: t('olustur'),
        birincil: true,
        eylem: () => {
          ad = giris.value.trim() || t('adsiz');
          secilenRenk = (renk.querySelector('input:checked') || {}).value || VARSAYILAN_RENK;
        },
      },
    ],
  });
  if (!ok || ad === null) return;
  const c = { ad: benzersizAd(ad), renk: secilenRenk, aileler: aile ? [aile] : [] };
  await koleksiyonlarYaz([...S.ayar.koleksiyonlar.map(kopyaKoleksiyon), c]);
}

function kopyaKoleksiyon(c) {
  return { ad: c.ad, renk: c.renk, aileler: c.aileler.slice() };
}

export async function koleksiyonYenidenAdlandir(c) {
  const giris = el('input', { type: 'text', class: 'metin-giris', value: c.ad, 'aria-label': t('koleksiyonAdi'), maxlength: '80' });
  let ad = null;
  const ok = await pencere({
    baslik: t('yeniden'),
    icerik: el('label', { class: 'alan' }, el('span', { text: t('koleksiyonAdi') }), giris),
    dugmeler: [
      { text: t('vazgec'), deger: null },
      { text: t('kaydet'), birincil: true, eylem: () => { ad = giris.value.trim(); } },
    ],
  });
  if (!ok || !ad || ad === c.ad) return;
  const yeniAd = benzersizAd(ad, c.ad);
  const secili = S.kapsam.tur === 'koleksiyon' && S.kapsam.ad === c.ad;
  const yeni = S.ayar.koleksiyonlar.map((x) => (x.ad === c.ad ? { ...kopyaKoleksiyon(x), ad: yeniAd } : kopyaKoleksiyon(x)));
  if (secili) S.kapsam = { tur: 'koleksiyon', ad: yeniAd };
  await koleksiyonlarYaz(yeni);
}

export async function koleksiyonRenk(c, renk) {
  await koleksiyonlarYaz(S.ayar.koleksiyonlar.map((x) => (x.ad === c.ad ? { ...kopyaKoleksiyon(x), renk } : kopyaKoleksiyon(x))));
}

export async function koleksiyonSil(c) {
  const ok = await pencere({
    baslik: t('sil'),
    aciklama: t('koleksiyonuSil', c.ad),
    dugmeler: [{ text: t('vazgec'), deger: null }, { text: t('sil'), birincil: true, tehlike: true }],
  });
  if (ok) await koleksiyonlarYaz(S.ayar.koleksiyonlar.filter((x) => x.ad !== c.ad).map(kopyaKoleksiyon));
}

export async function koleksiyonaAileEkleCikar(c, a) {
  const f = S.k.aileNo.get(a.ad);
  const var_ = adlardaVar(S.k, c.aileler, f);
  await koleksiyonlarYaz(S.ayar.koleksiyonlar.map((x) => {
    const y = kopyaKoleksiyon(x);
    if (x.ad === c.ad) y.aileler = var_ ? y.aileler.filter((ad) => S.k.aileNo.get(ad) !== f) : [...y.aileler, a.ad];
    return y;
  }));
}

// Families dropped on a collection in the sidebar.
export async function koleksiyonaEkle(ad, adlar) {
  const { yeni, eklenen } = ailelerEklenmis(S.k, S.ayar.koleksiyonlar, ad, adlar);
  if (!eklenen) {
    bildir({ satirlar: [t('koleksiyondaVardi', ad)], sure: 3000 });
    return;
  }
  if (await koleksiyonlarYaz(yeni)) bildir({ satirlar: [t('koleksiyonaEklendi', eklenen, ad)], sure: 3000 });
}

// A collection's switch: every face of it on, or, when all are on, off.
export async function koleksiyonAnahtariTiklandi(c) {
  const idler = koleksiyonYuzleri(S.k, c);
  const kapali = idler.filter((id) => !S.etkin.has(id));
  if (kapali.length) await geriAlinirAc(kapali);
  else if (idler.length) await geriAlinirKapat({ idler });
}

// "Add to collection": each collection, ticked where it holds the family.
export function koleksiyonOgeleri(a) {
  const f = S.k.aileNo.get(a.ad);
  const ogeler = [{ baslik: t('koleksiyonaEkle') }];
  for (const c of S.ayar.koleksiyonlar) {
    ogeler.push({ text: c.ad, renk: c.renk, isaret: adlardaVar(S.k, c.aileler, f), eylem: () => koleksiyonaAileEkleCikar(c, a) });
  }
  ogeler.push({ text: t('yeniKoleksiyon') + '…', eylem: () => koleksiyonOlustur(a.ad) });
  return ogeler;
}
