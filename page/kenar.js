// The sidebar: the library's views with their counts, the collections
// with their menus and switches, and the folders with the groups inside
// them; a click chooses what the list shows.

import { t, dilKodu, sayi } from './metin.js';
import { koleksiyonAnahtari } from './koleksiyon.js';
import { el, ikon, menuAc } from './ui.js';
import { S, $, diziMi } from './durum.js';
import { cagir } from './cagir.js';
import { suzVeCiz } from './kutuphane_listesi.js';
import { ustCiz } from './ust.js';
import {
  RENKLER, renkAdi, koleksiyonOlustur, koleksiyonYenidenAdlandir, koleksiyonRenk, koleksiyonSil,
  koleksiyonAnahtariTiklandi,
} from './koleksiyonlar.js';
import { klasorEkle, klasorKaldir, yenidenTara } from './klasorler.js';

export function sonBilesen(yol) {
  const p = yol.replace(/\/+$/, '').split('/');
  return p[p.length - 1] || yol;
}

function kapsamAyni(a, b) {
  return a.tur === b.tur && a.ad === b.ad && a.kok === b.kok && a.grup === b.grup;
}

export function kapsamSec(k) {
  S.kapsam = k;
  kenarCiz();
  ustCiz();
  suzVeCiz(true);
}

// sayiNe: what the count counts, said in its tooltip (families or styles).
function gezintiOgesi({ kapsam, ikonAd, renk, metin, sayi: n, sayiNe, uyari, alt, menu, acKapa, title }) {
  const secili = kapsamAyni(S.kapsam, kapsam);
  const oge = el('div', { class: 'gez-oge' + (secili ? ' secili' : '') + (alt ? ' alt' : '') });
  const b = el('button', {
    class: 'gez-dugme',
    title: title || metin,
    'aria-current': secili ? 'page' : null,
    onclick: () => kapsamSec(kapsam),
    oncontextmenu: menu ? (e) => { e.preventDefault(); menuAc({ x: e.clientX, y: e.clientY }, menu()); } : null,
  },
  acKapa || null,
  renk ? el('span', { class: 'nokta', style: `background:${renk}` }) : ikonAd ? ikon(ikonAd) : el('span', { class: 'ikon-bosluk' }),
  el('span', { class: 'gez-metin', text: metin }),
  uyari ? el('span', { class: 'gez-uyari', title: uyari }, ikon('uyari')) : null,
  n !== undefined ? el('span', { class: 'gez-sayi', text: sayi(n), title: (sayiNe || ((x) => t('aileAdedi', x)))(n) }) : null);
  oge.append(b);
  if (menu) {
    oge.append(el('button', {
      class: 'gez-menu ikon-dugme',
      title: t('daha'),
      onclick: (e) => { e.stopPropagation(); menuAc(e.currentTarget, menu()); },
    }, ikon('daha')));
  }
  return oge;
}

export function kenarCiz() {
  const g = $('gezinti');
  // Until the index has come there is nothing to count: no figures rather
  // than zeros that read as an empty library.
  const sy = S.sayim || { koleksiyon: [] };
  const kokAile = S.k ? S.k.kokAile : new Map();
  const grupAile = S.k ? S.k.grupAile : new Map();
  const parcalar = [];
  parcalar.push(el('div', { class: 'gez-bolum' },
    el('div', { class: 'gez-baslik', text: t('kutuphane') }),
    gezintiOgesi({ kapsam: { tur: 'hepsi' }, ikonAd: 'harfler', metin: t('tumFontlar'), sayi: sy.aile }),
    gezintiOgesi({ kapsam: { tur: 'acik' }, ikonAd: 'acik', metin: t('aciklar'), sayi: sy.acik, sayiNe: (x) => t('stilSayisi', x) }),
    gezintiOgesi({ kapsam: { tur: 'yildiz' }, ikonAd: 'yildiz', metin: t('yildizlilar'), sayi: sy.yildiz }),
    gezintiOgesi({ kapsam: { tur: 'son' }, ikonAd: 'saat', metin: t('sonAcilanlar'), sayi: sy.son })));

  const kol = el('div', { class: 'gez-bolum' },
    el('div', { class: 'gez-baslik' }, el('span', { text: t('koleksiyonlar') }),
      el('button', { class: 'ikon-dugme kucuk', id: 'koleksiyon-ekle', title: t('yeniKoleksiyon'), 'aria-label': t('yeniKoleksiyon'), onclick: () => koleksiyonOlustur(null) }, ikon('arti'))));
  if (!S.ayar.koleksiyonlar.length) kol.append(el('div', { class: 'gez-bos', text: t('koleksiyonYok') }));
  S.ayar.koleksiyonlar.forEach((c, i) => {
    const oge = gezintiOgesi({
      kapsam: { tur: 'koleksiyon', ad: c.ad },
      renk: c.renk,
      metin: c.ad,
      sayi: sy.koleksiyon[i],
      menu: () => [
        { text: t('yeniden'), eylem: () => koleksiyonYenidenAdlandir(c) },
        '-',
        { baslik: t('renk') },
        ...RENKLER.map((r) => ({ text: renkAdi(r), renk: r, isaret: r.toLowerCase() === c.renk.toLowerCase(), eylem: () => koleksiyonRenk(c, r) })),
        '-',
        { text: t('sil'), tehlike: true, eylem: () => koleksiyonSil(c) },
      ],
    });
    // A drop target for rows, with a switch for all its faces.
    oge.dataset.koleksiyon = c.ad;
    if (S.k) {
      const sw = koleksiyonAnahtari(S.k, c, S.etkin, S.bekleyen);
      sw.addEventListener('click', () => koleksiyonAnahtariTiklandi(c));
      oge.append(sw);
    }
    kol.append(oge);
  });
  parcalar.push(kol);

  const kl = el('div', { class: 'gez-bolum' },
    el('div', { class: 'gez-baslik' }, el('span', { text: t('klasorler') }),
      el('button', { class: 'ikon-dugme kucuk', title: t('yenidenTara'), 'aria-label': t('yenidenTara'), onclick: yenidenTara }, ikon('tara')),
      el('button', { class: 'ikon-dugme kucuk', title: t('klasorEkle'), 'aria-label': t('klasorEkle'), onclick: klasorEkle }, ikon('arti'))));
  const ulasilamayan = new Set(S.dizin && diziMi(S.dizin.ulasilamayan) ? S.dizin.ulasilamayan : []);
  for (const kok of S.ayar.klasorler) {
    const gruplar = [...(grupAile.get(kok) || new Map()).entries()].filter(([gr]) => gr !== '');
    gruplar.sort((a, b) => a[0].localeCompare(b[0], dilKodu()));
    const acik = S.acikKoklar.has(kok);
    const acKapa = gruplar.length
      ? el('span', {
        class: 'gez-ac-kapa' + (acik ? ' acik' : ''),
        role: 'button',
        title: acik ? t('daralt') : t('genislet'),
        onclick: (e) => {
          e.stopPropagation();
          if (S.acikKoklar.has(kok)) S.acikKoklar.delete(kok);
          else S.acikKoklar.add(kok);
          kenarCiz();
        },
      }, ikon('ok'))
      : el('span', { class: 'gez-ac-kapa' });
    const ulasilmaz = ulasilamayan.has(kok);
    const oge = gezintiOgesi({
      kapsam: { tur: 'klasor', kok },
      ikonAd: 'klasor',
      metin: sonBilesen(kok),
      title: kok,
      sayi: S.k ? kokAile.get(kok) || 0 : undefined,
      uyari: ulasilmaz ? t('ulasilamiyor') : null,
      acKapa,
      menu: () => [
        { text: t('klasoruGoster'), eylem: () => cagir('klasorGoster', { klasor: kok }) },
        { text: t('klasoruTara'), eylem: yenidenTara },
        '-',
        { text: t('klasoruKaldir'), tehlike: true, eylem: () => klasorKaldir(kok) },
      ],
    });
    if (ulasilmaz) oge.classList.add('ulasilamaz');
    kl.append(oge);
    if (acik) {
      for (const [gr, n] of gruplar) {
        kl.append(gezintiOgesi({ kapsam: { tur: 'klasor', kok, grup: gr }, ikonAd: 'klasor', metin: gr, title: kok + '/' + gr, sayi: n, alt: true }));
      }
    }
  }
  parcalar.push(kl);
  g.replaceChildren(...parcalar);

  const ok = S.dizin && Number.isInteger(S.dizin.okunamayan) ? S.dizin.okunamayan : 0;
  const oku = $('okunamayan');
  oku.hidden = ok === 0;
  oku.replaceChildren(ikon('uyari'), el('span', { text: t('okunamayan', ok) }));
}
