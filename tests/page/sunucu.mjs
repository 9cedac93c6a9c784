// A small HTTP server on loopback that serves the page the way the program's
// URL scheme does: page files by their last path component, and face
// previews under /p/ID?m=…, drawn by the program's own preview drawing
// (glifora-cli preview) from a table of id → font file. Like the program, it
// draws the newest requests first, two at a time, and drops those a newer
// one for the same face superseded. It counts the preview requests and the
// pictures drawn so tests can see how many were fetched. Glyph atlases
// (/g/ID?s=&n=&b=&r=) are checked against the program's bounds and answered
// with a picture of their size, a mark in each cell, and counted.
import http from 'node:http';
import zlib from 'node:zlib';
import { execFile } from 'node:child_process';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SAYFA = path.join(KOK, 'page');
const CLI = process.env.GLIFORA_CLI || path.join(KOK, 'build', 'bin', 'glifora-cli');
const ESZAMANLI = 2;

// Draws previews with glifora-cli, newest request first; like the program,
// a request not yet begun is dropped (404) when a newer one for the same
// face and view ("y") asks for something else. `cizildi` counts the pictures drawn.
function cizici(cizildi) {
  const bekleyen = [];
  let calisan = 0;
  const calistir = (argumanlar) => new Promise((coz) => {
    execFile(CLI, ['preview', ...argumanlar], { encoding: 'buffer', maxBuffer: 64 << 20 },
      (hata, cikti) => coz(hata ? null : cikti));
  });
  const pompala = () => {
    while (calisan < ESZAMANLI && bekleyen.length) {
      const { argumanlar, ps, coz } = bekleyen.pop();
      calisan++;
      cizildi();
      // A name the file does not hold draws its first face, as the program does.
      calistir(ps ? [...argumanlar, '--ps', ps] : argumanlar)
        .then((png) => (png || !ps ? png : calistir(argumanlar)))
        .then((png) => { calisan--; coz(png); pompala(); });
    }
  };
  return (yer, adres, argumanlar, ps) => new Promise((coz) => {
    for (let i = bekleyen.length - 1; i >= 0; i--) {
      if (bekleyen[i].yer === yer && bekleyen[i].adres !== adres) bekleyen.splice(i, 1)[0].coz(null);
    }
    bekleyen.push({ yer, adres, argumanlar, ps, coz });
    pompala();
  });
}

// A PNG of w×h pixels (RGBA) from fn(x, y) → [r, g, b, a].
const CRC = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(b) {
  let c = 0xffffffff;
  for (const x of b) c = CRC[(c ^ x) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function png(w, h, fn) {
  const ham = Buffer.alloc(h * (w * 4 + 1));
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const p = fn(x, y);
      if (p) ham.set(p, y * (w * 4 + 1) + 1 + x * 4);
    }
  }
  const parca = (tur, veri) => {
    const b = Buffer.alloc(12 + veri.length);
    b.writeUInt32BE(veri.length, 0);
    b.write(tur, 4, 'ascii');
    veri.copy(b, 8);
    b.writeUInt32BE(crc32(b.subarray(4, 8 + veri.length)), 8 + veri.length);
    return b;
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), parca('IHDR', ihdr), parca('IDAT', zlib.deflateSync(ham, { level: 1 })), parca('IEND', Buffer.alloc(0))]);
}

// An atlas as the glyph host lays it out: 16 cells a row, each with a
// square in the middle; null when the request is out of the program's bounds.
function atlas(q, toplam) {
  const sayi_ = (ad) => (/^\d{1,6}$/.test(q.get(ad) || '') ? Number(q.get(ad)) : -1);
  const s = sayi_('s'), n = sayi_('n'), b = sayi_('b');
  const r = /^[0-9a-f]{6}$/i.test(q.get('r') || '') ? q.get('r') : null;
  if (s < 0 || s >= toplam || n < 1 || n > 256 || b < 16 || b > 128 || !r) return null;
  const adet = Math.min(n, toplam - s);
  const renk = [parseInt(r.slice(0, 2), 16), parseInt(r.slice(2, 4), 16), parseInt(r.slice(4, 6), 16), 255];
  const ic = Math.floor(b / 4);
  return png(16 * b, Math.ceil(adet / 16) * b, (x, y) => {
    const i = Math.floor(y / b) * 16 + Math.floor(x / b);
    const cx = x % b, cy = y % b;
    return i < adet && cx >= ic && cx < b - ic && cy >= ic && cy < b - ic ? renk : null;
  });
}

const TURLER = {
  html: 'text/html; charset=utf-8',
  css: 'text/css',
  js: 'text/javascript',
  svg: 'image/svg+xml',
  png: 'image/png',
};

// yaziDosyasi(id) → the path of face id's font file, or null; psAdi(id) →
// the face's PostScript name; glifSayisi(id) → its glyph count.
export async function sunucuAc(yaziDosyasi, psAdi = () => '', glifSayisi = () => 300) {
  const sayac = { onizleme: 0, onizlemeIdleri: [], cizilen: 0, atlas: 0, atlasBaslari: [] };
  const ciz = cizici(() => sayac.cizilen++);
  const sunucu = http.createServer(async (istek, yanit) => {
    const adres = new URL(istek.url, 'http://x');
    const yol = decodeURIComponent(adres.pathname);
    const bitir = (durum, tur, govde) => {
      yanit.writeHead(durum, tur ? { 'Content-Type': tur, 'Content-Length': govde.length, 'Cache-Control': 'no-store' } : {});
      yanit.end(govde);
    };
    try {
      const p = /^\/p\/(\d+)$/.exec(yol);
      if (p) {
        const id = Number(p[1]);
        sayac.onizleme++;
        sayac.onizlemeIdleri.push(id);
        const dosya = yaziDosyasi(id);
        const q = adres.searchParams;
        if (!dosya || !q.has('m')) return bitir(404);
        const png = await ciz(q.has('y') ? `${id}?y=${q.get('y')}` : istek.url, istek.url, [dosya, '--text', q.get('m'), '--size', q.get('b') || '40', '--scale', q.get('o') || '1',
          '--width', q.get('g') || '1280', '--colour', q.get('r') || '000000'], psAdi(id));
        return png ? bitir(200, 'image/png', png) : bitir(404);
      }
      const g = /^\/g\/(\d+)$/.exec(yol);
      if (g) {
        const q = adres.searchParams;
        const resim = yaziDosyasi(Number(g[1])) ? atlas(q, glifSayisi(Number(g[1]))) : null;
        if (!resim) return bitir(404);
        sayac.atlas++;
        sayac.atlasBaslari.push(Number(q.get('s')));
        return bitir(200, 'image/png', resim);
      }
      const ad = path.basename(yol) || 'index.html';
      if (ad.startsWith('.')) return bitir(404);
      const uzanti = path.extname(ad).slice(1);
      return bitir(200, TURLER[uzanti] || 'application/octet-stream', await fs.readFile(path.join(SAYFA, ad)));
    } catch {
      return bitir(404);
    }
  });
  await new Promise((coz) => sunucu.listen(0, '127.0.0.1', coz));
  const { port } = sunucu.address();
  return {
    adres: `http://127.0.0.1:${port}/index.html`,
    sayac,
    kapat: () => new Promise((coz) => { sunucu.close(coz); sunucu.closeAllConnections(); }),
  };
}
