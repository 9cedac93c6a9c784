// "More like this": the library faces nearest to a face ("benzer", the
// similarity the command line's `similar` uses) as rows with previews and
// switches, and the web families nearest to it when catalogs are present.
// Shown in the details panel's tab of its own.

import { istek } from './kopru.js';
import { t } from './metin.js';
import { SILINDI } from './dizin.js';
import { el } from './ui.js';
import { yuzde, webSayfasi, webOku, webSatiriBasi } from './bulucu.js';
import { yuzSatiri, onizlemeleriYaz, anahtarlariYaz, anahtarTiklandi } from './satirlar.js';

export class Benzerler {
  // uyg: the page's shared services (gorunumler.js); ayrintiAc(id) shows another
  // face in the details panel.
  constructor(uyg, ayrintiAc) {
    this.uyg = uyg;
    this.ayrintiAc = ayrintiAc;
    this.id = -1;
    this.no = 0;
    this.sonuc = null; // {yuzler: [[id, score]], web: [...]} or {hata}
    this.yuzListe = el('ul', { class: 'yz-liste', id: 'bz-yuzler' });
    this.webListe = el('ul', { class: 'bf-liste', id: 'bz-web' });
    this.durum = el('div', { class: 'bz-durum', role: 'status' });
    this.webBolum = el('section', { class: 'bf-bolum' }, el('h3', { 'data-t': 'bfWebBaslik' }), this.webListe);
    this.kok = el('div', { class: 'bz' },
      this.durum,
      el('section', { class: 'bf-bolum' }, el('h3', { 'data-t': 'bfYuzBaslik' }), this.yuzListe),
      this.webBolum);
    this.kok.addEventListener('click', (e) => this.tiklandi(e));
  }

  // Asks for the faces like face id (once per face while the panel shows it).
  async goster(id) {
    if (id === this.id && this.sonuc) {
      this.ciz();
      return;
    }
    this.id = id;
    this.sonuc = null;
    const no = ++this.no;
    this.ciz();
    let y;
    try {
      y = await istek('benzer', { id });
    } catch (e) {
      y = { hata: e.message };
    }
    if (no !== this.no) return;
    if (!y || typeof y !== 'object') y = { hata: t('bfYanitYok') };
    this.sonuc = typeof y.hata === 'string' ? { hata: y.hata } : {
      yuzler: Array.isArray(y.yuzler)
        ? y.yuzler.filter((a) => Array.isArray(a) && Number.isInteger(a[0]) && a[0] !== id).map(([i, p]) => [i, Number(p)])
        : [],
      web: webOku(y.web),
    };
    this.ciz();
  }

  ciz() {
    for (const e of this.kok.querySelectorAll('[data-t]')) e.textContent = t(e.dataset.t);
    const s = this.sonuc;
    this.durum.textContent = !s ? t('bzAraniyor') : s.hata || '';
    this.durum.classList.toggle('bf-hata', !!(s && s.hata));
    this.durum.hidden = !!(s && !s.hata);
    this.kok.classList.toggle('yukleniyor', !s);
    if (!s || s.hata) {
      this.yuzListe.replaceChildren();
      this.webListe.replaceChildren();
      this.webBolum.hidden = true;
      return;
    }
    const k = this.uyg.kitaplik();
    const yuzler = s.yuzler.filter(([id]) => k && Array.isArray(k.satirlar[id]) && k.satirlar[id][SILINDI] !== 1);
    this.yuzListe.replaceChildren(...(yuzler.length
      ? yuzler.map(([id, puan]) => yuzSatiri(this.uyg, id, { odak: `bz-${id}`, ek: [el('span', { class: 'bf-puan', title: t('bfPuan'), text: yuzde(puan) })] }))
      : [el('li', { class: 'bf-yok', text: t('bfYuzYok') })]));
    this.webBolum.hidden = !s.web.length;
    this.webListe.replaceChildren(...s.web.map((w, i) => this.webSatiri(w, i)));
    onizlemeleriYaz(this.uyg, this.yuzListe, { metin: this.uyg.onizlemeMetni(), boyut: 28, yer: 'z' });
    anahtarlariYaz(this.uyg, this.yuzListe);
  }

  webSatiri(w, i) {
    const sayfa = webSayfasi(w);
    return el('li', { class: 'bf-satir bf-web' },
      ...webSatiriBasi(w),
      sayfa ? el('div', { class: 'bf-eylemler' },
        el('button', { class: 'dugme-ince', dataset: { eylem: 'webAc', w: i }, text: t('bfSayfa'), 'aria-label': `${w.aile}: ${t('bfSayfa')}` })) : null);
  }

  tiklandi(e) {
    const b = e.target.closest('[data-eylem]');
    if (!b) return;
    if (b.dataset.eylem === 'anahtar') anahtarTiklandi(this.uyg, b);
    else if (b.dataset.eylem === 'ayrinti') this.ayrintiAc(Number(b.dataset.id));
    else if (b.dataset.eylem === 'webAc' && this.sonuc && this.sonuc.web) {
      const w = this.sonuc.web[Number(b.dataset.w)];
      if (w) this.uyg.cagir('webAc', { adres: webSayfasi(w) });
    }
  }

  etkinDegisti() {
    anahtarlariYaz(this.uyg, this.yuzListe);
  }

  // The index changed: the ids may name other faces, so they are asked for anew.
  dizinDegisti() {
    this.sonuc = null;
    this.id = -1;
  }
}
