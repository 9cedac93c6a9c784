// A list that keeps only the rows on screen in the document. Rows come in
// two kinds with one height each (family headers and faces); their offsets
// are summed once per change of the list, and the rows in view are found by
// binary search, so the cost of a scroll does not depend on the list's size.
//
// A screen of rows is drawn above and below the visible part: the web view
// scrolls on its own thread ahead of the page's next frame, and a fast wheel
// then shows rows already drawn instead of empty space.

const FAZLA_EKRAN = 1;

export class SanalListe {
  // kaydirici: the scrolling element. yap(tur) makes an empty row element of
  // a kind; doldur(el, i) fills it for item i.
  constructor(kaydirici, { yap, doldur }) {
    this.kaydirici = kaydirici;
    this.yap = yap;
    this.doldur = doldur;
    this.ic = document.createElement('div');
    this.ic.className = 'liste-ic';
    kaydirici.appendChild(this.ic);
    this.turler = new Uint8Array(0);
    this.ofset = new Float64Array(1);
    this.yukseklik = [60, 40];
    this.satirlar = new Map(); // item index → element
    this.havuz = [[], []];
    this.bekliyor = false;
    kaydirici.addEventListener('scroll', () => this.istek(), { passive: true });
    new ResizeObserver(() => this.istek()).observe(kaydirici);
  }

  // turler[i]: 0 for a header, 1 for a face. Rows are refilled, the scroll
  // position is kept unless `basaDon`.
  ayarla(turler, yukseklik, basaDon) {
    this.turler = turler;
    this.yukseklik = yukseklik;
    const n = turler.length;
    const ofset = new Float64Array(n + 1);
    let y = 0;
    for (let i = 0; i < n; i++) {
      ofset[i] = y;
      y += yukseklik[turler[i]];
    }
    ofset[n] = y;
    this.ofset = ofset;
    this.ic.style.height = y + 'px';
    // A row keeps its element where the item at its index is still of the
    // same kind: a preview it shows stays until its new one has arrived (a
    // change of the preview size moves every row).
    const eski = this.satirlar;
    this.satirlar = new Map();
    for (const [i, el] of eski) {
      if (i < n && turler[i] === (el.classList.contains('yuz') ? 1 : 0)) this.satirlar.set(i, el);
      else this.birak(el);
    }
    if (basaDon) this.kaydirici.scrollTop = 0;
    this.ciz(true);
  }

  // Refill the rows on screen (after a change of what they show).
  tazele() {
    for (const [i, el] of this.satirlar) this.doldur(el, i);
  }

  istek() {
    if (this.bekliyor) return;
    this.bekliyor = true;
    requestAnimationFrame(() => {
      this.bekliyor = false;
      this.ciz();
    });
  }

  // First index whose row ends below y.
  bul(y) {
    let lo = 0, hi = this.turler.length;
    while (lo < hi) {
      const m = (lo + hi) >> 1;
      if (this.ofset[m + 1] <= y) lo = m + 1;
      else hi = m;
    }
    return lo;
  }

  gorunenAralik() {
    const ust = this.kaydirici.scrollTop;
    const alt = ust + this.kaydirici.clientHeight;
    return [this.bul(ust), Math.min(this.turler.length, this.bul(alt) + 1)];
  }

  // The rows drawn: the visible ones and a screen's worth on each side.
  cizilenAralik() {
    const ust = this.kaydirici.scrollTop;
    const h = this.kaydirici.clientHeight;
    const bas = this.bul(Math.max(0, ust - FAZLA_EKRAN * h));
    return [bas, Math.min(this.turler.length, this.bul(ust + h + FAZLA_EKRAN * h) + 1)];
  }

  // `hepsi`: the rows already drawn are placed and filled again too.
  ciz(hepsi = false) {
    const [ilk, son] = this.gorunenAralik();
    const [bas, bit] = this.cizilenAralik();
    for (const [i, el] of this.satirlar) {
      if (i < bas || i >= bit) {
        this.birak(el);
        this.satirlar.delete(i);
      }
    }
    // Rows that fetch something (previews) ask in this order: the program
    // draws the newest asks first, so the rows on screen come last, and
    // then the rows below them, which a scroll down shows next.
    const sira = [];
    for (let i = bas; i < ilk; i++) sira.push(i);
    for (let i = bit - 1; i >= son; i--) sira.push(i);
    for (let i = son - 1; i >= ilk; i--) sira.push(i);
    for (const i of sira) {
      if (this.satirlar.has(i) && !hepsi) continue;
      const tur = this.turler[i];
      const el = this.satirlar.get(i) || this.havuz[tur].pop() || this.yap(tur);
      el.dataset.i = i;
      el.style.transform = `translateY(${this.ofset[i]}px)`;
      el.style.height = this.yukseklik[tur] + 'px';
      if (!el.isConnected || el.hidden) {
        el.hidden = false;
        if (!el.isConnected) this.ic.appendChild(el);
      }
      this.doldur(el, i);
      this.satirlar.set(i, el);
    }
  }

  birak(el) {
    el.hidden = true;
    const tur = el.classList.contains('yuz') ? 1 : 0;
    this.havuz[tur].push(el);
  }

  // Scroll so that item i is in view.
  goster(i) {
    if (i < 0 || i >= this.turler.length) return;
    const ust = this.ofset[i], alt = this.ofset[i + 1];
    const k = this.kaydirici;
    if (ust < k.scrollTop) k.scrollTop = ust;
    else if (alt > k.scrollTop + k.clientHeight) k.scrollTop = alt - k.clientHeight;
  }

  // The item at the top of the view, and how far the view has scrolled
  // into it.
  ustteki() {
    const y = this.kaydirici.scrollTop;
    const i = this.bul(y);
    return i < this.turler.length ? [i, y - this.ofset[i]] : [-1, 0];
  }

  // Scrolls item i to the top of the view, `kayma` pixels into it.
  ustteGoster(i, kayma = 0) {
    if (i < 0 || i >= this.turler.length) return;
    this.kaydirici.scrollTop = this.ofset[i] + Math.min(kayma, this.ofset[i + 1] - this.ofset[i]);
  }

    elemanSayisi() {
    return this.ic.querySelectorAll('.satir:not([hidden])').length;
  }
}
