// The page with a large library in headless Chromium: how long it takes to
// read the index, to draw the first view and to re-filter, and how much of
// the document it keeps. Prints figures; run with scripts/test-page --bench
// [faces] (default 100,000).
import { tarayiciAc, sayfaAc } from '../tests/page/ortak.mjs';
import { buyukKutuphane } from '../tests/page/ornek.mjs';

const N = Number(process.argv[2]) || 100000;
const TEKRAR = 5;

const t = await tarayiciAc();
const s = await sayfaAc(t.baglam, buyukKutuphane(N));
const sayfa = s.sayfa;

// Each measure runs in the page and returns milliseconds; the median of a few
// runs is printed.
async function olc(ad, fn, arg) {
  const sureler = [];
  for (let i = 0; i < TEKRAR; i++) sureler.push(await sayfa.evaluate(fn, arg));
  sureler.sort((a, b) => a - b);
  console.log(`${ad.padEnd(44)} ${sureler[TEKRAR >> 1].toFixed(1).padStart(8)} ms  (min ${sureler[0].toFixed(1)}, max ${sureler.at(-1).toFixed(1)})`);
}

console.log(`page with ${N.toLocaleString('en-US')} faces`);
const metin = JSON.stringify(await sayfa.evaluate(() => window.taklit.dizin()));
console.log(`${'index JSON text'.padEnd(44)} ${(metin.length / 1e6).toFixed(1).padStart(8)} MB`);

await olc('JSON.parse of the index', (m) => {
  const t0 = performance.now();
  JSON.parse(m);
  return performance.now() - t0;
}, metin);

await olc('apply the index ("yenile"): group, sort, draw', () => {
  const d = window.taklit.dizin();
  const t0 = performance.now();
  window.olay('yenile', d);
  return performance.now() - t0;
});

await olc('filter by Turkish coverage', () => {
  const e = document.querySelector('#tr-suzgec');
  const t0 = performance.now();
  e.value = e.value === 'kısmi' ? '' : 'kısmi';
  e.dispatchEvent(new Event('change'));
  return performance.now() - t0;
});

await olc('filter by style class', () => {
  const t0 = performance.now();
  document.querySelector('#turler [data-tur="serif"]').click();
  return performance.now() - t0;
});

await olc('search (after the 60 ms typing pause)', () => new Promise((coz) => {
  const e = document.querySelector('#ara');
  e.value = e.value ? '' : 'bolditalic';
  const t0 = performance.now();
  e.dispatchEvent(new Event('input'));
  const n0 = window.glifora.ogeSayisi();
  const bak = () => (window.glifora.ogeSayisi() !== n0 ? coz(performance.now() - t0 - 60) : setTimeout(bak, 1));
  setTimeout(bak, 55);
}));

await olc('show every style (125 % rows)', () => {
  const t0 = performance.now();
  document.querySelector('#hepsini-ac').click();
  return performance.now() - t0;
});

await olc('scroll to a far place and draw', () => new Promise((coz) => {
  const l = document.querySelector('#liste');
  const t0 = performance.now();
  l.scrollTop = Math.random() * (l.scrollHeight - l.clientHeight);
  requestAnimationFrame(() => {
    requestAnimationFrame(() => coz(performance.now() - t0));
  });
}));

const satir = await sayfa.evaluate(() => document.querySelectorAll('.satir').length);
const bellek = await sayfa.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize / 1e6 : NaN));
console.log(`${'row elements in the document'.padEnd(44)} ${String(satir).padStart(8)}`);
console.log(`${'font files fetched'.padEnd(44)} ${String(s.sunucu.sayac.yazi).padStart(8)}`);
console.log(`${'JavaScript heap in use'.padEnd(44)} ${bellek.toFixed(0).padStart(8)} MB`);

await s.kapat();
await t.kapat();
