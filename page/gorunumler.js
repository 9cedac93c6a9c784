// The views of the library window and what they share: the list, the
// finder, a face's details, the comparison and the choice of faces to
// compare. Made once, when this module first runs; `uyg` is what the views
// of faces use of the library view.

import { t } from './metin.js';
import { SanalListe } from './liste.js';
import { menuAc, menuKapat, bildir } from './ui.js';
import { Bulucu } from './bulucu.js';
import { Ayrinti } from './ayrinti.js';
import { Karsilastir, EN_FAZLA } from './karsilastir.js';
import { Secim } from './secim.js';
import { S, $ } from './durum.js';
import { cagir, kopyala } from './cagir.js';
import { dizinUygula } from './kutuphane.js';
import { satirYap, satirDoldur, onizlemeMetni, trRozet, yuzRozetleri } from './liste_satirlari.js';
import { imlecKoy } from './kutuphane_listesi.js';
import { ac, kapat } from './etkinlestirme.js';
import { koleksiyonOgeleri } from './koleksiyonlar.js';

export const liste = new SanalListe($('liste'), { yap: satirYap, doldur: satirDoldur });

export const bulucu = new Bulucu({
  kitaplik: () => S.k, etkin: () => S.etkin, bekleyen: () => S.bekleyen, ac, kapat, dizinUygula,
  onizlemeSurumu: (id) => S.onizlemeSurumu.get(id) || 0,
});

// What the views of faces (details, comparison) use of the library view.
const uyg = {
  kitaplik: () => S.k,
  etkin: () => S.etkin,
  bekleyen: () => S.bekleyen,
  ac,
  kapat,
  cagir,
  kopyala,
  onizlemeMetni,
  onizlemeSurumu: (id) => S.onizlemeSurumu.get(id) || 0,
  trRozet,
  rozetler: yuzRozetleri,
  koleksiyonMenusu: (hedef, id) => menuAc(hedef, koleksiyonOgeleri(S.k.aileler[S.k.yuzAile[id]])),
  ayrintiAc: (id, sekme) => ayrintiAc(id, sekme),
};
const ayrinti = new Ayrinti(uyg);
const karsilastir = new Karsilastir(uyg);
// Views that follow the active set and the index.
export const gorunumler = [ayrinti, karsilastir];

export const secim = new Secim({
  degisti: () => liste.tazele(),
  karsilastir: (idler) => karsilastir.ac(idler, () => $('liste').focus({ preventScroll: true })),
  sinirda: () => bildir({ satirlar: [t('secimSiniri', EN_FAZLA)], tur: 'uyari', sure: 4000, grup: 'secim' }),
});
$('ana').append(secim.cubuk);

// Opens the details of face id; from the list (row `satir`), the list has
// the focus back on that row once it closes, otherwise what had it before.
export function ayrintiAc(id, sekme = 'genel', satir = -1) {
  menuKapat();
  const onceki = document.activeElement;
  ayrinti.ac(id, {
    sekme,
    donus: () => {
      if (satir < 0 && onceki && onceki.isConnected && onceki !== document.body) {
        onceki.focus();
        return;
      }
      $('liste').focus({ preventScroll: true });
      if (satir >= 0 && satir < S.turler.length) imlecKoy(satir);
    },
  });
}
