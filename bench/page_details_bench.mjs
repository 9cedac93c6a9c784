// The details panel in headless Chromium against the page tests' stand-in
// of the program: how long the panel takes to open on a face (click to the
// overview drawn), and the glyph grid scrolled through a 65,000-glyph face
// a screen per frame (frame times, atlases asked for, blocks in the
// document, script heap). Prints figures; needs glifora-cli built (the
// previews) and the page tests' packages (scripts/test-page --install):
//   GLIFORA_CLI=build/bin/glifora-cli node bench/page_details_bench.mjs
import { tarayiciAc, sayfaAc } from '../tests/page/ortak.mjs';
import { kucukKutuphane } from '../tests/page/ornek.mjs';

const ACILIS = 15;
const t = await tarayiciAc();
const bilgi = {
  0: { glifSayisi: 3300, ozellikler: ['calt', 'kern', 'liga', 'smcp', 'ss01'], eksenler: [{ etiket: 'wght', ad: 'Weight', en: 100, varsayilan: 400, cok: 900 }] },
  5: { glifSayisi: 65000 },
};
const s = await sayfaAc(t.baglam, kucukKutuphane(), { taklit: { bilgi } });
const sayfa = s.sayfa;

const ortanca = (x) => [...x].sort((a, b) => a - b)[x.length >> 1];
const yuzdelik = (x, p) => [...x].sort((a, b) => a - b)[Math.min(x.length - 1, Math.floor(p * x.length))];

// Click on the details button of face id's family row to the frame after
// its overview is filled in, opened and closed again each time.
async function acilis(id) {
  const sureler = [];
  for (let i = 0; i < ACILIS; i++) {
    sureler.push(await sayfa.evaluate((yuz) => new Promise((coz) => {
      const dugme = document.querySelector(`.satir.aile:has(.onizleme[data-id="${yuz}"]) .ayrinti-dugme`);
      const t0 = performance.now();
      dugme.click();
      const bak = () => {
        if (document.querySelector('#ayrinti[open] [data-alan="alanTamAd"]')) {
          requestAnimationFrame(() => {
            const sure = performance.now() - t0;
            document.getElementById('ayrinti').close();
            coz(sure);
          });
        } else requestAnimationFrame(bak);
      };
      bak();
    }), id));
  }
  return sureler;
}

const ilk = await acilis(0);
console.log(`details panel open (3,300-glyph face, ${ACILIS} runs): median ${ortanca(ilk).toFixed(1)} ms, max ${Math.max(...ilk).toFixed(1)} ms`);

// The 65,000-glyph face: its glyph tab, then a screen down each frame.
await sayfa.evaluate(() => document.querySelector('.satir.aile:has(.onizleme[data-id="5"]) .ayrinti-dugme').click());
await sayfa.waitForSelector('#ayrinti[open] [data-alan="alanTamAd"]');
await sayfa.click('#ay-sekme-glifler');
await sayfa.waitForFunction(() => document.querySelectorAll('.gl-blok:not([hidden])').length > 0);
const sonuc = await sayfa.evaluate(() => new Promise((coz) => {
  const k = document.querySelector('.gl-kaydirici');
  const yigin = () => (performance.memory ? performance.memory.usedJSHeapSize / 1048576 : NaN);
  const yiginOnce = yigin();
  const kareler = [];
  let onceki = performance.now();
  let enCokBlok = 0;
  const adim = (zaman) => {
    kareler.push(zaman - onceki);
    onceki = zaman;
    enCokBlok = Math.max(enCokBlok, document.querySelectorAll('.gl-blok').length);
    if (k.scrollTop + k.clientHeight >= k.scrollHeight - 1) {
      coz({ kareler: kareler.slice(1), enCokBlok, yiginOnce, yiginSonra: yigin(), yukseklik: k.scrollHeight, ekran: k.clientHeight });
      return;
    }
    k.scrollTop += k.clientHeight;
    requestAnimationFrame(adim);
  };
  requestAnimationFrame((z) => { onceki = z; requestAnimationFrame(adim); });
}));
const k = sonuc.kareler;
console.log(`glyph grid, 65,000 glyphs, ${k.length} frames of one screen (${sonuc.ekran} of ${sonuc.yukseklik} px):`);
console.log(`  frame time p50 ${yuzdelik(k, 0.5).toFixed(1)} ms, p95 ${yuzdelik(k, 0.95).toFixed(1)} ms, max ${Math.max(...k).toFixed(1)} ms`);
console.log(`  atlas elements at most ${sonuc.enCokBlok}; atlases asked of the stand-in ${s.sunucu.sayac.atlas}`);
console.log(`  script heap ${sonuc.yiginOnce.toFixed(1)} MiB before, ${sonuc.yiginSonra.toFixed(1)} MiB after`);
await s.kapat();
await t.kapat();
