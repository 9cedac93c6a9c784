// Shared set-up of the page tests: Debian's Chromium driven by
// playwright-core (which starts it with a fresh, temporary profile), the page
// served over loopback and the message channel replaced by the stand-in of
// taklit.js.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { sunucuAc } from './sunucu.mjs';
import { taklitKur } from './taklit.js';

const CHROMIUM = process.env.GLIFORA_CHROMIUM || '/usr/bin/chromium';

export async function tarayiciAc() {
  const tarayici = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
  // One context for all pages: making a context is the slow part.
  const baglam = await tarayici.newContext({ viewport: { width: 1220, height: 800 } });
  // Generous waits: CI shares two cores with the C++ tests.
  baglam.setDefaultTimeout(60000);
  return {
    tarayici,
    baglam,
    kapat: () => tarayici.close(),
  };
}

// Opens the page on a library ({dizin, dosya}) with the stand-in's options.
export async function sayfaAc(baglam, kutuphane, secenek = {}) {
  const psler = new Map(kutuphane.dizin.fontlar.map((r) => [r[0], r[5]]));
  const bilgi = (secenek.taklit && secenek.taklit.bilgi) || {};
  const sunucu = await sunucuAc(kutuphane.dosya, (id) => psler.get(id) || '', (id) => (bilgi[id] && bilgi[id].glifSayisi) || 300);
  const sayfa = await baglam.newPage();
  const hatalar = [];
  sayfa.on('pageerror', (e) => hatalar.push(String(e)));
  await sayfa.addInitScript(taklitKur, { dizin: kutuphane.dizin, ...secenek.taklit });
  await sayfa.goto(sunucu.adres);
  if (!(secenek.taklit && secenek.taklit.dizinBekler)) {
    await sayfa.waitForFunction(() => window.glifora && window.glifora.hazir);
  }
  return {
    sayfa,
    sunucu,
    hatalar,
    istekler: () => sayfa.evaluate(() => window.taklit.istekler),
    olay: (ad, veri) => sayfa.evaluate(([a, v]) => window.olay(a, v), [ad, veri]),
    kapat: async () => {
      await sayfa.close();
      await sunucu.kapat();
    },
  };
}

// One browser for a test file, opened before its tests and closed after
// them, and the function that runs one test on a page of its own: opened on
// a library with the stand-in's options, closed even when the test fails,
// and failing the test for any script error in the page.
export function sayfaTestleri() {
  let t;
  before(async () => { t = await tarayiciAc(); });
  after(async () => { await t.kapat(); });
  return async function ile(kutuphane, secenek, govde) {
    const s = await sayfaAc(t.baglam, kutuphane, secenek);
    try {
      await govde(s, s.sayfa);
      assert.deepEqual(s.hatalar, [], 'no script errors in the page');
    } finally {
      await s.kapat();
    }
  };
}
