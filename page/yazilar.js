// Preview fonts, loaded on demand: only faces whose rows are on screen are
// asked for, a few at a time, and the least recently shown are dropped again
// once many are loaded, so scrolling through a huge library keeps memory flat.

const KOK = typeof window.gliforaFontKoku === 'string' ? window.gliforaFontKoku : 'glifora://f/';
const ESZAMANLI = 6;
const SINIR = 500;

export class YaziYukleyici {
  constructor(degisti) {
    this.degisti = degisti;
    this.durum = new Map(); // id → 'yukleniyor' | 'hazir' | 'bozuk'
    this.hazir = new Map(); // id → FontFace, least recently shown first
    this.sira = [];
    this.istenen = new Set();
    this.calisan = 0;
    this.bildirilecek = false;
  }

  static aile(id) {
    return 'gf' + id;
  }

  durumu(id) {
    return this.durum.get(id);
  }

  // The faces on screen now, most important first. Older wishes that are
  // no longer on screen are forgotten, so a fast scroll loads only where it
  // stops.
  iste(idler) {
    this.istenen = new Set(idler);
    this.sira = [];
    for (const id of idler) {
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
      ff = new FontFace(YaziYukleyici.aile(id), `url("${KOK}${id}")`);
    } catch {
      this.bitti(id, null);
      return;
    }
    ff.load().then(() => {
      document.fonts.add(ff);
      this.bitti(id, ff);
    }, () => this.bitti(id, null));
  }

  bitti(id, ff) {
    this.calisan--;
    if (ff) {
      this.durum.set(id, 'hazir');
      this.hazir.set(id, ff);
      this.bosalt();
    } else {
      this.durum.set(id, 'bozuk');
    }
    this.pompala();
    if (!this.bildirilecek) {
      this.bildirilecek = true;
      requestAnimationFrame(() => {
        this.bildirilecek = false;
        this.degisti();
      });
    }
  }

  bosalt() {
    if (this.hazir.size <= SINIR) return;
    for (const [id, ff] of this.hazir) {
      if (this.hazir.size <= SINIR * 0.8) break;
      if (this.istenen.has(id)) continue;
      document.fonts.delete(ff);
      this.hazir.delete(id);
      this.durum.delete(id);
    }
  }

  // A rescan may put another file behind an id (a face rewritten in place):
  // forget the faces for which `degisti(id)` says so.
  unut(degisti) {
    for (const [id, ff] of this.hazir) {
      if (!degisti(id)) continue;
      document.fonts.delete(ff);
      this.hazir.delete(id);
      this.durum.delete(id);
    }
    // Failed faces get another try: the rescan may have mended their files.
    for (const [id, d] of this.durum) if (d === 'bozuk') this.durum.delete(id);
  }

  yukluSayisi() {
    return this.hazir.size;
  }
}
