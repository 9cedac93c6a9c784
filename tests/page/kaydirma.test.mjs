// Scrolling a real library of 2,000 and more faces on the first pass, when
// no preview font has loaded yet: every row on screen shows something
// readable at every step, the rows drawn ahead cover the next screen, and
// the time of each step (scroll to the frame after it) is printed. The
// library is the benchmark font corpus (scripts/test-fonts), else the
// system's fonts, indexed with fontconfig's fc-scan; with fewer than 2,000
// faces the test is skipped.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { tarayiciAc, sayfaAc } from './ortak.mjs';
import { bosAyar, dizinYap } from './ornek.mjs';

const EN_AZ = 2000;

function yaziKlasoru() {
  const corpus = process.env.GLIFORA_FONT_CORPUS
    || path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'glifora', 'font-corpus');
  return fs.existsSync(corpus) ? corpus : '/usr/share/fonts';
}

// The faces of every font file under the folder, as fc-scan reads them.
function gercekKutuphane(klasor) {
  let cikti = '';
  try {
    cikti = execFileSync('fc-scan', ['--format', '%{file}\t%{family[0]}\t%{style[0]}\t%{postscriptname}\n', klasor],
      { encoding: 'utf8', maxBuffer: 64 << 20 });
  } catch {
    return null;
  }
  const dosyalar = [];
  const fontlar = [];
  for (const satir of cikti.split('\n')) {
    const [dosya, aile, stil, ps] = satir.split('\t');
    if (!dosya || !aile) continue;
    fontlar.push([fontlar.length, klasor, '', aile, stil || 'Regular', ps || '', 'tam', '', 'sans', 0]);
    dosyalar.push(dosya);
  }
  return { dizin: dizinYap(fontlar, bosAyar({ klasorler: [klasor] }), { dil: 'en' }), dosya: (id) => dosyalar[id] || null };
}

const kutuphane = gercekKutuphane(yaziKlasoru());
const atla = !kutuphane || kutuphane.dizin.fontlar.length < EN_AZ
  ? `fewer than ${EN_AZ} faces in ${yaziKlasoru()}` : false;

let t, s, sayfa;
before(async () => {
  if (atla) return;
  t = await tarayiciAc();
  s = await sayfaAc(t.baglam, kutuphane);
  sayfa = s.sayfa;
});
after(async () => {
  if (s) await s.kapat();
  if (t) await t.kapat();
});

// One step: scroll a screen down and measure until the frame after it.
// Before that frame, the rows already in the document must cover the new
// screen (a compositor that scrolls ahead of the page shows them).
const ADIM = () => new Promise((coz) => {
  const l = document.querySelector('#liste');
  const t0 = performance.now();
  l.scrollTop += l.clientHeight;
  const ust = l.scrollTop, alt = ust + l.clientHeight;
  let kapli = 0;
  for (const e of l.querySelectorAll('.satir:not([hidden])')) {
    const y = new DOMMatrix(getComputedStyle(e).transform).m42;
    if (y < alt && y + e.offsetHeight > ust) kapli += Math.min(alt, y + e.offsetHeight) - Math.max(ust, y);
  }
  const onde = kapli >= l.clientHeight - 1;
  requestAnimationFrame(() => requestAnimationFrame(() => {
    // Every row on screen says what it is: its name, and a preview that is
    // either its drawn picture or readable text in the interface's font.
    const r = l.getBoundingClientRect();
    const bos = [];
    for (const e of l.querySelectorAll('.satir:not([hidden])')) {
      const b = e.getBoundingClientRect();
      if (b.bottom <= r.top || b.top >= r.bottom) continue;
      const ad = e.querySelector('.aile-ad, .yuz-stil');
      const on = e.querySelector('.onizleme');
      const resim = on.querySelector('img');
      const gorunur = on.classList.contains('hazir') ? resim && resim.naturalWidth > 0 : on.textContent.trim() !== '';
      if (!ad.textContent.trim() || !gorunur || Number(getComputedStyle(on).opacity) < 0.5) bos.push(ad.textContent);
    }
    coz({ ms: performance.now() - t0, onde, bos, son: l.scrollTop + l.clientHeight >= l.scrollHeight - 1 });
  }));
});

function yuzdelik(dizi, p) {
  const d = [...dizi].sort((a, b) => a - b);
  return d[Math.min(d.length - 1, Math.floor(p * d.length))];
}

async function gecis(ad) {
  // Back to the top, and a frame to draw it, as a user's next scroll would find it.
  await sayfa.$eval('#liste', (l) => new Promise((coz) => {
    l.scrollTop = 0;
    requestAnimationFrame(() => requestAnimationFrame(coz));
  }));
  const sureler = [];
  let arkasiBos = 0;
  const bosSatirlar = [];
  for (;;) {
    const a = await sayfa.evaluate(ADIM);
    sureler.push(a.ms);
    if (!a.onde) arkasiBos++;
    bosSatirlar.push(...a.bos);
    if (a.son) break;
    // A steady hand: the next screen a little later.
    await sayfa.waitForTimeout(60);
  }
  console.log(`${ad}: ${sureler.length} steps, median ${yuzdelik(sureler, 0.5).toFixed(0)} ms, p95 ${yuzdelik(sureler, 0.95).toFixed(0)} ms, max ${Math.max(...sureler).toFixed(0)} ms; previews ready ${await sayfa.evaluate(() => window.glifora.hazirOnizleme())}`);
  return { arkasiBos, bosSatirlar };
}

test('the first pass through a real library never shows a blank row (step times printed)', { skip: atla }, async () => {
  console.log(`library: ${kutuphane.dizin.fontlar.length} faces from ${yaziKlasoru()}`);
  const aileler = await gecis('families');
  await sayfa.click('#hepsini-ac');
  const stiller = await gecis('every style');
  for (const [ad, g] of [['families', aileler], ['every style', stiller]]) {
    assert.equal(g.arkasiBos, 0, `${ad}: steps whose next screen the rows drawn ahead do not cover`);
    assert.deepEqual(g.bosSatirlar.slice(0, 5), [], `${ad}: ${g.bosSatirlar.length} blank rows on screen`);
  }
});
