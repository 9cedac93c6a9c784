// The comparison of 2 to 8 faces chosen in the list: one editable text
// drawn in each face, a row each, one size for all, and each face's switch.

import { t } from './metin.js';
import { SILINDI } from './dizin.js';
import { el, ikon, bildirimleriAl, kapaninca } from './ui.js';
import { yuzSatiri, onizlemeleriYaz, anahtarlariYaz, anahtarTiklandi } from './satirlar.js';

export const EN_AZ = 2, EN_FAZLA = 8;

export class Karsilastir {
  // uyg: the page's shared services (gorunumler.js).
  constructor(uyg) {
    this.uyg = uyg;
    this.idler = [];
    this.boyut = 48;
    this.metin = '';
    this.donus = null;
    this.metinGiris = el('input', { type: 'text', class: 'metin-giris', id: 'kr-metin', spellcheck: 'false' });
    this.metinGiris.addEventListener('input', () => {
      this.metin = this.metinGiris.value;
      this.onizlemeleriYaz();
    });
    this.boyutGiris = el('input', { type: 'range', id: 'kr-boyut', min: '12', max: '160', step: '1', value: String(this.boyut) });
    this.boyutCikti = el('output', { text: String(this.boyut) });
    this.boyutGiris.addEventListener('input', () => {
      this.boyut = Number(this.boyutGiris.value);
      this.boyutCikti.textContent = String(this.boyut);
      this.onizlemeleriYaz();
    });
    this.liste = el('ul', { class: 'yz-liste kr-liste', id: 'kr-liste' });
    this.liste.addEventListener('click', (e) => this.tiklandi(e));
    this.baslik = el('h2', { id: 'kr-baslik' });
    this.boyutAd = el('span');
    this.kapatDugmesi = el('button', { class: 'ikon-dugme', id: 'kr-kapat', onclick: () => this.kapat() }, ikon('kapat'));
    const d = el('dialog', { class: 'pencere karsilastir', id: 'karsilastir', 'aria-labelledby': 'kr-baslik' },
      el('div', { class: 'kr-cerceve' },
        el('header', { class: 'ay-ust' }, this.baslik, el('span', { class: 'bosluk' }), this.kapatDugmesi),
        el('div', { class: 'kr-araclar' },
          this.metinGiris,
          el('label', { class: 'boyut' }, this.boyutAd, this.boyutGiris, this.boyutCikti)),
        el('div', { class: 'kr-govde' }, this.liste)));
    kapaninca(d, () => {
      const donus = this.donus;
      this.donus = null;
      if (donus) donus();
    });
    this.pencere = d;
  }

  acik() {
    return this.pencere.open;
  }

  // Opens on faces `idler` (the first eight); `donus` runs once it closes.
  ac(idler, donus = null) {
    this.idler = [...new Set(idler)].slice(0, EN_FAZLA);
    this.donus = donus;
    if (!this.metin) this.metin = this.uyg.onizlemeMetni();
    this.metinGiris.value = this.metin;
    if (!this.pencere.open) {
      document.body.append(this.pencere);
      this.pencere.showModal();
      bildirimleriAl(this.pencere);
    }
    this.ciz();
    this.metinGiris.focus();
  }

  kapat() {
    if (this.pencere.open) this.pencere.close();
  }

  ciz() {
    const k = this.uyg.kitaplik();
    this.idler = this.idler.filter((id) => k && Array.isArray(k.satirlar[id]) && k.satirlar[id][SILINDI] !== 1);
    this.baslik.textContent = t('karsilastirBaslik', this.idler.length);
    this.boyutAd.textContent = t('boyut');
    this.metinGiris.setAttribute('aria-label', t('onizlemeIpucu'));
    this.boyutGiris.setAttribute('aria-label', t('boyut'));
    this.kapatDugmesi.title = t('kapatDugme');
    this.kapatDugmesi.setAttribute('aria-label', t('kapatDugme'));
    this.liste.replaceChildren(...this.idler.map((id) => yuzSatiri(this.uyg, id, { odak: `kr-${id}`, cikar: true })));
    this.onizlemeleriYaz();
    anahtarlariYaz(this.uyg, this.liste);
  }

  // The same text in every face: a face that cannot draw it shows its
  // fallback, which is what comparing is for.
  onizlemeleriYaz() {
    onizlemeleriYaz(this.uyg, this.liste, { metin: this.metin || this.uyg.onizlemeMetni(), boyut: this.boyut, yer: 'k', kendi: false });
  }

  tiklandi(e) {
    const b = e.target.closest('[data-eylem]');
    if (!b) return;
    const id = Number(b.dataset.id);
    if (b.dataset.eylem === 'anahtar') anahtarTiklandi(this.uyg, b);
    else if (b.dataset.eylem === 'ayrinti') this.uyg.ayrintiAc(id);
    else if (b.dataset.eylem === 'cikar') {
      this.idler = this.idler.filter((x) => x !== id);
      if (!this.idler.length) {
        this.kapat();
        return;
      }
      this.ciz();
      const sonraki = this.liste.querySelector('[data-eylem="cikar"]');
      (sonraki || this.metinGiris).focus();
    }
  }

  etkinDegisti() {
    if (this.pencere.open) anahtarlariYaz(this.uyg, this.liste);
  }

  dizinDegisti() {
    if (this.pencere.open) this.ciz();
  }
}
