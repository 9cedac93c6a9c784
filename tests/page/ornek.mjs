// Libraries for the tests: a small one made of the fixture fonts, and a
// generated one of any size whose faces all point at a few real files.
import path from 'node:path';
import { KOK } from './sunucu.mjs';

const YAZILAR = path.join(KOK, 'testdata', 'fonts');

export function bosAyar(ek = {}) {
  return {
    klasorler: [], yontem: 'kayit', cikistaKapat: false, yildiz: [], son: [],
    arayuz: {}, dil: '', koleksiyonlar: [], ...ek,
  };
}

export function dizinYap(fontlar, ayar, ek = {}) {
  return {
    fontlar, etkin: [], surum: 1, uygSurum: '0.9', ayar, ulasilamayan: [],
    okunamayan: 0, girisBaslat: false, dil: 'tr', ...ek,
  };
}

// [file, kok, grup, aile, stil, ps, tr, eksik, tur, silindi]
const KUCUK = [
  ['tam.ttf', '/yazi/Ana', '', 'Glifora Tam', 'Regular', 'GliforaTam-Regular', 'tam', '', 'sans', 0],
  ['tam-italik.ttf', '/yazi/Ana', '', 'Glifora Tam', 'Italic', 'GliforaTam-Italic', 'tam', '', 'sans', 0],
  ['serif-italik.ttf', '/yazi/Ana', 'Kitap', 'Glifora Serif', 'Italic', 'GliforaSerif-Italic', 'tam', '', 'serif', 0],
  ['yazi.ttf', '/yazi/Ana', 'El', 'Glifora Yazı', 'Regular', 'GliforaYazi-Regular', 'kısmi', 'ğĞ', 'yazi', 0],
  ['yazi-italik.ttf', '/yazi/Ana', 'El', 'Glifora Yazı', 'Italic', 'GliforaYazi-Italic', 'kısmi', 'ğĞ', 'yazi', 0],
  ['aile-mono.ttf', '/yazi/Kod', '', 'Glifora Kod', 'Regular', 'GliforaKodMONO-Regular', 'tam', '', 'mono', 0],
  ['turkcesiz.ttf', '/yazi/Kod', '', 'Glifora Türkçesiz', 'Regular', 'GliforaTurkcesiz-Regular', 'yok', 'çÇğĞıİöÖşŞüÜ', 'sans', 0],
  ['simge-panose.ttf', '/yazi/Kod', '', 'Glifora Simge', 'Regular', 'GliforaPanose-Regular', 'yok', 'çÇğĞıİöÖşŞüÜ', 'simge', 0],
  ['kesik.ttf', '/yazi/Kod', '', 'Glifora Kesik', 'Bold', 'GliforaKesik-Bold', 'tam', '', 'sans', 0],
  ['tam.ttf', '/yazi/Eski', '', 'Glifora Gitmiş', 'Regular', 'GliforaGitmis-Regular', 'tam', '', 'sans', 1],
];

// ek.ekler[id]: the optional keys of face id's row ("tipAile", "ornek", …).
export function kucukKutuphane(ek = {}) {
  const fontlar = KUCUK.map((r, i) => [i, ...r.slice(1), ...(ek.ekler && ek.ekler[i] ? [0, 0, ek.ekler[i]] : [])]);
  const dosyalar = KUCUK.map((r) => path.join(YAZILAR, r[0]));
  const ayar = bosAyar({ klasorler: ['/yazi/Ana', '/yazi/Kod'], ...(ek.ayar || {}) });
  return { dizin: dizinYap(fontlar, ayar, ek.dizin || {}), dosya: (id) => dosyalar[id] || null };
}

// Faces whose ink reaches beyond their line (an accent far above, tails
// below) beside plain ones; `ek` adds [file, family] pairs from elsewhere.
export function tasanKutuphane(ek = []) {
  const yuzler = [
    [path.join(KOK, 'testdata', 'preview', 'tasan.ttf'), 'Glifora Taşan'],
    [path.join(YAZILAR, 'tam.ttf'), 'Glifora Tam'],
    [path.join(YAZILAR, 'yazi.ttf'), 'Glifora Yazı'],
    ...ek,
  ];
  const fontlar = yuzler.map(([, aile], i) => [i, '/yazi/Ana', '', aile, 'Regular', `${aile.replaceAll(' ', '')}-Regular`, 'tam', '', 'sans', 0]);
  const ayar = bosAyar({ klasorler: ['/yazi/Ana'], arayuz: { onizleme: 'ÇİĞŞ Ğgjpqyş' } });
  return { dizin: dizinYap(fontlar, ayar), dosya: (id) => (yuzler[id] ? yuzler[id][0] : null) };
}

// Two named instances of one variable file beside a plain face; previews of
// "IIII" at 72 pixels.
export function degiskenKutuphane() {
  const fontlar = [
    [0, '/yazi/Ana', '', 'Glifora Degisken', 'Light', 'GliforaDegisken-Light', 'yok', '', 'sans', 0],
    [1, '/yazi/Ana', '', 'Glifora Degisken', 'Bold', 'GliforaDegisken-Bold', 'yok', '', 'sans', 0],
    [2, '/yazi/Ana', '', 'Glifora Tam', 'Regular', 'GliforaTam-Regular', 'tam', '', 'sans', 0],
  ];
  const dosyalar = ['degisken.ttf', 'degisken.ttf', 'tam.ttf'].map((f) => path.join(YAZILAR, f));
  const ayar = bosAyar({ klasorler: ['/yazi/Ana'], arayuz: { onizleme: 'IIII', boyut: '72' } });
  return { dizin: dizinYap(fontlar, ayar), dosya: (id) => dosyalar[id] || null };
}

// Families whose faces were given different style classes.
const KARISIK = [
  ['tam.ttf', 'Merri', 'Regular', 'serif'],
  ['tam-italik.ttf', 'Merri', 'Bold', 'serif'],
  ['serif-italik.ttf', 'Merri', 'Light', 'sans'],
  ['yazi.ttf', 'Nota', 'Regular', 'serif'],
  ['yazi-italik.ttf', 'Nota', 'Thin', 'sans'],
  ['aile-mono.ttf', 'Nota', 'Light', 'sans'],
  ['tam.ttf', 'Tek', 'Regular', 'sans'],
];

export function karisikKutuphane(ek = {}) {
  const fontlar = KARISIK.map(([, aile, stil, tur], i) => [i, '/yazi/Ana', '', aile, stil, `${aile}-${stil}`, 'tam', '', tur, 0]);
  const ayar = bosAyar({ klasorler: ['/yazi/Ana'], ...(ek.ayar || {}) });
  return { dizin: dizinYap(fontlar, ayar, ek.dizin || {}), dosya: (id) => (KARISIK[id] ? path.join(YAZILAR, KARISIK[id][0]) : null) };
}

const STILLER = ['Regular', 'Italic', 'Bold', 'Bold Italic'];
const TURLER = ['sans', 'serif', 'mono', 'yazi', 'simge'];
const DOSYALAR = ['tam.ttf', 'tam-italik.ttf', 'yazi.ttf', 'serif-italik.ttf', 'aile-mono.ttf'];

// n faces in families of four, spread over two folders and a few subfolders.
export function buyukKutuphane(n) {
  const fontlar = new Array(n);
  for (let i = 0; i < n; i++) {
    const aile = `Aile ${String(Math.floor(i / 4)).padStart(6, '0')}`;
    const stil = STILLER[i % 4];
    const kok = i % 2 ? '/arsiv/B' : '/arsiv/A';
    fontlar[i] = [i, kok, `Grup ${i % 7}`, aile, stil, `${aile.replace(' ', '')}-${stil.replace(' ', '')}`,
      i % 3 ? 'tam' : 'kısmi', i % 3 ? '' : 'ğ', TURLER[Math.floor(i / 4) % 5], 0];
  }
  const ayar = bosAyar({ klasorler: ['/arsiv/A', '/arsiv/B'] });
  return {
    dizin: dizinYap(fontlar, ayar),
    dosya: (id) => (id >= 0 && id < n ? path.join(YAZILAR, DOSYALAR[id % DOSYALAR.length]) : null),
  };
}
