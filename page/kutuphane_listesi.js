// The library list: the rows the view shows (the families the scope and
// filters let through, each open or closed), their heights, the row the
// keyboard works on, clicks on a row and its buttons, and a row's menu.

import { t } from './metin.js';
import { suz, adlardaVar, PS, AILE, STIL } from './dizin.js';
import { SATIR, TASMA } from './onizleme.js';
import { menuAc } from './ui.js';
import { S, durum } from './durum.js';
import { cagir, kopyala } from './cagir.js';
import { liste, secim, ayrintiAc } from './gorunumler.js';
import { satirYuzu } from './liste_satirlari.js';
import { ac, kapat, aileAnahtari } from './etkinlestirme.js';
import { koleksiyonOgeleri, koleksiyonaAileEkleCikar, yildizDegistir } from './koleksiyonlar.js';
import { ustCiz, ozetCiz, bosCiz } from './ust.js';

export function genisMi(ad) {
  return S.hepsiAcik !== S.ters.has(ad);
}

function kapsamSuzgec() {
  const s = S.suzgec;
  return { ...s, yalnizAcik: s.yalnizAcik || S.kapsam.tur === 'acik' };
}

export function suzVeCiz(basaDon) {
  if (!S.k) return;
  S.sonuc = suz(S.k, S.kapsam, kapsamSuzgec(), durum());
  let n = S.sonuc.length;
  for (const s of S.sonuc) if (genisMi(S.k.aileler[s.f].ad)) n += s.yuzler.length;
  const turler = new Uint8Array(n);
  const deger = new Int32Array(n);
  let i = 0;
  for (let j = 0; j < S.sonuc.length; j++) {
    const s = S.sonuc[j];
    turler[i] = 0;
    deger[i++] = j;
    if (genisMi(S.k.aileler[s.f].ad)) {
      for (const id of s.yuzler) {
        turler[i] = 1;
        deger[i++] = id;
      }
    }
  }
  S.turler = turler;
  S.deger = deger;
  if (basaDon || S.imlec >= n) S.imlec = -1;
  liste.ayarla(turler, yukseklikler(), basaDon);
  ozetCiz();
  bosCiz();
}

// Heights of a family's row and of a style's. A family's preview line
// stands 42 pixels below its row's top (padding, the header), which is room
// enough above it up to 110 pixels; a style's is in the middle of its row.
export function yukseklikler() {
  const b = S.boyut, kutu = SATIR * b, tasma = TASMA * b;
  const aile = 42 + Math.max(0, tasma - 42) + kutu + Math.max(16, tasma);
  const yuz = Math.max(kutu + 2 * Math.max(11, tasma), 52);
  return [Math.round(aile), Math.round(yuz)];
}

// The row the keyboard works on, brought into view.
export function imlecKoy(i) {
  S.imlec = i;
  liste.goster(i);
  liste.tazele();
}

export function genisletDegistir(ad) {
  if (S.ters.has(ad)) S.ters.delete(ad);
  else S.ters.add(ad);
  suzVeCiz(false);
}

// Opens or closes every family, keeping the family at the top of the view
// where it was.
export function hepsiniGenisletDegistir() {
  let [i, kayma] = liste.ustteki();
  while (i > 0 && S.turler[i] !== 0) i--;
  const aile = i >= 0 ? S.deger[i] : -1;
  if (i >= 0 && S.turler[liste.ustteki()[0]] !== 0) kayma = 0;
  S.hepsiAcik = !S.hepsiAcik;
  S.ters.clear();
  ustCiz();
  suzVeCiz(false);
  if (aile < 0) return;
  for (let j = 0; j < S.turler.length; j++) {
    if (S.turler[j] === 0 && S.deger[j] === aile) {
      liste.ustteGoster(j, kayma);
      break;
    }
  }
}

// A click in the list: on a row's box or with Ctrl or Shift it chooses
// faces, on a button it does what the button says, elsewhere on a
// family's row it opens or closes the family.
export function listeTiklandi(e) {
  const satir = e.target.closest('.satir');
  if (!satir || !S.k) return;
  const i = Number(satir.dataset.i);
  imlecKoy(i);
  const eylemEl = e.target.closest('[data-eylem]');
  // Ctrl-click and Shift-click (on the row or its box) choose faces to compare.
  const secer = e.ctrlKey || e.metaKey || e.shiftKey;
  if ((secer && (!eylemEl || eylemEl.tagName !== 'BUTTON')) || (eylemEl && eylemEl.dataset.eylem === 'sec')) {
    if (e.shiftKey) secim.aralik(i, (j) => [satirYuzu(j)]);
    else secim.degistir(satirYuzu(i), i);
    return;
  }
  const eylem = eylemEl ? eylemEl.dataset.eylem : (S.turler[i] === 0 ? 'genislet' : null);
  if (eylem === 'ayrinti') {
    ayrintiAc(satirYuzu(i), 'genel', i);
  } else if (S.turler[i] === 0) {
    const a = S.k.aileler[S.sonuc[S.deger[i]].f];
    if (eylem === 'genislet') genisletDegistir(a.ad);
    else if (eylem === 'aileAnahtar') aileAnahtari(a);
    else if (eylem === 'yildiz') yildizDegistir(a);
    else if (eylem === 'aileMenu') aileMenusu(eylemEl, a, i);
  } else {
    const id = S.deger[i];
    if (eylem === 'yuzAnahtar') (S.etkin.has(id) ? kapat([id]) : ac([id]));
    else if (eylem === 'yuzMenu') yuzMenusu(eylemEl, id, i);
  }
}

// The entries for a face's details, its like and the comparison.
function yuzOgeleri(id, satir) {
  return [
    { text: t('ayrintilar'), eylem: () => ayrintiAc(id, 'genel', satir) },
    { text: t('bunaBenzerler'), eylem: () => ayrintiAc(id, 'benzer', satir) },
    { text: t('karsilastirmayaEkle'), isaret: secim.var(id), eylem: () => secim.degistir(id, satir) },
  ];
}

function aileMenusu(hedef, a, i) {
  const ogeler = [...yuzOgeleri(satirYuzu(i), i), '-', ...koleksiyonOgeleri(a)];
  if (S.kapsam.tur === 'koleksiyon') {
    const c = S.ayar.koleksiyonlar.find((x) => x.ad === S.kapsam.ad);
    if (c && adlardaVar(S.k, c.aileler, S.k.aileNo.get(a.ad))) {
      ogeler.push('-', { text: t('koleksiyondanCikar'), eylem: () => koleksiyonaAileEkleCikar(c, a) });
    }
  }
  ogeler.push('-', { text: t('adiKopyala'), eylem: () => kopyala(a.ad) });
  menuAc(hedef, ogeler);
}

function yuzMenusu(hedef, id, i) {
  const r = S.k.satirlar[id];
  menuAc(hedef, [
    ...yuzOgeleri(id, i),
    '-',
    ...koleksiyonOgeleri(S.k.aileler[S.k.yuzAile[id]]),
    '-',
    { text: t('dosyayiGoster'), eylem: () => cagir('goster', { id }) },
    { text: t('psKopyala'), eylem: () => kopyala(r[PS]) },
    { text: t('adiKopyala'), eylem: () => kopyala(`${r[AILE]} ${r[STIL]}`) },
  ]);
}
