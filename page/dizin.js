// The library as the page sees it: the index rows grouped into families,
// with the keys that searching and filtering need computed once per index.
// Everything here is linear in the number of faces (apart from one sort of
// the family names), so a 100,000-face index stays quick to rebuild.

import { ailelereAyir } from './aileler.js';

export const ID = 0, KOK = 1, GRUP = 2, AILE = 3, STIL = 4, PS = 5, TR = 6,
  EKSIK = 7, TUR = 8, SILINDI = 9, BOYUT = 10, ZAMAN = 11, EK = 12;

const BOS_EK = Object.freeze({});

// The optional keys of a row ("tipAile", "tipStil", "ornek", "yazi"): an
// object after the row's fixed fields, absent in older indexes.
export function ekler(r) {
  const e = r[EK];
  return e && typeof e === 'object' && !Array.isArray(e) ? e : BOS_EK;
}

// The sample in the face's own script, when it cannot draw the page's
// sample: {metin, yazi} or null.
export function kendiOrnegi(r) {
  const e = ekler(r);
  if (typeof e.ornek !== 'string' || !e.ornek.trim()) return null;
  return { metin: e.ornek, yazi: typeof e.yazi === 'string' ? e.yazi : '' };
}

export const TURLER = ['sans', 'serif', 'mono', 'yazi', 'simge'];
export const TR_DEGERLERI = ['tam', 'kısmi', 'yok'];

// Search key: lower case, accents dropped, dotless and dotted i folded
// together, so "istanbul" finds "İstanbul" and "Işık".
export function katla(s) {
  // eslint-disable-next-line no-control-regex
  if (/^[\x00-\x7f]*$/.test(s)) return s.toLowerCase();
  return s.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/ı/g, 'i');
}

// Order of styles inside a family: weight first, upright before italic.
const AGIRLIKLAR = [
  ['hairline', 50], ['thin', 100], ['extralight', 200], ['ultralight', 200],
  ['semilight', 350], ['demilight', 350], ['light', 300], ['book', 380],
  ['regular', 400], ['normal', 400], ['roman', 400], ['medium', 500],
  ['semibold', 600], ['demibold', 600], ['extrabold', 800], ['ultrabold', 800],
  ['bold', 700], ['heavy', 900], ['extrablack', 950], ['ultrablack', 950],
  ['black', 900],
];

const stilOnbellek = new Map();

// Style names repeat across a library, so their ranks are kept.
export function stilSirasi(stil) {
  let r = stilOnbellek.get(stil);
  if (r === undefined) {
    r = stilSirasiHesapla(stil);
    if (stilOnbellek.size < 10000) stilOnbellek.set(stil, r);
  }
  return r;
}

function stilSirasiHesapla(stil) {
  const s = stil.toLowerCase().replace(/[\s_-]/g, '');
  let agirlik = 400;
  for (const [ad, a] of AGIRLIKLAR) {
    if (s.includes(ad)) { agirlik = a; break; }
  }
  const egik = /italic|oblique|kursiv|slanted/.test(s) ? 1 : 0;
  const dar = /condensed|narrow|compressed/.test(s) ? -1 : /expanded|extended|wide/.test(s) ? 1 : 0;
  return (dar + 2) * 10000 + agirlik * 10 + egik;
}

function temsilci(yuzler, stiller) {
  let en = yuzler[0], enIyi = Infinity;
  for (const id of yuzler) {
    const s = stiller[id].toLowerCase();
    const p = s === 'regular' || s === 'normal' || s === 'book' || s === 'roman' ? 0
      : /italic|oblique/.test(s) ? 2 : 1;
    const d = p * 100000 + Math.abs(stilSirasi(stiller[id]) - 20000 - 4000);
    if (d < enIyi) { enIyi = d; en = id; }
  }
  return en;
}

// A family's style class: the class most of its faces have, ties going to
// the representative face's class. The guess is made per face, and the
// weights of one family often land on both sides of a line (a Light serif
// read as sans); the badge and the class filter keep the family together.
function aileTuru(a, satirlar) {
  if (a.yuzler.length === 1) return satirlar[a.yuzler[0]][TUR];
  const sayi = new Map();
  let en = 0;
  for (const id of a.yuzler) {
    const n = (sayi.get(satirlar[id][TUR]) || 0) + 1;
    sayi.set(satirlar[id][TUR], n);
    if (n > en) en = n;
  }
  const temsil = satirlar[a.temsil][TUR];
  if (sayi.get(temsil) === en) return temsil;
  for (const id of a.yuzler) if (sayi.get(satirlar[id][TUR]) === en) return satirlar[id][TUR];
  return temsil;
}

// kur(dizin, dil) → Kitaplik: families of the live faces, sorted by name,
// grouped as aileler.js decides. `stiller[id]` is the style a face is listed
// as; `aileNo` finds a family by its name and by the legacy names of the
// faces it took in, so stars, collections and the recent list that name a
// legacy family still find it.
export function kur(dizin, dil) {
  const satirlar = Array.isArray(dizin.fontlar) ? dizin.fontlar : [];
  const n = satirlar.length;
  const girdi = new Array(n).fill(null);
  for (let i = 0; i < n; i++) {
    const r = satirlar[i];
    if (!Array.isArray(r) || r.length < 10 || r[SILINDI] === 1) continue;
    const e = ekler(r);
    girdi[i] = { aile: String(r[AILE]), stil: String(r[STIL]), tipAile: e.tipAile, tipStil: e.tipStil };
  }
  const { aile: yuzAileAdi, stil: stiller, birlesen } = ailelereAyir(girdi);
  const aileNo = new Map();
  const aileler = [];
  const yuzAile = new Int32Array(n).fill(-1);
  const yuzAnahtar = new Array(n);
  for (let i = 0; i < n; i++) {
    if (!girdi[i]) continue;
    const ad = yuzAileAdi[i];
    let no = aileNo.get(ad);
    if (no === undefined) {
      no = aileler.length;
      aileNo.set(ad, no);
      aileler.push({ ad, anahtar: katla(ad), sira: '', yuzler: [], temsil: i, tur: '' });
    }
    aileler[no].yuzler.push(i);
  }
  // Families sort by their search key with digit runs padded, so "Font 9"
  // comes before "Font 10"; plain string comparison of these keys is far
  // cheaper than a collator over tens of thousands of names, which is left
  // to break ties only.
  const sirala = new Intl.Collator(dil === 'en' ? 'en' : 'tr', { sensitivity: 'base', numeric: true });
  for (const a of aileler) a.sira = /\d/.test(a.anahtar) ? a.anahtar.replace(/\d+/g, (d) => d.padStart(12, '0')) : a.anahtar;
  aileler.sort((a, b) => (a.sira < b.sira ? -1 : a.sira > b.sira ? 1 : sirala.compare(a.ad, b.ad)));
  aileNo.clear();
  for (let f = 0; f < aileler.length; f++) {
    const a = aileler[f];
    aileNo.set(a.ad, f);
    for (const id of a.yuzler) yuzAile[id] = f;
    if (a.yuzler.length > 1) {
      a.yuzler.sort((x, y) => stilSirasi(stiller[x]) - stilSirasi(stiller[y])
        || sirala.compare(stiller[x], stiller[y]) || x - y);
    }
    a.temsil = temsilci(a.yuzler, stiller);
    a.tur = aileTuru(a, satirlar);
  }
  // The other names of each family: the legacy names of its faces.
  for (let i = 0; i < n; i++) {
    if (girdi[i] && !aileNo.has(girdi[i].aile)) aileNo.set(girdi[i].aile, yuzAile[i]);
  }
  return {
    satirlar, aileler, aileNo, yuzAile, yuzAnahtar, stiller, birlesen, canli: yuzSayisi(aileler),
    ...yerSayimlari(aileler, satirlar),
  };
}

// Whether a list of family names (a collection, the stars) holds family f
// under any of its names.
export function adlardaVar(k, adlar, f) {
  for (const ad of adlar) if (k.aileNo.get(ad) === f) return true;
  return false;
}

function yuzSayisi(aileler) {
  let n = 0;
  for (const a of aileler) n += a.yuzler.length;
  return n;
}

// The part of the library that a view shows. `kapsam` is where the sidebar
// points: {tur: 'hepsi'|'yildiz'|'son'|'koleksiyon'|'klasor', ad, kok, grup};
// the rest are the filter bar's choices.
export function bosSuzgec() {
  return { ara: '', turler: new Set(), tr: '', yalnizAcik: false };
}

// suz(kitaplik, kapsam, suzgec, durum) → [{f, yuzler}] in display order.
// durum holds the active set, stars, the recent list and the collections.
export function suz(k, kapsam, suzgec, durum) {
  const { satirlar, aileler } = k;
  const terimler = katla(suzgec.ara.trim()).split(/\s+/).filter(Boolean);
  const turSec = suzgec.turler.size ? suzgec.turler : null;
  const trSec = suzgec.tr || null;
  const acik = suzgec.yalnizAcik ? durum.etkin : null;

  // Which families, in which order.
  let sira;
  if (kapsam.tur === 'son' || kapsam.tur === 'koleksiyon' || kapsam.tur === 'yildiz') {
    let adlar;
    if (kapsam.tur === 'son') adlar = durum.son;
    else if (kapsam.tur === 'yildiz') adlar = durum.yildiz;
    else adlar = (durum.koleksiyonlar.find((c) => c.ad === kapsam.ad) || { aileler: [] }).aileler;
    sira = [];
    const gorulen = new Set();
    for (const ad of adlar) {
      const f = k.aileNo.get(ad);
      if (f !== undefined && !gorulen.has(f)) { gorulen.add(f); sira.push(f); }
    }
    if (kapsam.tur === 'yildiz') sira.sort((a, b) => a - b);
  }
  const kok = kapsam.tur === 'klasor' ? kapsam.kok : null;
  const grup = kapsam.tur === 'klasor' && typeof kapsam.grup === 'string' ? kapsam.grup : null;

  const sonuc = [];
  const bak = (f) => {
    const a = aileler[f];
    if (turSec && !turSec.has(a.tur)) return;
    const aileEslesir = terimler.length === 0 || terimler.every((t) => a.anahtar.includes(t));
    let secilen = null;
    for (const id of a.yuzler) {
      const r = satirlar[id];
      if (kok !== null && (r[KOK] !== kok || (grup !== null && r[GRUP] !== grup))) continue;
      if (trSec && r[TR] !== trSec) continue;
      if (acik && !acik.has(id)) continue;
      if (!aileEslesir) {
        // Face keys are made on the first search that needs them.
        let y = k.yuzAnahtar[id];
        if (y === undefined) y = k.yuzAnahtar[id] = katla(`${k.stiller[id]} ${r[AILE]} ${r[PS]}`);
        if (!terimler.every((t) => a.anahtar.includes(t) || y.includes(t))) continue;
      }
      (secilen || (secilen = [])).push(id);
    }
    if (secilen) sonuc.push({ f, yuzler: secilen });
  };
  if (sira) for (const f of sira) bak(f);
  else for (let f = 0; f < aileler.length; f++) bak(f);
  return sonuc;
}

// Families per library folder and per subfolder (a family counts once in
// each place where it has faces); one pass over the faces, once per index.
function yerSayimlari(aileler, satirlar) {
  const kokAile = new Map(); // folder → families
  const grupAile = new Map(); // folder → subfolder → families
  const kokSon = new Map(); // folder → last family counted
  const grupSon = new Map(); // folder → subfolder → last family counted
  for (let f = 0; f < aileler.length; f++) {
    for (const id of aileler[f].yuzler) {
      const r = satirlar[id];
      const kok = r[KOK], grup = r[GRUP];
      if (kokSon.get(kok) !== f) {
        kokSon.set(kok, f);
        kokAile.set(kok, (kokAile.get(kok) || 0) + 1);
        if (!grupAile.has(kok)) {
          grupAile.set(kok, new Map());
          grupSon.set(kok, new Map());
        }
      }
      const gs = grupSon.get(kok);
      if (gs.get(grup) !== f) {
        gs.set(grup, f);
        const g = grupAile.get(kok);
        g.set(grup, (g.get(grup) || 0) + 1);
      }
    }
  }
  return { kokAile, grupAile };
}

// Counts for the sidebar that change with the active set and the settings.
export function sayimlar(k, durum) {
  // A family counts once whichever of its names the list holds.
  const var_ = (adlar) => {
    const gorulen = new Set();
    for (const ad of adlar) {
      const f = k.aileNo.get(ad);
      if (f !== undefined) gorulen.add(f);
    }
    return gorulen.size;
  };
  let acik = 0;
  for (const id of durum.etkin) {
    if (id >= 0 && id < k.yuzAile.length && k.yuzAile[id] >= 0) acik++;
  }
  return {
    aile: k.aileler.length,
    yuz: k.canli,
    acik,
    yildiz: var_(durum.yildiz),
    son: var_(durum.son),
    koleksiyon: durum.koleksiyonlar.map((c) => var_(c.aileler)),
  };
}
