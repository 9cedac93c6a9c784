// Preview fonts, loaded on demand: the faces whose rows are on screen first,
// then those of the rows drawn just off screen (about to appear), a few at a
// time. Every loaded font holds its whole file and its glyphs in the web
// process, so only a few screens' worth are kept: the least recently shown
// are dropped once more than SINIR are loaded, and memory follows what is
// on screen rather than how far the user has scrolled.
//
// Fonts that arrive within one frame join the document together: each
// addition makes the engine recompute the styles that use web fonts.
//
// A loaded font takes one of a few family names (slots), given back when it
// is dropped, rather than a name of its own: the engine keeps the fonts of
// every family name that styles used in a cache of several hundred entries,
// so names of their own would keep hundreds of dropped font files alive.

const KOK = typeof window.gliforaFontKoku === 'string' ? window.gliforaFontKoku : 'glifora://f/';
const ESZAMANLI = 6;
const SINIR = 120;

export class YaziYukleyici {
  // degisti(idler): the faces whose font arrived or failed since the last
  // call. onek: the start of this loader's family names, apart from any
  // other's.
  constructor(degisti, onek = 'gf') {
    this.degisti = degisti;
    this.onek = onek;
    this.yuva = new Map(); // id → family name of its loaded font
    this.bosYuvalar = [];
    this.yuvaSayisi = 0;
    this.durum = new Map(); // id → 'yukleniyor' | 'hazir' | 'bozuk'
    this.hazir = new Map(); // id → FontFace, least recently shown first
    this.sira = [];
    this.istenen = new Set();
    this.calisan = 0;
    this.eklenecek = [];
    this.bildirilecek = false;
  }

  // The family name that previews face id, once its font has loaded.
  aile(id) {
    return this.yuva.get(id) || '';
  }

  durumu(id) {
    return this.durum.get(id);
  }

  // The faces on screen now, most important first, then those about to
  // appear. Older wishes that are no longer near the screen are forgotten,
  // so a fast scroll loads only where it stops.
  iste(idler, yakindakiler = []) {
    this.istenen = new Set(idler);
    for (const id of yakindakiler) this.istenen.add(id);
    this.sira = [];
    for (const id of this.istenen) {
      const d = this.durum.get(id);
      if (d === undefined) this.sira.push(id);
      else if (d === 'hazir') {
        const ff = this.hazir.get(id);
        this.hazir.delete(id);
        this.hazir.set(id, ff);
      }
    }
    this.pompala();
  }

  pompala() {
    while (this.calisan < ESZAMANLI && this.sira.length) {
      const id = this.sira.shift();
      if (!this.durum.has(id)) this.yukle(id);
    }
  }

  yukle(id) {
    this.durum.set(id, 'yukleniyor');
    this.calisan++;
    let ff;
    try {
      ff = new FontFace(`${this.onek}-yukleniyor`, `url("${KOK}${id}")`);
    } catch {
      this.bitti(id, null);
      return;
    }
    ff.load().then(() => this.bitti(id, ff), () => this.bitti(id, null));
  }

  bitti(id, ff) {
    this.calisan--;
    this.eklenecek.push([id, ff]);
    this.pompala();
    if (!this.bildirilecek) {
      this.bildirilecek = true;
      requestAnimationFrame(() => {
        this.bildirilecek = false;
        const degisen = [];
        for (const [i, f] of this.eklenecek) {
          // Forgotten while it loaded (a rescan): not wanted any more.
          if (this.durum.get(i) !== 'yukleniyor') continue;
          degisen.push(i);
          if (!f) {
            this.durum.set(i, 'bozuk');
            continue;
          }
          const yuva = this.bosYuvalar.pop() || this.onek + this.yuvaSayisi++;
          f.family = yuva;
          this.yuva.set(i, yuva);
          document.fonts.add(f);
          this.durum.set(i, 'hazir');
          this.hazir.set(i, f);
        }
        this.eklenecek = [];
        this.bosalt();
        if (degisen.length) this.degisti(degisen);
      });
    }
  }

  bosalt() {
    if (this.hazir.size <= SINIR) return;
    for (const [id, ff] of this.hazir) {
      if (this.hazir.size <= SINIR * 0.8) break;
      if (this.istenen.has(id)) continue;
      this.birak(id, ff);
    }
  }

  // A rescan may put another file behind an id (a face rewritten in place):
  // forget the faces for which `degisti(id)` says so.
  unut(degisti) {
    for (const [id, d] of this.durum) if (d === 'yukleniyor' && degisti(id)) this.durum.delete(id);
    for (const [id, ff] of this.hazir) {
      if (!degisti(id)) continue;
      this.birak(id, ff);
    }
    // Failed faces get another try: the rescan may have mended their files.
    for (const [id, d] of this.durum) if (d === 'bozuk') this.durum.delete(id);
  }

  birak(id, ff) {
    document.fonts.delete(ff);
    this.bosYuvalar.push(this.yuva.get(id));
    this.yuva.delete(id);
    this.hazir.delete(id);
    this.durum.delete(id);
  }

  yukluSayisi() {
    return this.hazir.size;
  }
}
