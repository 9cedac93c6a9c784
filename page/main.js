// Glifora's page: the library view, its filters, collections, folders and
// settings. Everything it shows comes from the page index ("dizin") and the
// events that the program sends through window.olay; every change goes back
// as a request on the "api" channel.
//
// This entry wires the page's modules together:
//   durum.js              the state they share
//   kutuphane.js          the index applied, the style, redraws after a change
//   gorunumler.js         the views (list, finder, details, comparison) and `uyg`
//   kutuphane_listesi.js  the rows the list shows, clicks on them, their menus
//   liste_satirlari.js    a family's and a face's row
//   kenar.js              the sidebar
//   ust.js                the header: title, counts, filters, preview text and size
//   etkinlestirme.js      turning faces on and off, and undoing it
//   koleksiyonlar.js      stars and collections
//   klasorler.js          folders, scans and their progress
//   ayarlar.js            the settings and their dialog
//   birakma.js            drags onto collections, documents and pictures brought in
//   klavye.js             the keyboard
//   olaylar.js            the program's events
//   cagir.js              requests whose failure is shown
//   kancalar.js           hooks for tests

import { istek } from './kopru.js';
import { dilAyarla } from './metin.js';
import { ikon } from './ui.js';
import { $ } from './durum.js';
import { cagir } from './cagir.js';
import { ilkDizin, gorunumUygula } from './kutuphane.js';
import { listeTiklandi, hepsiniGenisletDegistir } from './kutuphane_listesi.js';
import { kapsamSec, kenarCiz } from './kenar.js';
import {
  ustCiz, bosCiz, turDugmeleri, metinleriYaz, suzgecleriTemizle,
  araYazildi, aramadaTus, turTiklandi, trSuzgeciDegisti, yalnizAcikDegisti, onizlemeYazildi, boyutDegisti,
} from './ust.js';
import { gorunenleriKapat } from './etkinlestirme.js';
import { klasorEkle, okunamayanGoster, ilerlemeCiz } from './klasorler.js';
import { ayarlarAc } from './ayarlar.js';
import { suruklemeyiKur } from './birakma.js';
import { listedeTus, sayfadaTus } from './klavye.js';
import { olay } from './olaylar.js';
import { kancalar, gorunusuYaz } from './kancalar.js';

suruklemeyiKur();
$('liste').addEventListener('click', listeTiklandi);
$('liste').addEventListener('keydown', listedeTus);

$('ara').addEventListener('input', araYazildi);
$('ara').addEventListener('keydown', aramadaTus);
$('turler').addEventListener('click', turTiklandi);
$('tr-suzgec').addEventListener('change', trSuzgeciDegisti);
$('yalniz-acik').addEventListener('change', yalnizAcikDegisti);
$('onizleme').addEventListener('input', onizlemeYazildi);
$('boyut').addEventListener('input', boyutDegisti);
$('hepsini-ac').addEventListener('click', hepsiniGenisletDegistir);
$('hepsini-kapat').addEventListener('click', gorunenleriKapat);
$('acik-sayisi').addEventListener('click', () => kapsamSec({ tur: 'acik' }));
$('klasor-ekle').addEventListener('click', klasorEkle);
$('ayarlar-ac').addEventListener('click', ayarlarAc);
$('belgeden-ac').addEventListener('click', () => cagir('dosyaSec', {}));
$('okunamayan').addEventListener('click', okunamayanGoster);
$('suzgec-bilgi').querySelector('button').addEventListener('click', suzgecleriTemizle);
document.addEventListener('keydown', sayfadaTus);

for (const yer of document.querySelectorAll('[data-ikon]')) yer.replaceWith(ikon(yer.dataset.ikon));

window.olay = olay;
// Events the program sent before this module ran wait in a queue (see
// olayBetigi): a picture handed over at start arrives while the page loads.
for (const [ad, veri] of (window.olayKuyrugu || []).splice(0)) window.olay(ad, veri);

window.glifora = kancalar;
document.addEventListener('visibilitychange', gorunusuYaz);

// Until the index comes, the page speaks the system's language and wears
// the desktop's style.
gorunumUygula();
dilAyarla((navigator.languages || [navigator.language]).some((d) => /^tr\b|-tr$/i.test(d || '')) ? 'tr' : 'en');
metinleriYaz();
turDugmeleri();
kenarCiz();
ustCiz();
bosCiz();
ilerlemeCiz();
gorunusuYaz();
ilkDizin().finally(() => {
  window.glifora.hazir = true;
  document.documentElement.dataset.hazir = '1';
  // The window shows once the library is laid out.
  istek('hazir').catch(() => {});
});
