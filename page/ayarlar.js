// The settings: read from the index, written back as changes the program
// applies to what is stored, and the settings dialog (how fonts are
// activated, closing, the login item, document openers, language, style).

import { t } from './metin.js';
import { el, menuKapat, pencere } from './ui.js';
import { S, $, bosAyar, diziMi, dizeler } from './durum.js';
import { cagir } from './cagir.js';
import { VARSAYILAN_RENK } from './koleksiyonlar.js';
import { dizinIste, gorunumUygula } from './kutuphane.js';

export function ayarOku(a) {
  const v = bosAyar();
  if (!a || typeof a !== 'object') return v;
  v.klasorler = dizeler(a.klasorler);
  v.yontem = a.yontem === 'kopya' ? 'kopya' : 'kayit';
  v.cikistaKapat = a.cikistaKapat === true;
  v.yildiz = dizeler(a.yildiz);
  v.son = dizeler(a.son);
  v.arayuz = a.arayuz && typeof a.arayuz === 'object' && !diziMi(a.arayuz) ? { ...a.arayuz } : {};
  v.dil = typeof a.dil === 'string' ? a.dil : '';
  v.koleksiyonlar = koleksiyonlariOku(a.koleksiyonlar);
  return v;
}

function koleksiyonlariOku(x) {
  return diziMi(x)
    ? x.filter((c) => c && typeof c.ad === 'string').map((c) => ({
      ad: c.ad,
      renk: typeof c.renk === 'string' && /^#[0-9a-fA-F]{6}$/.test(c.renk) ? c.renk : VARSAYILAN_RENK,
      aileler: dizeler(c.aileler),
    }))
    : [];
}

// `onceki`: the lists as the page had them before this change; the program
// applies the change to the lists as stored, which another program (the
// command line) may have changed meanwhile, and answers with the result.
export async function ayarYaz(ayar, onceki) {
  const y = await cagir('ayarYaz', onceki ? { ayar, onceki } : { ayar });
  if (!(y && y.ok)) return false;
  if (diziMi(y.yildiz)) S.ayar.yildiz = dizeler(y.yildiz);
  if (diziMi(y.koleksiyonlar)) S.ayar.koleksiyonlar = koleksiyonlariOku(y.koleksiyonlar);
  return true;
}

export function arayuzKaydetZamanla() {
  clearTimeout(arayuzKaydetZamanla.zaman);
  arayuzKaydetZamanla.zaman = setTimeout(() => {
    const arayuz = { ...S.ayar.arayuz, onizleme: S.onizleme, boyut: String(S.boyut) };
    S.ayar.arayuz = arayuz;
    ayarYaz({ arayuz });
  }, 700);
}

function ayarIcerigi() {
  const a = S.ayar;
  const yontem = (deger) => el('label', { class: 'secenek' },
    el('input', {
      type: 'radio', name: 'yontem', value: deger, checked: a.yontem === deger,
      onchange: async () => { if (await ayarYaz({ yontem: deger })) S.ayar.yontem = deger; },
    }),
    el('span', { class: 'secenek-metin' },
      el('span', { class: 'secenek-ad', text: t('yontem_' + deger) }),
      el('span', { class: 'secenek-aciklama', text: t('yontem_' + deger + 'Aciklama') })));
  const dil = el('select', {
    class: 'secim',
    id: 'ayar-dil',
    onchange: async (e) => {
      const v = e.target.value;
      if (await ayarYaz({ dil: v })) {
        S.ayar.dil = v;
        await dizinIste();
        ayarlarYenile('ayar-dil');
      }
    },
  }, ['', 'tr', 'en'].map((v) => el('option', { value: v, selected: a.dil === v, text: t('dil_' + v) })));
  const gorunum = el('select', {
    class: 'secim',
    id: 'ayar-gorunum',
    onchange: async (e) => {
      const arayuz = { ...S.ayar.arayuz, gorunum: e.target.value };
      if (await ayarYaz({ arayuz })) {
        S.ayar.arayuz = arayuz;
        gorunumUygula();
      }
    },
  }, ['', 'acik', 'koyu'].map((v) => el('option', { value: v, selected: (a.arayuz.gorunum || '') === v, text: t('gorunum_' + v) })));
  const giris = S.dizin && typeof S.dizin.girisBaslat === 'boolean' ? S.dizin.girisBaslat : null;
  return [
    el('fieldset', { class: 'grup' }, el('legend', { text: t('ayarYontem') }), yontem('kayit'), yontem('kopya')),
    el('label', { class: 'onay' },
      el('input', {
        type: 'checkbox', id: 'ayar-cikis', checked: a.cikistaKapat,
        onchange: async (e) => {
          const v = e.target.checked;
          if (await ayarYaz({ cikistaKapat: v })) S.ayar.cikistaKapat = v;
          else e.target.checked = !v;
        },
      }),
      el('span', { text: t('cikistaKapat') })),
    el('label', { class: 'onay' + (giris === null ? ' pasif' : '') },
      el('input', {
        type: 'checkbox', id: 'ayar-giris', checked: giris === true, disabled: giris === null,
        onchange: async (e) => {
          await ayarYaz({ girisBaslat: e.target.checked });
          // The index tells whether the login item really changed.
          await dizinIste();
          ayarlarYenile('ayar-giris');
        },
      }),
      el('span', { class: 'secenek-metin' },
        el('span', { text: t('girisBaslat') }),
        el('span', { class: 'secenek-aciklama', text: giris === null ? t('girisYok') : t('girisBaslatAciklama') }))),
    aciciAlani(),
    el('label', { class: 'alan satir-alan' }, el('span', { text: t('dil') }), dil),
    el('label', { class: 'alan satir-alan' }, el('span', { text: t('gorunum') }), gorunum),
    el('div', { class: 'surum', text: t('surum', S.dizin && typeof S.dizin.uygSurum === 'string' ? S.dizin.uygSurum : '') }),
  ];
}

// The default opener of each document group, as the system last reported it.
function aciciAlani() {
  const liste = diziMi(S.acicilar) ? S.acicilar.filter((g) => g && typeof g.tur === 'string') : [];
  const satir = (g) => el('label', { class: 'onay' },
    el('input', {
      type: 'checkbox', id: 'acici-' + g.tur, checked: g.acik === true,
      onchange: async (e) => {
        e.target.disabled = true;
        // The system's answer, not the click, decides what the box shows; a
        // refusal is shown with its reason, then the state is read again.
        const y = (await cagir('aciciYaz', { tur: g.tur, acik: e.target.checked })) || (await cagir('acicilar', {}));
        if (y && diziMi(y.liste)) S.acicilar = y.liste;
        ayarlarYenile('acici-' + g.tur);
      },
    }),
    el('span', { class: 'secenek-metin' },
      el('span', { text: typeof g.ad === 'string' ? g.ad : g.tur }),
      el('span', {
        class: 'secenek-aciklama',
        text: typeof g.simdiki === 'string' && g.simdiki ? t('aciciSimdiki', g.simdiki) : t('aciciYok'),
      })));
  return el('fieldset', { class: 'grup', id: 'acicilar' },
    el('legend', { text: t('acicilar') }),
    el('p', { class: 'secenek-aciklama', text: t('acicilarAciklama') }),
    ...liste.map(satir));
}

// Redraw an open settings dialog (after the language or the index changed).
export function ayarlarYenile(odak) {
  const d = document.querySelector('dialog.ayarlar');
  if (!d) return;
  d.querySelector('h2').textContent = t('ayarlar');
  d.querySelector('.pencere-icerik').replaceChildren(...ayarIcerigi());
  d.querySelector('.pencere-alt .dugme').textContent = t('tamam');
  if (odak) $(odak).focus();
}

export async function ayarlarAc() {
  menuKapat();
  if (document.querySelector('dialog.ayarlar')) return;
  const y = await cagir('acicilar', {});
  S.acicilar = y && diziMi(y.liste) ? y.liste : [];
  await pencere({ baslik: t('ayarlar'), icerik: ayarIcerigi(), sinif: 'ayarlar', dugmeler: [{ text: t('tamam'), birincil: true }] });
}
