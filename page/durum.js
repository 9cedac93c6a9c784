// The state the library view's modules share: the index and the settings
// it carried, the active set, the view (scope, filters, which families are
// open), the rows the list shows and the requests on the way. One object,
// read and written by every view; the modules that change it redraw what
// depends on it (kutuphane.js after the index or the active set changed).

import { bosSuzgec } from './dizin.js';

export const S = {
  dizin: null,
  k: null,
  dil: 'tr',
  etkin: new Set(),
  ayar: bosAyar(),
  sayim: null,
  kapsam: { tur: 'hepsi' },
  suzgec: bosSuzgec(),
  hepsiAcik: false,
  ters: new Set(), // families whose expansion differs from hepsiAcik
  sonuc: [],
  turler: new Uint8Array(0),
  deger: new Int32Array(0),
  onizleme: '',
  boyut: 40,
  onizlemeSurumu: new Map(), // face id → how often a rescan put another face behind it
  arayuzYuklendi: false,
  bekleyen: new Set(), // face ids with a request on the way
  tarama: null,
  taramaIstegi: 0,
  ag: null,
  acikKoklar: new Set(),
  imlec: -1, // the list row that the keyboard works on
};

export function bosAyar() {
  return {
    klasorler: [], yontem: 'kayit', cikistaKapat: false, yildiz: [], son: [],
    arayuz: {}, dil: '', koleksiyonlar: [],
  };
}

export const $ = (id) => document.getElementById(id);

export function diziMi(x) {
  return Array.isArray(x);
}

export function dizeler(x) {
  return diziMi(x) ? x.filter((s) => typeof s === 'string') : [];
}

// The lists that the counts and filters of dizin.js read.
export function durum() {
  return {
    etkin: S.etkin,
    yildiz: S.ayar.yildiz,
    son: S.ayar.son,
    koleksiyonlar: S.ayar.koleksiyonlar,
  };
}
