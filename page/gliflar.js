// The glyph grid of the details panel: every glyph of a face, mapped or
// not, drawn by the program in atlases of 256 glyphs, 16 to a row
// (glifora://g/ID?s=START&n=COUNT&b=CELL&r=RRGGBB). The grid has 16 columns
// too, so one atlas is one block of 16 rows, shown as the block's
// background. Only the blocks on screen and the one below are in the
// document, and a block that leaves lets its atlas go: a face of 65,000
// glyphs asks for the few atlases it shows and the page holds no more.
//
// Pointing at a cell, or moving the selection with the keyboard, shows the
// glyph's id, name, code points and Unicode names ("glifler", asked for a
// block at a time); a click, Enter or Space copies its character.

import { t } from './metin.js';
import { el } from './ui.js';
import { metinRengi, olcek } from './onizleme.js';

const KOK = typeof window.gliforaGlifKoku === 'string' ? window.gliforaGlifKoku : 'glifora://g/';
const SUTUN = 16;
const BLOK = 256;
const EN_KUCUK = 28, EN_BUYUK = 64; // CSS pixels of a cell
const BILGI_ONBELLEK = 64; // blocks of glyph names kept
const EN_COK_GLIF = 1 << 20; // more than any font can hold

function kodYaz(k) {
  return 'U+' + k.toString(16).toUpperCase().padStart(4, '0');
}

// One glyph of a "glifler" reply, checked.
function glifOku(g) {
  if (!g || typeof g !== 'object' || !Number.isInteger(g.gid)) return null;
  const kodlar = Array.isArray(g.kodlar) ? g.kodlar.filter((k) => Number.isInteger(k) && k >= 0 && k <= 0x10ffff) : [];
  const adlar = Array.isArray(g.adlar) ? g.adlar.map((a) => (typeof a === 'string' ? a : '')) : [];
  return { gid: g.gid, ad: typeof g.ad === 'string' ? g.ad : '', kodlar, adlar };
}

export class GlifIzgarasi {
  // istek(yol, args) → a reply or null (failures shown by the caller);
  // kopyala(metin) puts a text on the clipboard.
  constructor({ istek, kopyala }) {
    this.istek = istek;
    this.kopyala = kopyala;
    this.id = -1;
    this.toplam = 0;
    this.hucre = 40;
    this.bloklar = new Map(); // block number → element
    this.havuz = [];
    this.bilgi = new Map(); // block number → Promise of [glyph] (by gid - block start)
    this.secili = -1;
    this.uzerinde = -1;
    this.bekliyor = false;
    this.yerlesim = '';
    this.istenenAtlas = 0; // atlas addresses set since the page loaded (for benchmarks)

    this.ic = el('div', { class: 'gl-ic' });
    this.uzerindeEl = el('div', { class: 'gl-isaret gl-uzerinde', hidden: true });
    this.seciliEl = el('div', { class: 'gl-isaret gl-secili', hidden: true });
    this.ic.append(this.uzerindeEl, this.seciliEl);
    this.kaydirici = el('div', { class: 'gl-kaydirici', tabindex: '0', 'aria-describedby': 'gl-bilgi', 'data-t-aria': 'glifler' }, this.ic);
    this.bilgiEl = el('div', { class: 'gl-bilgi', id: 'gl-bilgi', 'aria-live': 'polite' });
    this.kok = el('div', { class: 'gl' }, this.kaydirici, this.bilgiEl);

    this.kaydirici.addEventListener('scroll', () => this.iste(), { passive: true });
    new ResizeObserver(() => this.olcekle()).observe(this.kaydirici);
    this.ic.addEventListener('pointermove', (e) => this.uzerineGeldi(this.noktadaki(e)));
    this.ic.addEventListener('pointerleave', () => this.uzerineGeldi(-1));
    this.ic.addEventListener('click', (e) => {
      const g = this.noktadaki(e);
      if (g >= 0) this.sec(g, true);
    });
    this.kaydirici.addEventListener('keydown', (e) => this.tus(e));
  }

  // Shows face id's `toplam` glyphs from the top.
  goster(id, toplam) {
    for (const b of [...this.bloklar.keys()]) this.birak(b);
    this.id = id;
    this.toplam = Math.max(0, Math.min(EN_COK_GLIF, toplam | 0));
    this.bilgi.clear();
    this.secili = -1;
    this.uzerinde = -1;
    this.yerlesim = '';
    this.kaydirici.scrollTop = 0;
    this.olcekle();
    this.bilgiYaz(-1);
  }

  // The cell size follows the width: 16 cells fill the grid. Laid out anew
  // when the face or the cell size changed (a hidden grid has no width, and
  // is laid out once it is shown).
  olcekle() {
    const w = this.kaydirici.clientWidth;
    if (!w) return;
    const hucre = Math.max(EN_KUCUK, Math.min(EN_BUYUK, Math.floor(w / SUTUN)));
    const yerlesim = `${this.id}:${this.toplam}:${hucre}`;
    if (yerlesim === this.yerlesim) {
      this.iste();
      return;
    }
    this.yerlesim = yerlesim;
    this.hucre = hucre;
    for (const b of [...this.bloklar.keys()]) this.birak(b);
    this.ic.style.width = SUTUN * hucre + 'px';
    this.ic.style.height = Math.ceil(this.toplam / SUTUN) * hucre + 'px';
    for (const e of [this.uzerindeEl, this.seciliEl]) {
      e.style.width = hucre + 'px';
      e.style.height = hucre + 'px';
    }
    this.isaretKoy(this.seciliEl, this.secili);
    this.isaretKoy(this.uzerindeEl, this.uzerinde);
    this.ciz();
  }

  iste() {
    if (this.bekliyor) return;
    this.bekliyor = true;
    requestAnimationFrame(() => {
      this.bekliyor = false;
      this.ciz();
    });
  }

  // Device pixels of a cell in the atlas: the program draws 16 to 128.
  atlasHucresi() {
    return Math.max(16, Math.min(128, Math.round(this.hucre * olcek())));
  }

  atlasAdresi(b) {
    const s = b * BLOK;
    const n = Math.min(BLOK, this.toplam - s);
    return `${KOK}${this.id}?s=${s}&n=${n}&b=${this.atlasHucresi()}&r=${metinRengi()}`;
  }

  ciz() {
    if (this.id < 0 || !this.toplam) return;
    const blokY = SUTUN * this.hucre;
    const ust = this.kaydirici.scrollTop;
    const h = this.kaydirici.clientHeight;
    const son = Math.ceil(this.toplam / BLOK) - 1;
    const ilk = Math.max(0, Math.floor(ust / blokY));
    const bit = Math.min(son, Math.floor((ust + h) / blokY) + 1);
    for (const b of [...this.bloklar.keys()]) if (b < ilk || b > bit) this.birak(b);
    for (let b = ilk; b <= bit; b++) {
      if (this.bloklar.has(b)) continue;
      const e = this.havuz.pop() || el('div', { class: 'gl-blok' });
      const n = Math.min(BLOK, this.toplam - b * BLOK);
      e.style.top = b * blokY + 'px';
      e.style.height = Math.ceil(n / SUTUN) * this.hucre + 'px';
      e.style.backgroundSize = `${SUTUN * this.hucre}px auto`;
      e.style.backgroundImage = `url("${this.atlasAdresi(b)}")`;
      this.istenenAtlas++;
      e.hidden = false;
      if (!e.isConnected) this.ic.prepend(e);
      this.bloklar.set(b, e);
    }
  }

  birak(b) {
    const e = this.bloklar.get(b);
    this.bloklar.delete(b);
    e.hidden = true;
    e.style.backgroundImage = '';
    this.havuz.push(e);
  }

  noktadaki(e) {
    const r = this.ic.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) / this.hucre);
    const y = Math.floor((e.clientY - r.top) / this.hucre);
    const g = y * SUTUN + x;
    return x >= 0 && x < SUTUN && y >= 0 && g < this.toplam ? g : -1;
  }

  isaretKoy(e, g) {
    e.hidden = g < 0;
    if (g < 0) return;
    e.style.transform = `translate(${(g % SUTUN) * this.hucre}px, ${Math.floor(g / SUTUN) * this.hucre}px)`;
  }

  uzerineGeldi(g) {
    if (g === this.uzerinde) return;
    this.uzerinde = g;
    this.isaretKoy(this.uzerindeEl, g);
    this.bilgiYaz(g >= 0 ? g : this.secili);
  }

  // Selects glyph g; `kopya`: its character goes to the clipboard.
  async sec(g, kopya) {
    this.secili = g;
    this.isaretKoy(this.seciliEl, g);
    this.gorunsun(g);
    this.bilgiYaz(g);
    if (!kopya) return;
    const glif = await this.glif(g);
    if (glif && glif.kodlar.length) this.kopyala(String.fromCodePoint(glif.kodlar[0]));
  }

  gorunsun(g) {
    const y = Math.floor(g / SUTUN) * this.hucre;
    const k = this.kaydirici;
    if (y < k.scrollTop) k.scrollTop = y;
    else if (y + this.hucre > k.scrollTop + k.clientHeight) k.scrollTop = y + this.hucre - k.clientHeight;
  }

  tus(e) {
    if (!this.toplam) return;
    const g = this.secili;
    const satir = Math.max(1, Math.floor(this.kaydirici.clientHeight / this.hucre)) * SUTUN;
    let yeni = null;
    switch (e.key) {
      case 'ArrowRight': yeni = g + 1; break;
      case 'ArrowLeft': yeni = g - 1; break;
      case 'ArrowDown': yeni = g < 0 ? 0 : g + SUTUN; break;
      case 'ArrowUp': yeni = g - SUTUN; break;
      case 'PageDown': yeni = Math.max(0, g) + satir; break;
      case 'PageUp': yeni = g - satir; break;
      case 'Home': yeni = 0; break;
      case 'End': yeni = this.toplam - 1; break;
      case 'Enter':
      case ' ':
        if (g >= 0) this.sec(g, true);
        e.preventDefault();
        return;
      default: return;
    }
    e.preventDefault();
    this.sec(Math.max(0, Math.min(this.toplam - 1, yeni)), false);
  }

  // The names of glyph g's block, asked for once and kept for a while.
  glif(g) {
    const b = Math.floor(g / BLOK);
    let p = this.bilgi.get(b);
    if (!p) {
      const id = this.id;
      p = this.istek('glifler', { id, bas: b * BLOK, adet: Math.min(BLOK, this.toplam - b * BLOK) }).then((y) => {
        const liste = y && Array.isArray(y.glifler) ? y.glifler.map(glifOku).filter(Boolean) : [];
        return new Map(liste.map((x) => [x.gid, x]));
      }, () => new Map());
      this.bilgi.set(b, p);
      if (this.bilgi.size > BILGI_ONBELLEK) this.bilgi.delete(this.bilgi.keys().next().value);
    }
    return p.then((m) => m.get(g) || null);
  }

  async bilgiYaz(g) {
    this.gosterilen = g;
    if (g < 0) {
      this.bilgiEl.replaceChildren(el('span', { class: 'gl-ipucu', text: this.toplam ? t('glifIpucu') : t('glifYok') }));
      return;
    }
    this.bilgiEl.replaceChildren(el('span', { class: 'gl-gid', text: t('glifNo', g) }));
    const glif = await this.glif(g);
    if (this.gosterilen !== g) return;
    const parcalar = [el('span', { class: 'gl-gid', text: t('glifNo', g) })];
    if (glif && glif.ad) parcalar.push(el('span', { class: 'gl-ad', text: glif.ad }));
    if (glif && glif.kodlar.length) {
      glif.kodlar.forEach((k, i) => {
        parcalar.push(el('span', { class: 'gl-kod' },
          el('span', { class: 'gl-karakter', text: String.fromCodePoint(k) }),
          el('span', { text: kodYaz(k) }),
          glif.adlar[i] ? el('span', { class: 'gl-unicode', text: glif.adlar[i] }) : null));
      });
      parcalar.push(el('span', { class: 'gl-ipucu', text: t('glifKopyalaIpucu') }));
    } else {
      parcalar.push(el('span', { class: 'gl-ipucu', text: t('glifEslenmemis') }));
    }
    this.bilgiEl.replaceChildren(...parcalar);
  }
}
