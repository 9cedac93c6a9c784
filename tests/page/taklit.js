// Stand-in for the program's side of the "api" message channel, run in the
// page before its own scripts. It keeps a small library in memory and
// answers the library requests the way the program does (JSON text replies,
// rejections for malformed or unknown requests), records every request in
// window.taklit.istekler, and sends scan progress through window.olay.
//
// Installed with page.addInitScript(taklitKur, ayar); `ayar` holds the
// starting index (`dizin`), the faces that clash (`cakisanPs`), the faces
// whose files are missing (`eksikPs`), running office programs (`office`),
// the unreadable list (`okunamayan`), the system language (`sistemDili`),
// the document groups whose default opener the system refuses to change
// (`aciciDegismez`) and the finder's world (`bulucu`): {gorseller: path →
// text read from that image ('' when none), pano: the path whose image is on
// the clipboard, adaylar: [[id, score]], web: the "web" list, indirilecek:
// family → rows of the faces its download adds}. A download waits until the
// test calls window.taklit.kapilar.indir(); with `dizinBekler` the first
// index waits for window.taklit.kapilar.dizin(). The details of a face
// ("yuzBilgi") are made up from its row, with `bilgi[id]` laid over them;
// its glyphs ("glifler") are numbered ones, code points from U+0020 up for
// the first 95, then one in five unmapped; "benzer" answers `benzer[id]`,
// else the other live faces in id order.
export function taklitKur(ayar) {
  const d = JSON.parse(JSON.stringify(ayar.dizin));
  const sistemDili = ayar.sistemDili || ayar.dizin.dil || 'tr';
  const cakisanPs = new Set(ayar.cakisanPs || []);
  const eksikPs = new Set(ayar.eksikPs || []);
  const istekler = [];
  const kapilar = { klasor: null, gorsel: null, indir: null, dizin: null };
  let etkin = new Set(d.etkin);

  window.gliforaOnizlemeKoku = '/p/';
  window.gliforaGlifKoku = '/g/';

  const olay = (ad, veri) => { if (window.olay) window.olay(ad, veri); };
  const dizin = () => ({ ...d, etkin: [...etkin], dil: d.ayar.dil || sistemDili });
  const bekle = (ms) => new Promise((r) => setTimeout(r, ms));

  async function taraVeBildir() {
    const toplam = Math.max(1, d.fontlar.length);
    // Out of order on purpose, as parallel scans report.
    const adimlar = [Math.min(50, toplam), toplam, Math.min(100, toplam)];
    for (const bitti of adimlar) {
      await bekle(5);
      olay('tarama', { bitti, toplam });
    }
  }

  const gecerliRenk = (r) => typeof r === 'string' && /^#[0-9a-fA-F]{6}$/.test(r);

  // The system's default openers: Glifora opens no group at first.
  const acicilar = [
    { tur: 'ps', ad: 'Photoshop · .psd .psb', acik: false, simdiki: 'GIMP', adobeVar: false },
    { tur: 'ai', ad: 'Illustrator · .ai .eps', acik: false, simdiki: 'Inkscape', adobeVar: false },
    { tur: 'id', ad: 'InDesign · .indd', acik: false, simdiki: '', adobeVar: false },
  ];
  const aciciDegismez = new Set(ayar.aciciDegismez || []);

  // The finder as the program answers it: the image of the last search that
  // found text is searched again when a request names no image.
  const bf = ayar.bulucu || {};
  const gorseller = bf.gorseller || {};
  let bfGorsel = null;
  const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg==';
  function bufont(m) {
    let gorsel;
    if (typeof m.gorsel === 'string') gorsel = m.gorsel in gorseller ? m.gorsel : null;
    else if (m.pano === true) {
      if (!bf.pano) return { hata: 'Panoda görsel yok. Ekran görüntüsünü panoya kopyalayıp yeniden dene.' };
      gorsel = bf.pano;
    } else gorsel = bfGorsel;
    if (!gorsel) return { hata: 'Görsel okunamadı.' };
    const metin = typeof m.metin === 'string' ? [...m.metin].slice(0, 60).join('') : gorseller[gorsel];
    if (!metin) return { hata: 'Görselde okunabilir bir yazı bulunamadı. Yazıya yakın kırpıp yeniden dene.' };
    bfGorsel = gorsel;
    return {
      metin, kirpik: PNG, kirpikSiki: PNG, adaylar: bf.adaylar || [],
      web: m.internet === false ? [] : (bf.web || []),
    };
  }
  async function webIndir(m) {
    if (typeof m.aile !== 'string' || !m.aile || m.aile.includes('/')) return { hata: 'Aile adı yok.' };
    await new Promise((r) => { kapilar.indir = r; });
    kapilar.indir = null;
    const satirlar = (bf.indirilecek || {})[m.aile];
    if (!satirlar) return { hata: 'İndirme yarıda kaldı. Bağlantını kontrol edip yeniden dene.' };
    const idler = [];
    for (const r of satirlar) {
      idler.push(d.fontlar.length);
      d.fontlar.push([d.fontlar.length, ...r.slice(1)]);
    }
    await taraVeBildir();
    return { ...dizin(), indirilen: satirlar.length, aile: m.aile, idler };
  }

  const canli = (id) => Number.isInteger(id) && d.fontlar[id] && d.fontlar[id][9] === 0;
  function bilgi(id) {
    const r = d.fontlar[id];
    return {
      id, aile: r[3], stil: r[4], tamAd: `${r[3]} ${r[4]}`, ps: r[5], surum: 'Version 1.000',
      yol: `${r[1]}/${r[5]}.ttf`, bicim: 'TrueType', degisken: false, boyut: 48213, glifSayisi: 300, birimEm: 1000,
      yazilar: [{ kod: 'Latn', ad: 'Latin', sayi: 190 }, { kod: 'Zyyy', ad: 'Common', sayi: 60 }],
      bloklar: [{ ad: 'Basic Latin', sayi: 95 }, { ad: 'Latin Extended-A', sayi: 60 }],
      tr: r[6], eksik: r[7], diller: ['az', 'en', 'tr'], ozellikler: ['kern', 'liga', 'smcp'], eksenler: [], ornekler: [],
      ...((ayar.bilgi || {})[id] || {}),
    };
  }
  const HARF = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  function glif(g) {
    const kod = g < 95 ? 0x20 + g : g % 5 === 0 ? null : 0x4e00 + g;
    if (kod === null) return { gid: g, ad: `g${g}`, kodlar: [], adlar: [] };
    const c = String.fromCodePoint(kod);
    const ad = HARF.includes(c) ? `LATIN CAPITAL LETTER ${c}` : `CHARACTER ${kod.toString(16).toUpperCase()}`;
    return { gid: g, ad: kod < 0x80 ? `uni${kod.toString(16).toUpperCase().padStart(4, '0')}` : `cjk${g}`, kodlar: [kod], adlar: [ad] };
  }

  const istekler_ = {
    yuzBilgi(m) {
      if (!canli(m.id)) return { hata: 'Font bulunamadı.' };
      return { bilgi: bilgi(m.id) };
    },
    glifler(m) {
      if (!canli(m.id) || !Number.isInteger(m.bas) || !Number.isInteger(m.adet) || m.bas < 0 || m.adet < 1 || m.adet > 1024) {
        return { hata: 'Geçersiz istek.' };
      }
      const toplam = bilgi(m.id).glifSayisi;
      const glifler = [];
      for (let g = m.bas; g < Math.min(toplam, m.bas + m.adet); g++) glifler.push(glif(g));
      return { toplam, glifler };
    },
    benzer(m) {
      if (!canli(m.id)) return { hata: 'Font bulunamadı.' };
      const hazir = (ayar.benzer || {})[m.id];
      if (hazir) return hazir;
      const yuzler = d.fontlar.filter((r) => r[9] === 0 && r[0] !== m.id).slice(0, 30).map((r, i) => [r[0], 0.9 - i * 0.05]);
      return { yuzler, web: [] };
    },
    // With `dizinBekler`, the first index waits until the test opens
    // kapilar.dizin (a program still busy starting).
    async dizin() {
      if (ayar.dizinBekler && !kapilar.dizinGecti) {
        await new Promise((r) => { kapilar.dizin = r; });
        kapilar.dizinGecti = true;
      }
      return dizin();
    },
    bufont,
    webIndir,
    bfPanoya: () => ({ ok: true }),
    webAc: () => ({ ok: true }),
    hazir: () => ({ ok: true }),
    gorselSec() {
      const yol = kapilar.gorsel;
      kapilar.gorsel = null;
      return { yol: yol || '' };
    },
    ac(m) {
      const idler = Array.isArray(m.idler) ? m.idler : [];
      const sonuc = { acilan: [], cakisan: [], hata: [] };
      const aileler = [];
      for (const id of idler) {
        const r = d.fontlar[id];
        if (!Number.isInteger(id) || !r || r[9] === 1 || etkin.has(id)) continue;
        if (cakisanPs.has(r[5])) { sonuc.cakisan.push(r[5]); continue; }
        if (eksikPs.has(r[5])) { sonuc.hata.push(r[5]); continue; }
        etkin.add(id);
        sonuc.acilan.push(id);
        if (!aileler.includes(r[3])) aileler.push(r[3]);
      }
      if (aileler.length) d.ayar.son = [...aileler, ...d.ayar.son.filter((a) => !aileler.includes(a))].slice(0, 30);
      return {
        etkin: [...etkin], cakisan: sonuc.cakisan, hata: sonuc.hata, son: d.ayar.son,
        office: sonuc.acilan.length ? (ayar.office || []) : [],
      };
    },
    kapat(m) {
      if (Array.isArray(m.idler) && m.idler.every(Number.isInteger)) for (const id of m.idler) etkin.delete(id);
      else etkin = new Set();
      return { etkin: [...etkin] };
    },
    ayarYaz(m) {
      const a = m.ayar;
      if (a && typeof a === 'object' && !Array.isArray(a)) {
        if (a.yontem === 'kopya' || a.yontem === 'kayit') d.ayar.yontem = a.yontem;
        if (typeof a.cikistaKapat === 'boolean') d.ayar.cikistaKapat = a.cikistaKapat;
        if (['', 'tr', 'en'].includes(a.dil)) d.ayar.dil = a.dil;
        if (Array.isArray(a.yildiz)) d.ayar.yildiz = a.yildiz.filter((s) => typeof s === 'string');
        if (a.arayuz && typeof a.arayuz === 'object') d.ayar.arayuz = a.arayuz;
        if (Array.isArray(a.koleksiyonlar)) {
          d.ayar.koleksiyonlar = a.koleksiyonlar
            .filter((c) => c && typeof c.ad === 'string')
            .map((c) => ({ ad: c.ad, renk: gecerliRenk(c.renk) ? c.renk : '#2ec4b6', aileler: Array.isArray(c.aileler) ? c.aileler : [] }));
        }
        if (typeof a.girisBaslat === 'boolean' && d.girisBaslat !== null) d.girisBaslat = a.girisBaslat;
      }
      return { ok: true, yildiz: d.ayar.yildiz, koleksiyonlar: d.ayar.koleksiyonlar };
    },
    async klasorEkle() {
      const k = kapilar.klasor;
      kapilar.klasor = null;
      if (!k) return { iptal: true };
      if (k.uyari) olay('uyari', k.uyari);
      if (k.yol && !d.ayar.klasorler.includes(k.yol)) {
        d.ayar.klasorler.push(k.yol);
        for (const r of k.fontlar || []) d.fontlar.push([d.fontlar.length, ...r.slice(1)]);
      }
      await taraVeBildir();
      return dizin();
    },
    async klasorKaldir(m) {
      if (typeof m.klasor === 'string') {
        for (const r of d.fontlar) {
          if (r[1] === m.klasor) {
            etkin.delete(r[0]);
            r[9] = 1;
          }
        }
        d.ayar.klasorler = d.ayar.klasorler.filter((k) => k !== m.klasor);
      }
      await taraVeBildir();
      return dizin();
    },
    async tara() {
      await taraVeBildir();
      return dizin();
    },
    okunamayan: () => ({ liste: ayar.okunamayan || [] }),
    goster: () => ({ ok: true }),
    klasorGoster: () => ({ ok: true }),
    kopyala: () => ({ ok: true }),
    dosyaSec: () => ({ ok: true }),
    acicilar: () => ({ liste: acicilar }),
    aciciYaz(m) {
      const g = acicilar.find((x) => x.tur === m.tur);
      if (g && !aciciDegismez.has(g.tur)) {
        g.acik = m.acik === true;
        g.simdiki = g.acik ? 'Glifora' : '';
      }
      return { liste: acicilar };
    },
  };

  window.taklit = {
    istekler,
    kapilar,
    etkin: () => [...etkin],
    ayar: () => JSON.parse(JSON.stringify(d.ayar)),
    dizin,
    // Activation that happened elsewhere (documents opened by the program).
    etkinAyarla(idler) {
      etkin = new Set(idler);
    },
    // Replace the library as a rescan would, and tell the page.
    yenile(yeni) {
      Object.assign(d, JSON.parse(JSON.stringify(yeni)));
      etkin = new Set(d.etkin);
      olay('yenile', dizin());
    },
  };

  window.webkit = {
    messageHandlers: {
      api: {
        async postMessage(m) {
          if (!m || typeof m !== 'object' || Array.isArray(m) || typeof m.yol !== 'string') throw new Error('istek yok');
          istekler.push(JSON.parse(JSON.stringify(m)));
          const f = Object.prototype.hasOwnProperty.call(istekler_, m.yol) ? istekler_[m.yol] : null;
          if (!f) throw new Error('bilinmeyen istek: ' + m.yol);
          const y = await f(m);
          return JSON.stringify(y);
        },
      },
    },
  };
}
