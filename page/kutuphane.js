// The library as the page holds it: the index applied (at start, after a
// scan, a change of language or another program's change), the light or
// dark style, and the redraws after the index or the active set changed.

import { dilAyarla } from './metin.js';
import { kur, sayimlar, KOK, AILE, STIL, PS } from './dizin.js';
import { metinRenginiUnut } from './onizleme.js';
import { S, $, diziMi, durum } from './durum.js';
import { cagir } from './cagir.js';
import { ayarOku, ayarlarYenile } from './ayarlar.js';
import { liste, bulucu, secim, gorunumler } from './gorunumler.js';
import { suzVeCiz } from './kutuphane_listesi.js';
import { kenarCiz } from './kenar.js';
import { ustCiz, metinleriYaz } from './ust.js';
import { taramaBitti } from './klasorler.js';

export function dizinUygula(d) {
  if (!d || typeof d !== 'object' || !diziMi(d.fontlar)) return;
  const eski = S.k;
  S.dizin = d;
  S.dil = d.dil === 'en' ? 'en' : 'tr';
  dilAyarla(S.dil);
  S.ayar = ayarOku(d.ayar);
  S.etkin = new Set(diziMi(d.etkin) ? d.etkin.filter(Number.isInteger) : []);
  S.k = kur(d, S.dil);
  if (eski) {
    // A rescan may put another face behind an id: its preview is drawn anew.
    for (const id of Object.keys(S.k.satirlar)) {
      const a = eski.satirlar[id], b = S.k.satirlar[id];
      if (!a || a[KOK] !== b[KOK] || a[AILE] !== b[AILE] || a[STIL] !== b[STIL] || a[PS] !== b[PS]) {
        S.onizlemeSurumu.set(Number(id), (S.onizlemeSurumu.get(Number(id)) || 0) + 1);
      }
    }
  }
  if (!S.arayuzYuklendi) {
    S.arayuzYuklendi = true;
    S.onizleme = typeof S.ayar.arayuz.onizleme === 'string' ? S.ayar.arayuz.onizleme : '';
    const b = parseInt(S.ayar.arayuz.boyut, 10);
    S.boyut = b >= 12 && b <= 120 ? b : 40;
    $('onizleme').value = S.onizleme;
    $('boyut').value = S.boyut;
    $('boyut-deger').textContent = S.boyut;
  }
  // A view whose collection or folder is gone falls back to the whole library.
  const k = S.kapsam;
  if ((k.tur === 'koleksiyon' && !S.ayar.koleksiyonlar.some((c) => c.ad === k.ad))
    || (k.tur === 'klasor' && !S.ayar.klasorler.includes(k.kok))) {
    S.kapsam = { tur: 'hepsi' };
  }
  taramaBitti();
  gorunumUygula();
  metinleriYaz();
  hepsiniYenile(false);
  ayarlarYenile();
  bulucu.dizinDegisti();
  secim.suz((id) => S.k.yuzAile[id] >= 0);
  for (const g of gorunumler) g.dizinDegisti();
}

const koyuSorgu = window.matchMedia ? window.matchMedia('(prefers-color-scheme: dark)') : null;

// Light or dark: the user's choice ("gorunum"), else the desktop's.
export function gorunumUygula() {
  const secim = S.ayar.arayuz.gorunum;
  const koyu = secim === 'koyu' || (secim !== 'acik' && !!(koyuSorgu && koyuSorgu.matches));
  const yeni = koyu ? 'koyu' : 'acik';
  if (document.documentElement.dataset.gorunum === yeni) return;
  document.documentElement.dataset.gorunum = yeni;
  // Previews are drawn in the text colour of the style.
  metinRenginiUnut();
  if (S.k) {
    liste.tazele();
    bulucu.dizinDegisti();
  }
}
if (koyuSorgu) koyuSorgu.addEventListener('change', gorunumUygula);

// After any change of the index, active set or settings.
export function hepsiniYenile(basaDon) {
  if (!S.k) return;
  S.sayim = sayimlar(S.k, durum());
  kenarCiz();
  ustCiz();
  suzVeCiz(basaDon);
}

// After a change of the active set: the views' switches, the counts, and
// the list, filtered again where it shows only active or recent faces.
export function etkinDegisti() {
  if (!S.k) return;
  bulucu.etkinDegisti();
  for (const g of gorunumler) g.etkinDegisti();
  S.sayim = sayimlar(S.k, durum());
  kenarCiz();
  ustCiz();
  if (S.suzgec.yalnizAcik || S.kapsam.tur === 'acik' || S.kapsam.tur === 'son') suzVeCiz(false);
  else liste.tazele();
}

export async function dizinIste() {
  const y = await cagir('dizin', {});
  if (y) dizinUygula(y);
}

// The first index, asked for by erken.js before the modules loaded; asked
// again here when that went wrong, so that the failure is shown.
export async function ilkDizin() {
  const erken = window.ilkDizin;
  window.ilkDizin = null;
  let y = null;
  try {
    y = erken ? JSON.parse(await erken) : null;
  } catch {
    y = null;
  }
  if (y && typeof y === 'object' && typeof y.hata !== 'string') dizinUygula(y);
  else await dizinIste();
}
