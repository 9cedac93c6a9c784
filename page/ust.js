// The header over the list: the view's title and counts, the active
// count, the filters (search, kinds, Turkish coverage, only active) and
// the preview's text and size; the page's texts in the chosen language,
// and what the list says when it has nothing to show.

import { t } from './metin.js';
import { suz, bosSuzgec, TURLER } from './dizin.js';
import { el, ikon } from './ui.js';
import { S, $, durum } from './durum.js';
import { arayuzKaydetZamanla } from './ayarlar.js';
import { liste } from './gorunumler.js';
import { suzVeCiz, yukseklikler } from './kutuphane_listesi.js';
import { gorunenAciklar } from './etkinlestirme.js';
import { sonBilesen } from './kenar.js';
import { klasorEkle, yenidenTara } from './klasorler.js';

function kapsamBasligi() {
  const k = S.kapsam;
  switch (k.tur) {
    case 'acik': return t('aciklar');
    case 'yildiz': return t('yildizlilar');
    case 'son': return t('sonAcilanlar');
    case 'koleksiyon': return k.ad;
    case 'klasor': return typeof k.grup === 'string' ? `${sonBilesen(k.kok)} / ${k.grup}` : sonBilesen(k.kok);
    default: return t('tumFontlar');
  }
}

export function ustCiz() {
  $('baslik').textContent = kapsamBasligi();
  const acik = S.sayim ? S.sayim.acik : 0;
  const hap = $('acik-sayisi');
  hap.hidden = !S.k;
  hap.textContent = t('acikSayisi', acik);
  hap.classList.toggle('sifir', acik === 0);
  $('hepsini-ac').textContent = S.hepsiAcik ? t('hepsiniDaralt') : t('hepsiniGenislet');
}

// The counts of the view; with a filter on, out of how many families the
// view holds, and the way to clear it (a filter typed in one view still
// holds in the next).
export function ozetCiz() {
  let y = 0;
  for (const s of S.sonuc) y += s.yuzler.length;
  const suzulmus = suzgecVar();
  const tumu = suzulmus ? suz(S.k, S.kapsam, { ...bosSuzgec(), yalnizAcik: S.kapsam.tur === 'acik' }, durum()).length : 0;
  $('ozet').textContent = t('aileSayisi', S.sonuc.length, y);
  $('suzgec-bilgi').hidden = !suzulmus;
  if (suzulmus) $('suzgec-bilgi').firstChild.textContent = t('suzuldu', tumu);
  const n = gorunenAciklar().length;
  $('hepsini-kapat').hidden = n === 0;
  $('hepsini-kapat').textContent = t('gorunenleriKapat', n);
}

export function suzgecVar() {
  const s = S.suzgec;
  return s.ara.trim() !== '' || s.turler.size > 0 || s.tr !== '' || s.yalnizAcik;
}

export function bosCiz() {
  const bos = $('bos');
  let icerik = null;
  if (!S.k) {
    icerik = [el('div', { class: 'bos-ikon yukleniyor' }, ikon('harfler')), el('p', { text: t('yukleniyor') })];
  } else if (S.k.aileler.length === 0 && S.ayar.klasorler.length === 0) {
    icerik = [
      el('div', { class: 'bos-ikon' }, ikon('klasor')),
      el('h2', { text: t('hosgeldin') }),
      el('p', { text: t('hosgeldinAciklama') }),
      el('button', { class: 'dugme birincil', onclick: klasorEkle, text: t('klasorEkle') }),
    ];
  } else if (S.k && S.k.aileler.length === 0) {
    icerik = [
      el('div', { class: 'bos-ikon' }, ikon('klasor')),
      el('h2', { text: t('kutuphaneBos') }),
      el('p', { text: t('kutuphaneBosAciklama') }),
      el('button', { class: 'dugme', onclick: yenidenTara, text: t('yenidenTara') }),
    ];
  } else if (S.sonuc.length === 0 && S.k) {
    if (S.kapsam.tur === 'koleksiyon' && !suzgecVar()) {
      icerik = [el('div', { class: 'bos-ikon' }, ikon('etiket')), el('p', { text: t('koleksiyonBos') })];
    } else if (S.kapsam.tur === 'acik' && !suzgecVar()) {
      icerik = [el('div', { class: 'bos-ikon' }, ikon('acik')), el('h2', { text: t('acikYok') }), el('p', { text: t('acikYokAciklama') })];
    } else {
      icerik = [
        el('div', { class: 'bos-ikon' }, ikon('ara')),
        el('h2', { text: t('eslesmeYok') }),
        el('p', { text: t('eslesmeYokAciklama') }),
        suzgecVar() ? el('button', { class: 'dugme', onclick: suzgecleriTemizle, text: t('filtreleriTemizle') }) : null,
      ];
    }
  }
  bos.hidden = !icerik;
  if (icerik) bos.replaceChildren(...icerik.filter(Boolean));
}

export function suzgecleriTemizle() {
  S.suzgec = bosSuzgec();
  $('ara').value = '';
  $('tr-suzgec').value = '';
  $('yalniz-acik').checked = false;
  turDugmeleri();
  suzVeCiz(true);
}

export function turDugmeleri() {
  for (const b of $('turler').querySelectorAll('button')) {
    const tur = b.dataset.tur;
    const sec = tur === '' ? S.suzgec.turler.size === 0 : S.suzgec.turler.has(tur);
    b.classList.toggle('secili', sec);
    b.setAttribute('aria-pressed', String(sec));
  }
}

export function metinleriYaz() {
  for (const e of document.querySelectorAll('[data-t]')) e.textContent = t(e.dataset.t);
  for (const e of document.querySelectorAll('[data-t-ph]')) e.placeholder = t(e.dataset.tPh);
  for (const e of document.querySelectorAll('[data-t-title]')) {
    e.title = t(e.dataset.tTitle);
    e.setAttribute('aria-label', e.title);
  }
  for (const e of document.querySelectorAll('[data-t-aria]')) e.setAttribute('aria-label', t(e.dataset.tAria));
  $('onizleme').placeholder = t('onizlemeVarsayilan');
  $('gezinti').setAttribute('aria-label', t('kutuphane'));
}

// The header's controls (main.js attaches them). The search waits for a
// pause in the typing.
let araZaman = 0;
export function araYazildi(e) {
  clearTimeout(araZaman);
  const v = e.target.value;
  araZaman = setTimeout(() => {
    S.suzgec.ara = v;
    suzVeCiz(true);
  }, 60);
}

export function aramadaTus(e) {
  if (e.key === 'Escape' && e.target.value) {
    e.target.value = '';
    S.suzgec.ara = '';
    suzVeCiz(true);
  }
}

export function turTiklandi(e) {
  const b = e.target.closest('button');
  if (!b) return;
  const tur = b.dataset.tur;
  if (tur === '') S.suzgec.turler.clear();
  else if (S.suzgec.turler.has(tur)) S.suzgec.turler.delete(tur);
  else if (TURLER.includes(tur)) S.suzgec.turler.add(tur);
  turDugmeleri();
  suzVeCiz(true);
}

export function trSuzgeciDegisti(e) {
  S.suzgec.tr = e.target.value;
  suzVeCiz(true);
}

export function yalnizAcikDegisti(e) {
  S.suzgec.yalnizAcik = e.target.checked;
  suzVeCiz(true);
}

export function onizlemeYazildi(e) {
  S.onizleme = e.target.value;
  liste.tazele();
  arayuzKaydetZamanla();
}

export function boyutDegisti(e) {
  S.boyut = Number(e.target.value);
  $('boyut-deger').textContent = S.boyut;
  liste.ayarla(S.turler, yukseklikler(), false);
  arayuzKaydetZamanla();
}
