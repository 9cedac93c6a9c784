// A library of 100,000 faces: the page keeps only the rows on screen in the
// document, fetches only the fonts it shows, and every view still works.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc } from './ortak.mjs';
import { buyukKutuphane } from './ornek.mjs';

const N = 100000;
let t, s, sayfa;

before(async () => {
  t = await tarayiciAc();
  s = await sayfaAc(t.baglam, buyukKutuphane(N));
  sayfa = s.sayfa;
});
after(async () => {
  await s.kapat();
  await t.kapat();
});

const SATIR_SINIRI = 60; // rows of an 800-pixel window with room to spare
const gorunenAileler = () => sayfa.$$eval('.satir.aile:not([hidden])', (r) => r
  .filter((e) => { const b = e.getBoundingClientRect(); return b.bottom > 0 && b.top < innerHeight; })
  .sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top)
  .map((e) => e.querySelector('.aile-ad').textContent));
const satirSayisi = () => sayfa.evaluate(() => document.querySelectorAll('.satir').length);
const ozet = () => sayfa.textContent('#ozet');
const bekle = () => sayfa.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test('the whole library is counted, a window full of rows is drawn', async () => {
  assert.equal(await ozet(), '25.000 aile · 100.000 stil');
  assert.equal(await sayfa.evaluate(() => window.glifora.ogeSayisi()), 25000);
  assert.ok(await satirSayisi() <= SATIR_SINIRI, `rows in the document: ${await satirSayisi()}`);
  assert.deepEqual((await gorunenAileler()).slice(0, 2), ['Aile 000000', 'Aile 000001']);
  await sayfa.waitForFunction(() => document.querySelectorAll('.onizleme.hazir').length >= 5);
  assert.ok(s.sunucu.sayac.onizleme <= SATIR_SINIRI, `preview requests: ${s.sunucu.sayac.onizleme}`);
});

test('scrolling to the end shows the last family and fetches only what is shown', async () => {
  const once = s.sunucu.sayac.onizleme;
  for (const oran of [0.25, 0.5, 0.75, 1]) {
    await sayfa.$eval('#liste', (e, o) => { e.scrollTop = (e.scrollHeight - e.clientHeight) * o; }, oran);
    await bekle();
  }
  const son = await gorunenAileler();
  assert.equal(son.at(-1), 'Aile 024999');
  assert.ok(await satirSayisi() <= SATIR_SINIRI);
  await sayfa.waitForFunction(() => document.querySelectorAll('.onizleme.hazir').length >= 5);
  assert.ok(s.sunucu.sayac.onizleme - once <= 5 * SATIR_SINIRI, `preview requests while scrolling: ${s.sunucu.sayac.onizleme - once}`);
});

test('showing every style lists all 125,000 rows without drawing them', async () => {
  await sayfa.click('#hepsini-ac');
  assert.equal(await sayfa.evaluate(() => window.glifora.ogeSayisi()), 125000);
  await sayfa.$eval('#liste', (e) => { e.scrollTop = e.scrollHeight / 2; });
  await bekle();
  assert.ok(await satirSayisi() <= SATIR_SINIRI * 2);
  await sayfa.click('#hepsini-ac');
  assert.equal(await sayfa.evaluate(() => window.glifora.ogeSayisi()), 25000);
});

test('search, class and subfolder filters over the whole library', async () => {
  await sayfa.fill('#ara', 'aile 012345');
  await sayfa.waitForFunction(() => window.glifora.ogeSayisi() === 1);
  assert.deepEqual(await gorunenAileler(), ['Aile 012345']);
  await sayfa.fill('#ara', 'BoldItalic');
  await sayfa.waitForFunction(() => document.querySelector('#ozet').textContent === '25.000 aile · 25.000 stil');
  await sayfa.fill('#ara', '');
  await sayfa.click('#turler [data-tur="mono"]');
  await sayfa.waitForFunction(() => document.querySelector('#ozet').textContent === '5.000 aile · 20.000 stil');
  await sayfa.click('#turler [data-tur=""]');
  // Subfolder "Grup 3" of the first folder: faces i with i even and i % 7 = 3.
  let beklenen = 0;
  for (let i = 0; i < N; i++) if (i % 2 === 0 && i % 7 === 3) beklenen++;
  await sayfa.click('.gez-oge:has(.gez-metin:text-is("A")) .gez-ac-kapa');
  await sayfa.click('.gez-dugme:has(.gez-metin:text-is("Grup 3"))');
  await sayfa.waitForFunction((b) => document.querySelector('#ozet').textContent.endsWith(`${b.toLocaleString('tr-TR')} stil`), beklenen);
  assert.ok(await satirSayisi() <= SATIR_SINIRI);
  await sayfa.click('.gez-dugme:has(.gez-metin:text-is("Tüm fontlar"))');
});

test('a family in the middle toggles, and a fresh index keeps the view working', async () => {
  await sayfa.fill('#ara', 'aile 020000');
  await sayfa.waitForFunction(() => window.glifora.ogeSayisi() === 1);
  await sayfa.click('.satir.aile:not([hidden]) .anahtar');
  await sayfa.waitForFunction(() => window.taklit.etkin().length === 4);
  assert.deepEqual((await sayfa.evaluate(() => window.taklit.etkin())).sort((a, b) => a - b), [80000, 80001, 80002, 80003]);
  assert.equal(await sayfa.textContent('#acik-sayisi'), '4 açık');
  await sayfa.evaluate(() => window.taklit.yenile(window.taklit.dizin()));
  assert.equal(await sayfa.textContent('#acik-sayisi'), '4 açık');
  assert.deepEqual(await gorunenAileler(), ['Aile 020000']);
  assert.deepEqual(s.hatalar, []);
});
