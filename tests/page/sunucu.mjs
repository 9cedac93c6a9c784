// A small HTTP server on loopback that serves the page the way the program's
// URL scheme does: page files by their last path component, and face files
// under /f/ID from a table of id → font file. It counts the font requests so
// tests can see how many previews were fetched.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const KOK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SAYFA = path.join(KOK, 'page');

const TURLER = {
  html: 'text/html; charset=utf-8',
  css: 'text/css',
  js: 'text/javascript',
  svg: 'image/svg+xml',
  png: 'image/png',
};

// yaziDosyasi(id) → the path of face id's font file, or null.
export async function sunucuAc(yaziDosyasi) {
  const sayac = { yazi: 0, yaziIdleri: [] };
  const sunucu = http.createServer(async (istek, yanit) => {
    const yol = decodeURIComponent(new URL(istek.url, 'http://x').pathname);
    const bitir = (durum, tur, govde) => {
      yanit.writeHead(durum, tur ? { 'Content-Type': tur, 'Content-Length': govde.length, 'Cache-Control': 'no-store' } : {});
      yanit.end(govde);
    };
    try {
      const f = /^\/f\/(\d+)$/.exec(yol);
      if (f) {
        const id = Number(f[1]);
        sayac.yazi++;
        sayac.yaziIdleri.push(id);
        const dosya = yaziDosyasi(id);
        if (!dosya) return bitir(404);
        return bitir(200, dosya.toLowerCase().endsWith('otf') ? 'font/otf' : 'font/ttf', await fs.readFile(dosya));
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
