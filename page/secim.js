// Faces chosen in the list for comparing: by a row's box, Ctrl-click (one
// more or one less) or Shift-click (every row from the last one chosen),
// at most eight; a bar under the list says how many and opens the
// comparison. A family's row stands for the face it previews.

import { t } from './metin.js';
import { el } from './ui.js';
import { EN_AZ, EN_FAZLA } from './karsilastir.js';

export class Secim {
  // degisti() runs after every change (the list redraws its boxes);
  // karsilastir(idler) opens the comparison; sinirda() says that no more
  // can be chosen.
  constructor({ degisti, karsilastir, sinirda }) {
    this.idler = [];
    this.dayanak = -1; // the list row a Shift-click extends from
    this.degisti = degisti;
    this.sinirda = sinirda;
    this.sayiEl = el('span', { class: 'sc-sayi', role: 'status' });
    this.karsilastirDugmesi = el('button', { class: 'dugme birincil', id: 'sc-karsilastir', onclick: () => karsilastir(this.idler.slice()) });
    this.temizleDugmesi = el('button', { class: 'dugme-ince', id: 'sc-temizle', onclick: () => this.temizle() });
    this.cubuk = el('div', { class: 'sc-cubuk', id: 'secim-cubugu', hidden: true },
      this.sayiEl, el('span', { class: 'bosluk' }), this.temizleDugmesi, this.karsilastirDugmesi);
  }

  var(id) {
    return this.idler.includes(id);
  }

  // Ctrl-click or a row's box: one face in or out.
  degistir(id, satir) {
    if (this.var(id)) this.idler = this.idler.filter((x) => x !== id);
    else if (!this.ekle([id])) return;
    this.dayanak = satir;
    this.bitti();
  }

  // Shift-click: the faces of rows from the last one chosen to this one.
  aralik(satir, yuzler) {
    if (this.dayanak < 0) {
      this.degistir(yuzler(satir)[0], satir);
      return;
    }
    const [a, b] = this.dayanak < satir ? [this.dayanak, satir] : [satir, this.dayanak];
    const yeni = [];
    for (let i = a; i <= b; i++) for (const id of yuzler(i)) if (!yeni.includes(id)) yeni.push(id);
    this.ekle(yeni);
    this.bitti();
  }

  // Adds what fits under the limit; false when nothing did.
  ekle(idler) {
    let eklendi = false;
    for (const id of idler) {
      if (this.var(id)) continue;
      if (this.idler.length >= EN_FAZLA) {
        this.sinirda();
        break;
      }
      this.idler.push(id);
      eklendi = true;
    }
    return eklendi;
  }

  temizle() {
    this.idler = [];
    this.dayanak = -1;
    this.bitti();
  }

  // The index changed: faces that are gone leave the choice.
  suz(canli) {
    const once = this.idler.length;
    this.idler = this.idler.filter(canli);
    if (this.idler.length !== once) this.bitti();
    else this.yaz();
  }

  bitti() {
    this.yaz();
    this.degisti();
  }

  yaz() {
    const n = this.idler.length;
    this.cubuk.hidden = n === 0;
    this.sayiEl.textContent = t('seciliSayisi', n);
    this.karsilastirDugmesi.textContent = t('karsilastir');
    this.karsilastirDugmesi.disabled = n < EN_AZ;
    this.karsilastirDugmesi.title = n < EN_AZ ? t('karsilastirEnAz') : '';
    this.temizleDugmesi.textContent = t('secimiTemizle');
  }
}
