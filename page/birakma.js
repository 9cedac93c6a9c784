// What is brought to the page: rows dragged onto a collection in the
// sidebar; documents dropped on the window or picked (the overlay while a
// drag is over the window, the report of each document run); pictures
// pasted or handed over, which the finder searches.

import { t } from './metin.js';
import { bildir, grubuKapat } from './ui.js';
import { surukleKur } from './surukle.js';
import { S, $, diziMi, dizeler } from './durum.js';
import { cagir } from './cagir.js';
import { bulucu, secim } from './gorunumler.js';
import { etkinDegisti, dizinIste } from './kutuphane.js';
import { satirYuzu } from './liste_satirlari.js';
import { koleksiyonaEkle } from './koleksiyonlar.js';

// Families dragged from the list: those of the chosen faces when the row
// is one of them, else the row's own.
export function suruklemeyiKur() {
  surukleKur({
    liste: $('liste'),
    tasinan: (satirEl) => {
      if (!S.k) return null;
      const i = Number(satirEl.dataset.i);
      const id = satirYuzu(i);
      const idler = secim.var(id) ? secim.idler : [id];
      const adlar = [...new Set(idler.map((x) => S.k.aileler[S.k.yuzAile[x]].ad))];
      return { adlar, etiket: adlar.length === 1 ? adlar[0] : t('aileAdetiSurukle', adlar.length) };
    },
    birak: (hedef, adlar) => koleksiyonaEkle(hedef.dataset.koleksiyon, adlar),
  });
}

// The program's events of this kind (see olaylar.js).
export const BIRAKMA_OLAYLARI = {
  birak(acik) {
    $('birak').hidden = acik !== true;
  },
  // Ctrl+V (or Edit → Paste) outside a text field: an image on the
  // clipboard is searched in the finder; without one, an open finder says
  // so and the library view is left alone.
  yapistir(p) {
    const gorsel = !!(p && p.gorsel === true);
    if (gorsel || bulucu.acik()) bulucu.ara({ pano: true }, true);
  },
  dosyaSec() {
    cagir('dosyaSec', {});
  },
  dosya(p) {
    if (!p || typeof p !== 'object') return;
    if (diziMi(p.etkin)) S.etkin = new Set(p.etkin.filter(Number.isInteger));
    // The newest batch's report replaces the one before. A batch the
    // desktop notification announced too is reported here as well: the
    // window is where the user comes back to.
    const sonuclar = diziMi(p.sonuclar) ? p.sonuclar : [];
    if (sonuclar.length) grubuKapat('belge');
    for (const s of sonuclar) {
      if (!s || typeof s !== 'object') continue;
      const satirlar = [];
      let tur = 'bilgi';
      if (typeof s.hata === 'string') {
        satirlar.push(s.hata);
        tur = 'hata';
      } else {
        const bulunan = s.bulunan && typeof s.bulunan === 'object' ? Object.keys(s.bulunan).length : 0;
        satirlar.push(t('belgeBulunan', bulunan), t('belgeAcilan', Number(s.acilan) || 0));
        const sistemde = dizeler(s.sistemde);
        if (sistemde.length) satirlar.push(t('belgeSistemde', sistemde.length));
        const eksik = dizeler(s.eksik);
        if (eksik.length) {
          tur = 'uyari';
          satirlar.push(t('belgeEksik'), ...eksik.map((x) => '• ' + x));
        }
        const cakisan = dizeler(s.cakisan);
        if (cakisan.length) {
          tur = 'uyari';
          satirlar.push(t('cakisan'), ...cakisan.map((x) => '• ' + x));
        }
      }
      bildir({
        baslik: `${t('belgeSonuc')}: ${typeof s.dosya === 'string' ? s.dosya : ''}`, satirlar, tur,
        sure: tur === 'bilgi' ? 6000 : 0, grup: 'belge', kapatMetni: t('kapatDugme'),
      });
    }
    const office = dizeler(p.office);
    if (office.length) bildir({ satirlar: [t('officeUyari', office.join(', '))], tur: 'uyari', sure: 10000 });
    etkinDegisti();
    // The recent list changed too; it comes with the index.
    dizinIste();
  },
  bufontGorsel(p) {
    if (p && typeof p === 'object') bulucu.gorsel(p.yol);
  },
};
