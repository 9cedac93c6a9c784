// A small HTTP server on loopback that serves the page the way the program's
// URL scheme does: page files by their last path component, and face
// previews under /p/ID?m=…, drawn by the program's own preview drawing
// (glifora-cli preview) from a table of id → font file. Like the program, it
// draws the newest requests first, two at a time, and drops those a newer
// one for the same face superseded. It counts the preview requests and the
// pictures drawn so tests can see how many were fetched.
import http from 'node:http';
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

const TURLER = {
  html: 'text/html; charset=utf-8',
  css: 'text/css',
  js: 'text/javascript',
  svg: 'image/svg+xml',
  png: 'image/png',
};

// yaziDosyasi(id) → the path of face id's font file, or null; psAdi(id) →
// the face's PostScript name.
export async function sunucuAc(yaziDosyasi, psAdi = () => '') {
  const sayac = { onizleme: 0, onizlemeIdleri: [], cizilen: 0 };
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
