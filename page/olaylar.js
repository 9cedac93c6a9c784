// The program's events: window.olay(name, payload) for each, as the window
// sends them (index and active set changed by others, scan and download
// progress, warnings, the menu's commands, documents and pictures).

import { t } from './metin.js';
import { bildir } from './ui.js';
import { S, diziMi, dizeler } from './durum.js';
import { bulucu } from './gorunumler.js';
import { dizinUygula, etkinDegisti } from './kutuphane.js';
import { hepsiniGenisletDegistir } from './kutuphane_listesi.js';
import { geriAl, kapananiBildir } from './etkinlestirme.js';
import { ayarlarAc } from './ayarlar.js';
import { taramaBitti, yenidenTara, ilerlemeCiz } from './klasorler.js';
import { aramayaOdaklan } from './klavye.js';
import { BIRAKMA_OLAYLARI } from './birakma.js';

function sayiCifti(p) {
  if (!p || typeof p !== 'object') return null;
  const bitti = Number(p.bitti), toplam = Number(p.toplam);
  if (!Number.isFinite(bitti) || !Number.isFinite(toplam)) return null;
  return { bitti, toplam };
}

let agGizle = 0;
let taramaGizle = 0;

const OLAYLAR = {
  yenile(d) {
    dizinUygula(d);
  },
  // Another program (the command line, a document run) changed the active set.
  etkin(p) {
    if (!p || typeof p !== 'object' || !diziMi(p.etkin)) return;
    S.etkin = new Set(p.etkin.filter(Number.isInteger));
    if (diziMi(p.son) && S.ayar) S.ayar.son = dizeler(p.son);
    etkinDegisti();
  },
  tarama(p) {
    const c = sayiCifti(p);
    if (!c) return;
    // Reports may arrive out of order: the count never goes back within a scan.
    const o = S.tarama;
    S.tarama = o && o.toplam === c.toplam ? { bitti: Math.max(o.bitti, c.bitti), toplam: c.toplam } : c;
    clearTimeout(taramaGizle);
    if (S.tarama.bitti >= S.tarama.toplam) taramaGizle = setTimeout(taramaBitti, 4000);
    ilerlemeCiz();
    bulucu.tarama(S.tarama);
  },
  agHazirlik(p) {
    const c = sayiCifti(p);
    if (!c) return;
    S.ag = c;
    clearTimeout(agGizle);
    if (c.bitti >= c.toplam) {
      agGizle = setTimeout(() => {
        S.ag = null;
        ilerlemeCiz();
      }, 1500);
    }
    ilerlemeCiz();
  },
  uyari(metin) {
    if (typeof metin !== 'string' || !metin) return;
    bildir({ baslik: t('uyariBaslik'), satirlar: metin.split('\n'), tur: 'uyari', sure: 0 });
  },
  ayarlar() {
    ayarlarAc();
  },
  ara() {
    aramayaOdaklan();
  },
  geriAl() {
    geriAl();
  },
  // The menu's "Deactivate All Fonts", done by the program: what went and
  // the active set now.
  hepsiniKapat(p) {
    if (!p || typeof p !== 'object') return;
    if (diziMi(p.etkin)) S.etkin = new Set(p.etkin.filter(Number.isInteger));
    etkinDegisti();
    kapananiBildir(diziMi(p.kapanan) ? p.kapanan.filter(Number.isInteger) : []);
  },
  hepsiniGoster() {
    hepsiniGenisletDegistir();
  },
  yenidenTara() {
    yenidenTara();
  },
  bulucu() {
    bulucu.goster();
  },
  ...BIRAKMA_OLAYLARI,
};

// The program calls this with an event name and its payload.
export function olay(ad, veri) {
  const f = Object.prototype.hasOwnProperty.call(OLAYLAR, ad) ? OLAYLAR[ad] : null;
  if (!f) return;
  try {
    f(veri);
  } catch (e) {
    console.error('olay', ad, e);
  }
}
