// The page in headless Chromium against the stand-in of the message channel:
// what it shows from the index, the requests it sends, and how it follows
// the program's events.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { sayfaTestleri } from './ortak.mjs';
import { kucukKutuphane, degiskenKutuphane, karisikKutuphane, tasanKutuphane } from './ornek.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const ile = sayfaTestleri();

const aileler = (sayfa) => sayfa.$$eval('.satir.aile:not([hidden])', (r) => r
  .sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top)
  .map((e) => e.querySelector('.aile-ad').textContent));
const aileSatiri = (sayfa, ad) => sayfa.locator('.satir.aile:not([hidden])').filter({ has: sayfa.locator('.aile-ad', { hasText: new RegExp(`^${ad}$`) }) });
const yuzSatiri = (sayfa, stil, ps) => sayfa.locator('.satir.yuz:not([hidden])').filter({ has: sayfa.locator('.yuz-ps', { hasText: new RegExp(`^${ps}$`) }) });
const sonIstek = async (s, yol) => (await s.istekler()).filter((m) => m.yol === yol).at(-1);
const gezinti = (sayfa, metin) => sayfa.locator('.gez-dugme', { has: sayfa.locator('.gez-metin', { hasText: new RegExp(`^${metin}$`) }) });
// Width in pixels of what an element draws, from its screenshot: the span
// of columns with a pixel that stands out from the top-left one.
async function murekkepGenisligi(sayfa, secici) {
  const png = await sayfa.locator(secici).screenshot();
  return sayfa.evaluate(async (b64) => {
    const resim = new Image();
    resim.src = 'data:image/png;base64,' + b64;
    await resim.decode();
    const tuval = document.createElement('canvas');
    tuval.width = resim.width;
    tuval.height = resim.height;
    const g = tuval.getContext('2d');
    g.drawImage(resim, 0, 0);
    const { data } = g.getImageData(0, 0, tuval.width, tuval.height);
    let sol = Infinity, sag = -1;
    for (let y = 0; y < tuval.height; y++) {
      for (let x = 0; x < tuval.width; x++) {
        const i = (y * tuval.width + x) * 4;
        const fark = Math.abs(data[i] - data[0]) + Math.abs(data[i + 1] - data[1]) + Math.abs(data[i + 2] - data[2]);
        if (fark > 96) { sol = Math.min(sol, x); sag = Math.max(sag, x); }
      }
    }
    return sag < 0 ? 0 : sag - sol + 1;
  }, png.toString('base64'));
}
// What a preview image asks the program to draw: {id, m, b}.
const onizlemeIstegi = (sayfa, secici) => sayfa.$eval(`${secici} img`, (e) => {
  const a = new URL(e.getAttribute('src'), location.href);
  return { id: a.pathname.split('/').at(-1), m: a.searchParams.get('m'), b: a.searchParams.get('b'), genislik: e.naturalWidth };
});
const bildirimler = (sayfa) => sayfa.$$eval('.bildirim', (b) => b.map((e) => e.innerText));

describe('library view', () => {
  test('families from the index, tombstones left out, each previewed in its own face', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    assert.deepEqual(await aileler(sayfa), ['Glifora Kesik', 'Glifora Kod', 'Glifora Serif', 'Glifora Simge', 'Glifora Tam', 'Glifora Türkçesiz', 'Glifora Yazı']);
    assert.equal(await sayfa.textContent('#ozet'), '7 aile · 9 stil');
    // A good file is drawn in its own face, a truncated one falls back.
    await sayfa.waitForSelector('.satir.aile .onizleme.hazir[data-id="0"]');
    await sayfa.waitForSelector('.onizleme.bozuk[data-id="8"]');
    const istek = await onizlemeIstegi(sayfa, '.onizleme[data-id="0"]');
    assert.deepEqual([istek.id, istek.m, istek.b], ['0', 'Pijamalı hasta yağız şoföre çabucak güvendi', '40']);
    assert.ok(istek.genislik > 100, `preview ${istek.genislik} pixels wide`);
    // The broken face still says which it is.
    assert.equal(await sayfa.$eval('.onizleme.bozuk[data-id="8"]', (e) => [e.textContent, e.dataset.ipucu].join('|')), 'Glifora Kesik Bold|önizleme yok');
    // Only faces on screen are fetched; the tombstone (id 9) never.
    assert.ok(!s.sunucu.sayac.onizlemeIdleri.includes(9));
  }));

  test('until the index comes the page says it is loading, with no counts that read as an empty library', () => ile(kucukKutuphane({ dizin: { dil: 'en' } }), { taklit: { dizinBekler: true } }, async (s, sayfa) => {
    await sayfa.waitForFunction(() => window.taklit.kapilar.dizin);
    assert.equal(await sayfa.isVisible('#bos'), true);
    assert.match(await sayfa.textContent('#bos'), /yükleniyor|Loading/);
    assert.deepEqual(await sayfa.$$eval('.gez-sayi', (e) => e.map((x) => x.textContent)), []);
    assert.equal(await sayfa.isVisible('#acik-sayisi'), false);
    await sayfa.evaluate(() => window.taklit.kapilar.dizin());
    await sayfa.waitForFunction(() => window.glifora.hazir);
    assert.equal(await sayfa.isVisible('#bos'), false);
    assert.equal(await sayfa.textContent('#acik-sayisi'), '0 active');
    assert.equal(await sayfa.textContent('.gez-oge .gez-sayi'), '7');
  }));

  test('named instances of one variable file are previewed as themselves', () => ile(degiskenKutuphane(), {}, async (s, sayfa) => {
    await aileSatiri(sayfa, 'Glifora Degisken').locator('.aile-ad').click();
    await sayfa.waitForSelector('.satir.yuz .onizleme.hazir[data-id="0"]');
    await sayfa.waitForSelector('.satir.yuz .onizleme.hazir[data-id="1"]');
    await sayfa.waitForSelector('.satir.aile .onizleme.hazir[data-id="2"]');
    // The weight axis widens the stem of "I" to the right: Bold's ink ends
    // 7 pixels further out at 72 pixels than Light's.
    const hafif = await murekkepGenisligi(sayfa, '.satir.yuz .onizleme[data-id="0"]');
    const kalin = await murekkepGenisligi(sayfa, '.satir.yuz .onizleme[data-id="1"]');
    assert.ok(hafif > 0 && kalin - hafif >= 4, `Light ${hafif} px, Bold ${kalin} px`);
  }));

  test('preview text and size follow the user and are kept in the settings', () => ile(kucukKutuphane({ ayar: { arayuz: { onizleme: 'Ağaç', boyut: '24' } } }), {}, async (s, sayfa) => {
    assert.equal(await sayfa.inputValue('#onizleme'), 'Ağaç');
    const istek = async () => {
      const { m, b } = await onizlemeIstegi(sayfa, '.onizleme[data-id="0"]');
      const yukseklik = await sayfa.$eval('.onizleme[data-id="0"] img', (e) => e.style.height);
      return [m, b, yukseklik];
    };
    await sayfa.waitForSelector('.onizleme.hazir[data-id="0"]');
    assert.deepEqual(await istek(), ['Ağaç', '24', '32px']);
    await sayfa.fill('#onizleme', 'Şimşek');
    await sayfa.$eval('#boyut', (e) => { e.value = '72'; e.dispatchEvent(new Event('input')); });
    // The old picture stays, scaled to the new size, until the new one is drawn.
    assert.equal(await sayfa.$eval('.onizleme[data-id="0"]', (e) => e.classList.contains('hazir')), true);
    assert.equal(await sayfa.$eval('.onizleme[data-id="0"] img', (e) => e.style.height), '94px');
    await sayfa.waitForFunction(() => document.querySelector('.onizleme[data-id="0"] img').src.includes('b=72'));
    assert.deepEqual(await istek(), ['Şimşek', '72', '94px']);
    await sayfa.waitForFunction(() => window.taklit.ayar().arayuz.boyut === '72');
    assert.deepEqual((await s.sayfa.evaluate(() => window.taklit.ayar())).arayuz, { onizleme: 'Şimşek', boyut: '72' });
  }));

  test('a face whose file changed in place is drawn anew; the others keep their pictures', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    const adres = (id) => sayfa.$eval(`.onizleme[data-id="${id}"] img`, (e) => e.src);
    // The index as a scan gives it: each row ends with its file's size and modification time.
    const yenile = async (zaman0) => {
      const d = await sayfa.evaluate(() => window.taklit.dizin());
      d.fontlar = d.fontlar.map((r) => [...r.slice(0, 10), 2048, r[0] === 0 ? zaman0 : 1765432109.25]);
      await s.olay('yenile', d);
    };
    await yenile(1765432109.25);
    await sayfa.waitForFunction(() => document.querySelector('.onizleme.hazir[data-id="0"] img').src.includes('&d=2048-1765432109.25'));
    await sayfa.waitForFunction(() => document.querySelector('.onizleme.hazir[data-id="5"] img').src.includes('&d=2048-1765432109.25'));
    const diger = await adres(5);
    const once = s.sunucu.sayac.onizlemeIdleri.length;

    // Face 0's file was rewritten: same size, a later time.
    await yenile(1765432200.5);
    await sayfa.waitForFunction(() => document.querySelector('.onizleme.hazir[data-id="0"] img').src.includes('&d=2048-1765432200.5'));
    assert.equal(await adres(5), diger);
    assert.deepEqual(s.sunucu.sayac.onizlemeIdleri.slice(once), [0]);
  }));

  // The corpus's deepest tails and tallest accents, when scripts/test-fonts
  // has installed it.
  const korpus = process.env.GLIFORA_FONT_CORPUS
    || path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'glifora', 'font-corpus');
  const derinler = [
    ['google/gloria-hallelujah/GloriaHallelujah_400Regular.ttf', 'Gloria Hallelujah'],
    ['google/pacifico/Pacifico_400Regular.ttf', 'Pacifico'],
    ['google/la-belle-aurore/LaBelleAurore_400Regular.ttf', 'La Belle Aurore'],
  ].map(([d, aile]) => [path.join(korpus, d), aile]).filter(([d]) => fs.existsSync(d));
  for (const boyut of ['12', '40', '120']) {
    test(`at size ${boyut} no row cuts a letter of its preview, and the rows of each kind share one baseline`, () => ile(tasanKutuphane(derinler), {}, async (s, sayfa) => {
      // Tall enough for every row at once.
      await sayfa.setViewportSize({ width: 1220, height: 3600 });
      await sayfa.$eval('#boyut', (e, b) => { e.value = b; e.dispatchEvent(new Event('input')); }, boyut);
      await sayfa.click('#hepsini-ac');
      const yuzSayisi = 3 + derinler.length;
      await sayfa.waitForFunction(([b, n]) => [...document.querySelectorAll('.satir .onizleme.hazir img')]
        .filter((e) => e.src.includes(`b=${b}&`)).length === 2 * n, [boyut, yuzSayisi]);
      // Each drawn picture's inked rows, placed on the page, against the
      // row that clips it; and where its line box's middle stands in the row.
      const satirlar = await sayfa.evaluate(() => [...document.querySelectorAll('.satir:not([hidden])')].map((satir) => {
        const resim = satir.querySelector('.onizleme.hazir img');
        const tuval = document.createElement('canvas');
        tuval.width = resim.naturalWidth;
        tuval.height = resim.naturalHeight;
        const g = tuval.getContext('2d');
        g.drawImage(resim, 0, 0);
        const { data } = g.getImageData(0, 0, tuval.width, tuval.height);
        let ust = -1, alt = -1;
        for (let y = 0; y < tuval.height; y++) {
          for (let x = 0; x < tuval.width; x++) {
            if (data[(y * tuval.width + x) * 4 + 3]) { if (ust < 0) ust = y; alt = y; break; }
          }
        }
        const r = resim.getBoundingClientRect(), k = satir.getBoundingClientRect();
        const olcek = r.height / tuval.height;
        return {
          ad: `${satir.classList.contains('aile') ? 'family' : 'style'} ${satir.querySelector('.aile-ad, .yuz-ps').textContent}`,
          tur: satir.classList.contains('aile') ? 'aile' : 'yuz',
          tasanUst: k.top - (r.top + ust * olcek),
          tasanAlt: r.top + (alt + 1) * olcek - k.bottom,
          orta: Math.round(r.top + r.height / 2 - k.top),
        };
      }));
      assert.equal(satirlar.length, 2 * yuzSayisi);
      const kesilen = satirlar.filter((r) => r.tasanUst > 0.5 || r.tasanAlt > 0.5)
        .map((r) => `${r.ad}: ${r.tasanUst.toFixed(1)} px above, ${r.tasanAlt.toFixed(1)} px below the row`);
      assert.deepEqual(kesilen, []);
      for (const tur of ['aile', 'yuz']) {
        assert.equal(new Set(satirlar.filter((r) => r.tur === tur).map((r) => r.orta)).size, 1, JSON.stringify(satirlar));
      }
    }));
  }

  test('dragging the size slider asks for each row\'s picture once the input settles', () => ile(kucukKutuphane({ ayar: { arayuz: { boyut: '12' } } }), {}, async (s, sayfa) => {
    const yerlesti = () => sayfa.waitForFunction(() => !document.querySelector('.satir:not([hidden]) .onizleme.bekliyor'));
    await sayfa.waitForSelector('.onizleme.hazir[data-id="0"]');
    await yerlesti();
    const satirlar = await sayfa.$$eval('.satir:not([hidden]) .onizleme', (e) => e.length);
    const once = { ...s.sunucu.sayac };
    // A drag from 12 to 120 at sixty steps a second.
    await sayfa.evaluate(async () => {
      const surgu = document.getElementById('boyut');
      for (let b = 12; b <= 120; b++) {
        surgu.value = String(b);
        surgu.dispatchEvent(new Event('input'));
        await new Promise((coz) => setTimeout(coz, 16));
      }
    });
    await sayfa.waitForFunction(() => document.querySelector('.onizleme[data-id="0"] img').src.includes('b=120'));
    await yerlesti();
    const istek = s.sunucu.sayac.onizleme - once.onizleme, cizilen = s.sunucu.sayac.cizilen - once.cizilen;
    console.log(`slider 12 to 120: ${istek} preview requests, ${cizilen} pictures drawn, ${satirlar} rows`);
    // Once per row; a loaded machine may stretch a step past the settling time.
    assert.ok(istek <= 3 * satirlar, `${istek} requests for ${satirlar} rows`);
    assert.ok(cizilen <= istek);
  }));
});

describe('expanding', () => {
  test('"show every style" keeps the family at the top of the view where it was', () => ile(kucukKutuphane({ ayar: { arayuz: { boyut: '120' } } }), {}, async (s, sayfa) => {
    const ustteki = () => sayfa.evaluate(() => new Promise((coz) => requestAnimationFrame(() => {
      const r = document.getElementById('liste').getBoundingClientRect();
      const satir = document.elementFromPoint(r.left + 40, r.top + 4).closest('.satir.aile');
      coz(satir ? satir.querySelector('.aile-ad').textContent : null);
    })));
    // The fourth family's header at the top.
    await sayfa.evaluate(() => { document.getElementById('liste').scrollTop = 3 * document.querySelector('.satir.aile').offsetHeight; });
    const once = await ustteki();
    assert.equal(once, 'Glifora Simge');
    await sayfa.click('#hepsini-ac');
    assert.equal(await ustteki(), once);
    await sayfa.click('#hepsini-ac');
    assert.equal(await ustteki(), once);
  }));
});

describe('filters', () => {
  const durumlar = [
    ['search folds case, accents and dotless i', async (p) => p.fill('#ara', 'YAZI'), ['Glifora Yazı']],
    ['search matches PostScript names', async (p) => p.fill('#ara', 'turkcesiz-reg'), ['Glifora Türkçesiz']],
    ['search with two words needs both', async (p) => p.fill('#ara', 'glifora italic'), ['Glifora Serif', 'Glifora Tam', 'Glifora Yazı']],
    ['style class', async (p) => p.click('#turler [data-tur="mono"]'), ['Glifora Kod']],
    ['two style classes', async (p) => { await p.click('#turler [data-tur="serif"]'); await p.click('#turler [data-tur="yazi"]'); }, ['Glifora Serif', 'Glifora Yazı']],
    ['Turkish coverage', async (p) => p.selectOption('#tr-suzgec', 'yok'), ['Glifora Simge', 'Glifora Türkçesiz']],
    ['partial Turkish', async (p) => p.selectOption('#tr-suzgec', 'kısmi'), ['Glifora Yazı']],
    ['active only', async (p) => p.check('#yalniz-acik'), ['Glifora Kod', 'Glifora Tam']],
    ['active fonts view', async (p) => gezinti(p, 'Açık fontlar').click(), ['Glifora Kod', 'Glifora Tam']],
    ['starred', async (p) => gezinti(p, 'Yıldızlılar').click(), ['Glifora Serif', 'Glifora Yazı']],
    ['recently activated, newest first', async (p) => gezinti(p, 'Son açılanlar').click(), ['Glifora Tam', 'Glifora Kod']],
    ['collection, in the user\'s order', async (p) => gezinti(p, 'Dergi').click(), ['Glifora Yazı', 'Glifora Kod']],
    ['library folder', async (p) => gezinti(p, 'Kod').click(), ['Glifora Kesik', 'Glifora Kod', 'Glifora Simge', 'Glifora Türkçesiz']],
    ['subfolder', async (p) => {
      await p.click('.gez-oge:has(.gez-metin:text-is("Ana")) .gez-ac-kapa');
      await gezinti(p, 'El').click();
    }, ['Glifora Yazı']],
    ['folder and search together', async (p) => { await gezinti(p, 'Ana').click(); await p.fill('#ara', 'serif'); }, ['Glifora Serif']],
    ['nothing matches', async (p) => p.fill('#ara', 'yokböylebirfont'), []],
  ];
  const kutuphane = () => kucukKutuphane({
    ayar: {
      yildiz: ['Glifora Yazı', 'Glifora Serif', 'Kütüphanede olmayan'],
      son: ['Glifora Tam', 'Glifora Kod'],
      koleksiyonlar: [{ ad: 'Dergi', renk: '#e76f51', aileler: ['Glifora Yazı', 'Yok Olan', 'Glifora Kod'] }],
    },
    dizin: { etkin: [0, 5] },
  });
  for (const [ad, eylem, beklenen] of durumlar) {
    test(ad, () => ile(kutuphane(), {}, async (s, sayfa) => {
      await eylem(sayfa);
      await sayfa.waitForFunction((n) => document.querySelectorAll('.satir.aile:not([hidden])').length === n, beklenen.length);
      assert.deepEqual(await aileler(sayfa), beklenen);
      assert.equal(await sayfa.isVisible('#bos'), beklenen.length === 0);
    }));
  }

  test('clearing the filters brings everything back', () => ile(kutuphane(), {}, async (s, sayfa) => {
    await sayfa.fill('#ara', 'yokböylebirfont');
    await sayfa.click('#bos button');
    await sayfa.waitForFunction(() => document.querySelectorAll('.satir.aile:not([hidden])').length === 7);
    assert.equal(await sayfa.inputValue('#ara'), '');
  }));
});

describe('families whose faces got different style classes', () => {
  // Merri: two serif faces and a Light one read as sans; Nota: a serif
  // Regular among two sans faces; Tek: one sans face.
  const rozet = (sayfa, ad) => aileSatiri(sayfa, ad).locator('.rozet.tur').textContent();
  const durumlar = [
    ['no filter', null, ['Merri', 'Nota', 'Tek']],
    ['serif', 'serif', ['Merri']],
    ['sans', 'sans', ['Nota', 'Tek']],
  ];
  for (const [ad, tur, beklenen] of durumlar) {
    test(`class filter "${ad}" takes whole families`, () => ile(karisikKutuphane({ dizin: { etkin: [0] } }), {}, async (s, sayfa) => {
      if (tur) await sayfa.click(`#turler [data-tur="${tur}"]`);
      await sayfa.waitForFunction((n) => document.querySelectorAll('.satir.aile:not([hidden])').length === n, beklenen.length);
      assert.deepEqual(await aileler(sayfa), beklenen);
      // Every face stays with its family, whatever its own class.
      for (const a of beklenen) assert.equal(await aileSatiri(sayfa, a).locator('.aile-meta').textContent(), a === 'Tek' ? '1 stil' : '3 stil');
      if (beklenen.includes('Merri')) {
        assert.equal(await rozet(sayfa, 'Merri'), 'Serif');
        // One face of three active: the family switch is neither on nor off.
        assert.equal(await aileSatiri(sayfa, 'Merri').locator('.anahtar').getAttribute('aria-checked'), 'mixed');
      }
      if (beklenen.includes('Nota')) assert.equal(await rozet(sayfa, 'Nota'), 'Sans');
    }));
  }
});

describe('activation', () => {
  test('a face switch activates and deactivates that face', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await aileSatiri(sayfa, 'Glifora Tam').locator('.aile-ad').click();
    const sw = yuzSatiri(sayfa, 'Italic', 'GliforaTam-Italic').locator('.anahtar');
    await sw.click();
    await sayfa.waitForFunction(() => window.taklit.etkin().includes(1));
    assert.deepEqual(await sonIstek(s, 'ac'), { yol: 'ac', idler: [1] });
    assert.equal(await sw.getAttribute('aria-checked'), 'true');
    assert.equal(await aileSatiri(sayfa, 'Glifora Tam').locator('.anahtar').getAttribute('aria-checked'), 'mixed');
    assert.equal(await sayfa.textContent('#acik-sayisi'), '1 açık');
    await sw.click();
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 0);
    assert.deepEqual(await sonIstek(s, 'kapat'), { yol: 'kapat', idler: [1] });
    assert.equal(await sw.getAttribute('aria-checked'), 'false');
    assert.equal(await sayfa.textContent('#acik-sayisi'), '0 açık');
  }));

  test('a family switch activates the rest of the family, then deactivates all of it', () => ile(kucukKutuphane({ dizin: { etkin: [1] } }), {}, async (s, sayfa) => {
    const sw = aileSatiri(sayfa, 'Glifora Tam').locator('.anahtar');
    assert.equal(await sw.getAttribute('aria-checked'), 'mixed');
    await sw.click();
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 2);
    assert.deepEqual(await sonIstek(s, 'ac'), { yol: 'ac', idler: [0] });
    assert.equal(await sw.getAttribute('aria-checked'), 'true');
    await sw.click();
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 0);
    assert.deepEqual((await sonIstek(s, 'kapat')).idler.sort(), [0, 1]);
    assert.equal(await sw.getAttribute('aria-checked'), 'false');
  }));

  test('clashes, failures and running office programs are shown as they are', () => ile(kucukKutuphane(), {
    taklit: { cakisanPs: ['GliforaTam-Italic'], eksikPs: ['GliforaTam-Regular'], office: ['LibreOffice'] },
  }, async (s, sayfa) => {
    await aileSatiri(sayfa, 'Glifora Tam').locator('.anahtar').click();
    await sayfa.waitForSelector('.bildirim.uyari');
    const metin = (await bildirimler(sayfa)).join('\n');
    assert.match(metin, /Açılamayan fontlar/);
    assert.match(metin, /GliforaTam-Italic/);
    assert.match(metin, /GliforaTam-Regular/);
    assert.doesNotMatch(metin, /LibreOffice/, 'nothing activated, so no office notice');
    assert.equal(await aileSatiri(sayfa, 'Glifora Tam').locator('.anahtar').getAttribute('aria-checked'), 'false');
    await aileSatiri(sayfa, 'Glifora Kod').locator('.anahtar').click();
    await sayfa.waitForFunction(() => [...document.querySelectorAll('.bildirim')].some((b) => b.innerText.includes('LibreOffice')));
  }));

  // Three faces active: Glifora Tam Regular (0), Glifora Kod (5), Glifora Türkçesiz (6).
  const kapatmaDurumlari = [
    ['the whole active view, sent with no list', async () => {}, '3 stili kapat', { yol: 'kapat' }, []],
    ['a filtered active view turns off only what it shows', async (p) => p.fill('#ara', 'kod'), '1 stili kapat', { yol: 'kapat', idler: [5] }, [0, 6]],
  ];
  for (const [ad, suz, etiket, istek, kalan] of kapatmaDurumlari) {
    test(`"deactivate all": ${ad}, then undo brings back exactly that set`, () => ile(kucukKutuphane({ dizin: { etkin: [0, 5, 6] } }), {}, async (s, sayfa) => {
      assert.ok(await sayfa.isHidden('#hepsini-kapat'), 'only in the active view');
      await gezinti(sayfa, 'Açık fontlar').click();
      await suz(sayfa);
      await sayfa.waitForFunction((e) => document.querySelector('#hepsini-kapat').textContent === e, etiket);
      await sayfa.click('#hepsini-kapat');
      await sayfa.waitForFunction((n) => window.taklit.etkin().length === n, kalan.length);
      assert.deepEqual(await sonIstek(s, 'kapat'), istek);
      assert.deepEqual((await sayfa.evaluate(() => window.taklit.etkin())).sort(), kalan);
      const geriAl = sayfa.locator('.bildirim .bildirim-eylem', { hasText: 'Geri al' });
      assert.match(await sayfa.locator('.bildirim:has(.bildirim-eylem)').innerText(), new RegExp(`${3 - kalan.length} stil kapandı`));
      await geriAl.click();
      await sayfa.waitForFunction(() => window.taklit.etkin().length === 3);
      assert.deepEqual((await sonIstek(s, 'ac')).idler.sort(), [0, 5, 6].filter((id) => !kalan.includes(id)));
      assert.equal(await sayfa.locator('.bildirim .bildirim-eylem').count(), 0, 'the notice goes with its undo');
    }));
  }

  test('the menu\'s "Deactivate All Fonts" is counted, whatever the view, and Edit → Undo brings the set back', () => ile(kucukKutuphane({ dizin: { etkin: [0, 5, 6] } }), {}, async (s, sayfa) => {
    // A filter in the library view narrows nothing here: the program turned
    // every face off and says which.
    await sayfa.fill('#ara', 'kod');
    await sayfa.evaluate(() => window.taklit.etkinAyarla([]));
    await s.olay('hepsiniKapat', { kapanan: [0, 5, 6], etkin: [] });
    assert.equal(await sayfa.textContent('#acik-sayisi'), '0 açık');
    assert.match(await sayfa.locator('.bildirim:has(.bildirim-eylem)').innerText(), /3 stil kapandı/);
    // Undo from the menu while the search field has the focus is the text's.
    await sayfa.focus('#ara');
    await s.olay('geriAl', 1);
    assert.equal(await sonIstek(s, 'ac'), undefined);
    await sayfa.focus('#liste');
    await s.olay('geriAl', 1);
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 3);
    assert.deepEqual((await sonIstek(s, 'ac')).idler.sort(), [0, 5, 6]);
    assert.equal(await sayfa.locator('.bildirim .bildirim-eylem').count(), 0, 'the notice goes with its undo');
    // Nothing went: nothing to say.
    await s.olay('hepsiniKapat', { kapanan: [], etkin: [0, 5, 6] });
    assert.equal(await sayfa.locator('.bildirim .bildirim-eylem').count(), 0);
  }));

  test('an empty active view says that nothing is active', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await gezinti(sayfa, 'Açık fontlar').click();
    await sayfa.waitForSelector('#bos:not([hidden])');
    assert.equal(await sayfa.textContent('#bos h2'), 'Açık font yok');
    assert.ok(await sayfa.isHidden('#hepsini-kapat'));
    // With a filter, an empty view is a filter that matches nothing.
    await sayfa.fill('#ara', 'yokböylebirfont');
    await sayfa.waitForFunction(() => document.querySelector('#bos h2').textContent === 'Eşleşen font yok');
  }));

  test('activating updates the recent list', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await aileSatiri(sayfa, 'Glifora Serif').locator('.anahtar').click();
    await sayfa.waitForFunction(() => window.taklit.etkin().includes(2));
    await gezinti(sayfa, 'Son açılanlar').click();
    assert.deepEqual(await aileler(sayfa), ['Glifora Serif']);
  }));
});

describe('keyboard', () => {
  test('arrows move through the list, Space switches, the side arrows open and close a family', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    const imlec = () => sayfa.$eval('.satir.imlec', (e) => (e.querySelector('.aile-ad') || e.querySelector('.yuz-ps')).textContent);
    await sayfa.focus('#liste');
    await sayfa.keyboard.press('ArrowDown');
    assert.equal(await imlec(), 'Glifora Kesik');
    for (let i = 0; i < 4; i++) await sayfa.keyboard.press('ArrowDown');
    assert.equal(await imlec(), 'Glifora Tam');
    await sayfa.keyboard.press('Space');
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 2);
    await sayfa.keyboard.press('ArrowRight');
    await sayfa.keyboard.press('ArrowDown');
    await sayfa.keyboard.press('ArrowDown');
    assert.equal(await imlec(), 'GliforaTam-Italic');
    await sayfa.keyboard.press('Space');
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 1);
    assert.deepEqual(await sonIstek(s, 'kapat'), { yol: 'kapat', idler: [1] });
    await sayfa.keyboard.press('ArrowLeft');
    assert.equal(await imlec(), 'Glifora Tam');
    assert.equal(await sayfa.locator('.satir.yuz:not([hidden])').count(), 0);
    await sayfa.keyboard.press('End');
    assert.equal(await imlec(), 'Glifora Yazı');
  }));
});

describe('stars and collections', () => {
  test('a star is kept in the settings and shows in the starred view', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await aileSatiri(sayfa, 'Glifora Kod').hover();
    await aileSatiri(sayfa, 'Glifora Kod').locator('.yildiz').click();
    await sayfa.waitForFunction(() => window.taklit.ayar().yildiz.length === 1);
    assert.deepEqual(await sonIstek(s, 'ayarYaz'), { yol: 'ayarYaz', ayar: { yildiz: ['Glifora Kod'] }, onceki: { yildiz: [] } });
    assert.equal(await gezinti(sayfa, 'Yıldızlılar').locator('.gez-sayi').textContent(), '1');
    await aileSatiri(sayfa, 'Glifora Kod').locator('.yildiz').click();
    await sayfa.waitForFunction(() => window.taklit.ayar().yildiz.length === 0);
  }));

  test('create, fill, rename, recolour, empty and delete a collection', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    const koleksiyonlar = () => sayfa.evaluate(() => window.taklit.ayar().koleksiyonlar);
    // Create from the sidebar.
    await sayfa.click('#koleksiyon-ekle');
    await sayfa.fill('dialog input[type=text]', 'Dergi');
    await sayfa.click('dialog .renk-secim:nth-child(5)');
    await sayfa.click('dialog .dugme.birincil');
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar.length === 1);
    assert.deepEqual(await koleksiyonlar(), [{ ad: 'Dergi', renk: '#e76f51', aileler: [] }]);
    // A second one with the same name gets a number.
    await sayfa.click('#koleksiyon-ekle');
    await sayfa.fill('dialog input[type=text]', 'Dergi');
    await sayfa.keyboard.press('Enter');
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar.length === 2);
    assert.equal((await koleksiyonlar())[1].ad, 'Dergi 2');
    // Add two families through their menus.
    for (const ad of ['Glifora Yazı', 'Glifora Kod']) {
      await aileSatiri(sayfa, ad).hover();
      await aileSatiri(sayfa, ad).locator('.daha').click();
      await sayfa.click('.menu .menu-oge:has(.menu-metin:text-is("Dergi"))');
    }
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar[0].aileler.length === 2);
    assert.deepEqual((await koleksiyonlar())[0].aileler, ['Glifora Yazı', 'Glifora Kod']);
    await gezinti(sayfa, 'Dergi').click();
    assert.deepEqual(await aileler(sayfa), ['Glifora Yazı', 'Glifora Kod']);
    assert.equal(await sayfa.textContent('#baslik'), 'Dergi');
    // Rename and recolour through the sidebar menu.
    await sayfa.click('.gez-oge:has(.gez-metin:text-is("Dergi")) .gez-menu');
    await sayfa.click('.menu .menu-oge:has-text("Yeniden adlandır")');
    await sayfa.fill('dialog input[type=text]', 'Afiş');
    await sayfa.click('dialog .dugme.birincil');
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar[0].ad === 'Afiş');
    assert.equal(await sayfa.textContent('#baslik'), 'Afiş', 'the renamed collection stays selected');
    await sayfa.click('.gez-oge:has(.gez-metin:text-is("Afiş")) .gez-menu');
    // Colours are offered as swatches with names, not as codes.
    assert.ok(!(await sayfa.locator('.menu').innerText()).includes('#'));
    assert.equal(await sayfa.locator('.menu .menu-oge:has(.menu-metin:text-is("Mavi")) .nokta').getAttribute('style'), 'background:#4c8bf5');
    await sayfa.click('.menu .menu-oge:has(.menu-metin:text-is("Mavi"))');
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar[0].renk === '#4c8bf5');
    // Remove a family from inside the collection.
    await aileSatiri(sayfa, 'Glifora Yazı').hover();
    await aileSatiri(sayfa, 'Glifora Yazı').locator('.daha').click();
    await sayfa.click('.menu .menu-oge:has-text("Bu koleksiyondan çıkar")');
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar[0].aileler.length === 1);
    assert.deepEqual(await aileler(sayfa), ['Glifora Kod']);
    // Delete it: the view falls back to the whole library.
    await sayfa.click('.gez-oge:has(.gez-metin:text-is("Afiş")) .gez-menu');
    await sayfa.click('.menu .menu-oge.tehlike');
    await sayfa.click('dialog .dugme.birincil');
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar.length === 1);
    assert.deepEqual(await koleksiyonlar(), [{ ad: 'Dergi 2', renk: '#4c8bf5', aileler: [] }]);
    assert.equal(await sayfa.textContent('#baslik'), 'Tüm fontlar');
  }));
});

describe('folders', () => {
  test('cancelled panel changes nothing; an added folder brings its fonts and the nesting warning', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.click('#klasor-ekle');
    await sayfa.waitForFunction(() => window.taklit.istekler.some((m) => m.yol === 'klasorEkle'));
    assert.equal((await aileler(sayfa)).length, 7);
    await sayfa.evaluate(() => {
      window.taklit.kapilar.klasor = {
        yol: '/yazi/Yeni',
        uyari: 'İç zaten eklenmiş Ana klasörüyle iç içe; eklenmedi.\nDış zaten eklenmiş Kod klasörüyle iç içe; eklenmedi.',
        fontlar: [[0, '/yazi/Yeni', '', 'Glifora Yeni', 'Regular', 'GliforaYeni-Regular', 'tam', '', 'serif', 0]],
      };
    });
    await sayfa.click('#klasor-ekle');
    await gezinti(sayfa, 'Yeni').waitFor();
    assert.ok((await aileler(sayfa)).includes('Glifora Yeni'));
    const uyari = await sayfa.locator('.bildirim.uyari').innerText();
    assert.match(uyari, /Eklenmedi/);
    assert.match(uyari, /İç zaten eklenmiş Ana klasörüyle iç içe; eklenmedi\.\nDış zaten/);
  }));

  test('removing a folder asks first, then the index after the rescan replaces its faces', () => ile(kucukKutuphane({ dizin: { etkin: [5] } }), {}, async (s, sayfa) => {
    await gezinti(sayfa, 'Kod').click();
    await sayfa.click('.gez-oge:has(.gez-metin:text-is("Kod")) .gez-menu');
    await sayfa.click('.menu .menu-oge.tehlike');
    await sayfa.click('dialog .dugme:not(.birincil)');
    assert.equal(await sonIstek(s, 'klasorKaldir'), undefined, 'cancelled: nothing sent');
    await sayfa.click('.gez-oge:has(.gez-metin:text-is("Kod")) .gez-menu');
    await sayfa.click('.menu .menu-oge.tehlike');
    await sayfa.click('dialog .dugme.birincil');
    await sayfa.waitForFunction(() => !document.querySelector('.gez-metin') || ![...document.querySelectorAll('.gez-metin')].some((e) => e.textContent === 'Kod'));
    assert.deepEqual(await sonIstek(s, 'klasorKaldir'), { yol: 'klasorKaldir', klasor: '/yazi/Kod' });
    assert.equal(await sayfa.textContent('#baslik'), 'Tüm fontlar');
    assert.deepEqual(await aileler(sayfa), ['Glifora Serif', 'Glifora Tam', 'Glifora Yazı']);
    assert.equal(await sayfa.textContent('#acik-sayisi'), '0 açık');
  }));

  test('unreachable folders are marked; unreadable files are counted and listed', () => ile(kucukKutuphane({ dizin: { ulasilamayan: ['/yazi/Kod'], okunamayan: 2 } }), {
    taklit: { okunamayan: ['/yazi/Kod/bozuk.ttf', '/yazi/Ana/yarım.otf'] },
  }, async (s, sayfa) => {
    assert.ok(await sayfa.isVisible('.gez-oge.ulasilamaz:has(.gez-metin:text-is("Kod")) .gez-uyari'));
    assert.ok(await sayfa.isHidden('.gez-oge:has(.gez-metin:text-is("Ana")) .gez-uyari'));
    // Folders count families, each once; every count says what it counts.
    assert.equal(await gezinti(sayfa, 'Ana').locator('.gez-sayi').textContent(), '3');
    const sayilar = [['Tüm fontlar', '7 aile'], ['Açık fontlar', '0 stil'], ['Ana', '3 aile']];
    for (const [yer, baslik] of sayilar) assert.equal(await gezinti(sayfa, yer).locator('.gez-sayi').getAttribute('data-ipucu'), baslik, yer);
    assert.equal(await gezinti(sayfa, 'Kod').locator('.gez-sayi').textContent(), '4');
    assert.equal(await sayfa.textContent('#okunamayan'), '2 dosya okunamadı');
    await sayfa.click('#okunamayan');
    assert.equal(await sayfa.textContent('dialog .yol-listesi'), '/yazi/Kod/bozuk.ttf\n/yazi/Ana/yarım.otf');
  }));

  test('rescan shows the scan progress and takes the new index', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.click('.gez-baslik button[aria-label="Yeniden tara"]');
    await sayfa.waitForFunction(() => window.taklit.istekler.some((m) => m.yol === 'tara'));
    await sayfa.waitForSelector('#ilerleme-tarama', { state: 'hidden' });
    assert.deepEqual(await sonIstek(s, 'tara'), { yol: 'tara' });
    await sayfa.waitForSelector('.bildirim[data-grup="tarama"]');
    assert.match((await bildirimler(sayfa)).join('\n'), /Tarama bitti\nDeğişen bir şey yok\./);

    // The menu's rescan goes the same way and says what changed: a face
    // gone (a tombstone now), one new, a file that could not be read.
    await sayfa.evaluate(() => {
      const api = window.webkit.messageHandlers.api;
      const asil = api.postMessage.bind(api);
      api.postMessage = async (m) => {
        if (m.yol !== 'tara') return asil(m);
        const d = JSON.parse(await asil(m));
        d.fontlar[0][9] = 1;
        d.fontlar.push([d.fontlar.length, ...d.fontlar[1].slice(1, 5), 'GliforaYeni-Regular', ...d.fontlar[1].slice(6)]);
        d.okunamayan = 1;
        return JSON.stringify(d);
      };
    });
    await s.olay('yenidenTara', 1);
    await sayfa.waitForFunction(() => /1 stil eklendi/.test(document.querySelector('.bildirim[data-grup="tarama"]').innerText));
    const metin = await sayfa.locator('.bildirim[data-grup="tarama"]').last().innerText();
    assert.match(metin, /1 stil eklendi\n1 stil kaldırıldı\n1 dosya okunamadı/);
  }));
});

describe('events', () => {
  test('"tarama" progress never goes back within a scan, and "yenile" ends it', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await s.olay('tarama', { bitti: 50, toplam: 120 });
    assert.equal(await sayfa.textContent('#ilerleme-tarama .ilerleme-sayi'), '50 / 120 dosya');
    await s.olay('tarama', { bitti: 120, toplam: 120 });
    await s.olay('tarama', { bitti: 100, toplam: 120 });
    assert.equal(await sayfa.textContent('#ilerleme-tarama .ilerleme-sayi'), '120 / 120 dosya');
    assert.equal(await sayfa.$eval('#ilerleme-tarama .ilerleme-cubuk span', (e) => parseFloat(e.style.width)), 100);
    await sayfa.evaluate(() => {
      const d = window.taklit.dizin();
      d.fontlar.push([10, '/yazi/Ana', '', 'Glifora Sonradan', 'Regular', 'GliforaSonradan', 'tam', '', 'sans', 0]);
      window.taklit.yenile(d);
    });
    assert.ok(await sayfa.isHidden('#ilerleme-tarama'));
    assert.ok((await aileler(sayfa)).includes('Glifora Sonradan'));
  }));

  test('"agHazirlik" shows the embedding progress until it is done', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await s.olay('agHazirlik', { bitti: 3, toplam: 9 });
    assert.equal(await sayfa.textContent('#ilerleme-ag .ilerleme-sayi'), '3 / 9');
    await s.olay('agHazirlik', { bitti: 9, toplam: 9 });
    await sayfa.waitForSelector('#ilerleme-ag', { state: 'hidden' });
  }));

  test('"birak" highlights the window while a file is dragged over it', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    assert.ok(await sayfa.isHidden('#birak'));
    await sayfa.evaluate(() => window.olay('birak', true));
    assert.ok(await sayfa.isVisible('#birak'));
    await sayfa.evaluate(() => window.olay('birak', false));
    assert.ok(await sayfa.isHidden('#birak'));
  }));

  test('"uyari" shows each warning line', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await s.olay('uyari', 'a zaten eklenmiş b klasörüyle iç içe; eklenmedi.\n"c" zaten eklenmiş d klasörüyle iç içe; eklenmedi.');
    assert.deepEqual(await sayfa.$$eval('.bildirim.uyari .bildirim-satir', (e) => e.map((x) => x.textContent)),
      ['a zaten eklenmiş b klasörüyle iç içe; eklenmedi.', '"c" zaten eklenmiş d klasörüyle iç içe; eklenmedi.']);
  }));

  test('menu events open the settings, focus the search and start the document panel', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await s.olay('ara', 1);
    assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'ara');
    await s.olay('dosyaSec', 1);
    await sayfa.waitForFunction(() => window.taklit.istekler.some((m) => m.yol === 'dosyaSec'));
    await sayfa.click('#belgeden-ac');
    await sayfa.waitForFunction(() => window.taklit.istekler.filter((m) => m.yol === 'dosyaSec').length === 2);
    await s.olay('ayarlar', 1);
    await sayfa.waitForSelector('dialog.ayarlar[open]');
  }));

  test('"dosya" reports each document and takes the new active set', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.evaluate(() => window.taklit.etkinAyarla([0]));
    await s.olay('dosya', {
      sonuclar: [
        { dosya: 'afis.psd', bulunan: { 'GliforaTam-Regular': 0 }, sistemde: ['DejaVuSans'], eksik: ['Helvetica-Black'], acilan: 1, cakisan: [] },
        { dosya: 'bozuk.pdf', hata: 'Dosya okunamadı.' },
      ],
      etkin: [0],
      office: [],
    });
    const metin = (await bildirimler(sayfa)).join('\n');
    assert.match(metin, /afis\.psd/);
    assert.match(metin, /Helvetica-Black/);
    assert.match(metin, /bozuk\.pdf[\s\S]*Dosya okunamadı\./);
    assert.equal(await sayfa.textContent('#acik-sayisi'), '1 açık');
    // The index is read again for the recent list.
    await sayfa.waitForFunction(() => window.taklit.istekler.filter((m) => m.yol === 'dizin').length === 2);
  }));

  // Each case sends batches of "dosya" one after another and names the
  // document notices left on screen.
  const uyarili = (dosya) => ({ dosya, bulunan: {}, sistemde: [], eksik: ['Helvetica-Black'], acilan: 0, cakisan: [] });
  for (const [ad, partiler, kalan] of [
    ['a newer batch with warnings replaces the older', [[uyarili('bir.psd')], [uyarili('iki.ai')]], ['iki.ai']],
    ['one batch keeps a notice per document', [[uyarili('bir.psd'), uyarili('iki.ai')]], ['bir.psd', 'iki.ai']],
    ['a batch the desktop notification announced is reported in the window too', [[uyarili('bir.psd')], { tost: true, sonuclar: [uyarili('iki.ai')] }], ['iki.ai']],
  ]) {
    test(`"dosya": ${ad}`, () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
      for (const p of partiler) await s.olay('dosya', Array.isArray(p) ? { sonuclar: p, etkin: [], office: [] } : { etkin: [], office: [], ...p });
      const metin = await bildirimler(sayfa);
      assert.deepEqual(metin.map((m) => /: (\S+)/.exec(m)[1]), kalan);
    }));
  }

  test('a document notice with warnings stays until its close button dismisses it', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await s.olay('dosya', { sonuclar: [uyarili('bir.psd')], etkin: [], office: [] });
    const kapat = sayfa.locator('.bildirim .bildirim-kapat');
    assert.equal(await kapat.getAttribute('aria-label'), 'Kapat');
    await kapat.click();
    assert.deepEqual(await bildirimler(sayfa), []);
  }));

  test('an added folder without fonts says so; one with fonts does not', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.evaluate(() => { window.taklit.kapilar.klasor = { yol: '/yazi/Bos', fontlar: [] }; });
    await sayfa.click('#klasor-ekle');
    await gezinti(sayfa, 'Bos').waitFor();
    assert.match((await bildirimler(sayfa)).join('\n'), /Bu klasörde font bulunamadı\n\/yazi\/Bos/);
    await sayfa.click('.bildirim .bildirim-kapat');
    await sayfa.evaluate(() => {
      window.taklit.kapilar.klasor = { yol: '/yazi/Yeni', fontlar: [[0, '/yazi/Yeni', '', 'Glifora Yeni', 'Regular', 'GliforaYeni-Regular', 'tam', '', 'serif', 0]] };
    });
    await sayfa.click('#klasor-ekle');
    await gezinti(sayfa, 'Yeni').waitFor();
    assert.deepEqual(await bildirimler(sayfa), []);
  }));

  // The page's own tooltip: it reads the element's current text, goes when
  // a menu or a dialog opens, and no native (title) tooltip is left.
  const ipucu = (sayfa) => sayfa.evaluate(() => {
    const e = document.getElementById('ipucu');
    return e && !e.hidden ? e.textContent : null;
  });
  const ustuneGel = async (sayfa, secici) => {
    await sayfa.mouse.move(0, 0);
    await sayfa.hover(secici);
    await sayfa.waitForFunction(() => { const e = document.getElementById('ipucu'); return e && !e.hidden; });
  };
  const tamAile = '.satir.aile:has(.aile-ad:text-is("Glifora Tam"))';
  for (const [ad, secici, once, eylem, sonra] of [
    ['a star set under the pointer', `${tamAile} .yildiz`, 'Yıldızla',
      async (s, sayfa) => { await sayfa.click(`${tamAile} .yildiz`); await ustuneGel(sayfa, `${tamAile} .yildiz`); }, 'Yıldızı kaldır'],
    ['a family switched on while the pointer rests on its switch', `${tamAile} .anahtar`, 'Ailenin tüm stillerini aç',
      async (s, sayfa) => {
        await sayfa.evaluate(() => window.taklit.etkinAyarla([0, 1]));
        await s.olay('dosya', { sonuclar: [], etkin: [0, 1], office: [], tost: true });
      }, 'Ailenin tüm stillerini kapat'],
    ['a row\'s menu opened', `${tamAile} .daha`, 'Diğer işlemler',
      (s, sayfa) => sayfa.click(`${tamAile} .daha`), null],
    ['the settings dialog opened', '#ayarlar-ac', 'Ayarlar',
      (s, sayfa) => sayfa.click('#ayarlar-ac'), null],
  ]) {
    test(`tooltip: ${ad}`, () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
      assert.equal(await sayfa.locator('[title]').count(), 0, 'no element keeps a native tooltip');
      await ustuneGel(sayfa, secici);
      assert.equal(await ipucu(sayfa), once);
      await eylem(s, sayfa);
      if (sonra === null) await sayfa.waitForFunction(() => document.querySelector('dialog[open], .menu'));
      else await sayfa.waitForFunction((m) => document.getElementById('ipucu').textContent === m, sonra);
      assert.equal(await ipucu(sayfa), sonra);
      assert.equal(await sayfa.locator('[title]').count(), 0);
    }));
  }

  test('style chips: several can be chosen, each shows its box, and choosing moves nothing in the bar', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    const yerler = () => sayfa.$$eval('.araclar > *, #turler button', (e) => e.map((x) => { const b = x.getBoundingClientRect(); return [Math.round(b.left), Math.round(b.width)]; }));
    const once = await yerler();
    await sayfa.click('#turler [data-tur="serif"]');
    await sayfa.click('#turler [data-tur="mono"]');
    assert.deepEqual(await sayfa.$$eval('#turler button[aria-pressed="true"]', (e) => e.map((x) => x.dataset.tur)), ['serif', 'mono']);
    assert.deepEqual(await yerler(), once);
    assert.match(await sayfa.getAttribute('#turler', 'aria-label'), /istediğin kadarını/);
  }));

  test('at 900×640 the sidebar fits without a scrollbar', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.setViewportSize({ width: 900, height: 640 });
    const [yukseklik, gorunen] = await sayfa.$eval('#gezinti', (e) => [e.scrollHeight, e.clientHeight]);
    assert.ok(yukseklik <= gorunen, `sidebar content ${yukseklik} px in ${gorunen} px`);
    await sayfa.setViewportSize({ width: 1220, height: 800 });
  }));

  test('unknown events and malformed payloads are ignored', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await s.olay('yokBoyle', { a: 1 });
    await s.olay('tarama', 'metin');
    await s.olay('yenile', { fontlar: 'değil' });
    await s.olay('dosya', null);
    await s.olay('toString', 1);
    assert.equal((await aileler(sayfa)).length, 7);
  }));
});

describe('settings and language', () => {
  test('the index\'s language decides the interface', () => ile(kucukKutuphane({ dizin: { dil: 'en' } }), {}, async (s, sayfa) => {
    assert.equal(await sayfa.textContent('#baslik'), 'All fonts');
    assert.equal(await sayfa.textContent('#ozet'), '7 families · 9 styles');
    assert.equal(await sayfa.getAttribute('html', 'lang'), 'en');
    assert.equal(await sayfa.getAttribute('#onizleme', 'placeholder'), 'The quick brown fox jumps over the lazy dog');
  }));

  test('switching the language in the settings re-reads the index and switches the page', () => ile(kucukKutuphane(), { taklit: { sistemDili: 'tr' } }, async (s, sayfa) => {
    assert.equal(await sayfa.textContent('#baslik'), 'Tüm fontlar');
    await sayfa.click('#ayarlar-ac');
    await sayfa.selectOption('#ayar-dil', 'en');
    await sayfa.waitForFunction(() => document.querySelector('#baslik').textContent === 'All fonts');
    assert.deepEqual((await s.istekler()).filter((m) => m.yol === 'ayarYaz').at(-1), { yol: 'ayarYaz', ayar: { dil: 'en' } });
    assert.equal(await sayfa.textContent('dialog.ayarlar h2'), 'Settings');
    assert.equal(await sayfa.textContent('.gez-bolum .gez-baslik'), 'Library');
    // Back to the system's language.
    await sayfa.selectOption('#ayar-dil', '');
    await sayfa.waitForFunction(() => document.querySelector('#baslik').textContent === 'Tüm fontlar');
    assert.equal(await sayfa.textContent('dialog.ayarlar h2'), 'Ayarlar');
  }));

  test('the style follows the desktop, the setting overrides it, and previews are drawn in the style\'s text colour', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    const renk = async () => {
      await sayfa.waitForSelector('.satir.aile .onizleme.hazir[data-id="0"]');
      return sayfa.$eval('.onizleme[data-id="0"] img', (e) => new URL(e.src).searchParams.get('r'));
    };
    const zemin = () => sayfa.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.equal(await sayfa.getAttribute('html', 'data-gorunum'), 'acik');
    assert.equal(await zemin(), 'rgb(255, 255, 255)');
    assert.equal(await renk(), '1d2330');
    // The desktop turns dark: the page follows at once.
    await sayfa.emulateMedia({ colorScheme: 'dark' });
    await sayfa.waitForFunction(() => document.documentElement.dataset.gorunum === 'koyu');
    assert.equal(await zemin(), 'rgb(28, 30, 34)');
    await sayfa.waitForFunction(() => new URL(document.querySelector('.onizleme[data-id="0"] img').src).searchParams.get('r') === 'e4e6eb');
    // The setting wins over the desktop and is kept among the interface settings.
    await sayfa.click('#ayarlar-ac');
    await sayfa.selectOption('#ayar-gorunum', 'acik');
    await sayfa.waitForFunction(() => document.documentElement.dataset.gorunum === 'acik');
    await sayfa.waitForFunction(() => window.taklit.ayar().arayuz.gorunum === 'acik');
    assert.equal(await zemin(), 'rgb(255, 255, 255)');
    await sayfa.selectOption('#ayar-gorunum', '');
    await sayfa.waitForFunction(() => document.documentElement.dataset.gorunum === 'koyu');
  }));

  test('method, deactivate on quit and start at login are sent as changed', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.click('#ayarlar-ac');
    await sayfa.check('dialog input[name=yontem][value=kopya]');
    await sayfa.check('#ayar-cikis');
    await sayfa.check('#ayar-giris');
    await sayfa.waitForFunction(() => window.taklit.dizin().girisBaslat === true);
    const a = await sayfa.evaluate(() => window.taklit.ayar());
    assert.equal(a.yontem, 'kopya');
    assert.equal(a.cikistaKapat, true);
    const yazilan = (await s.istekler()).filter((m) => m.yol === 'ayarYaz').map((m) => m.ayar);
    assert.deepEqual(yazilan, [{ yontem: 'kopya' }, { cikistaKapat: true }, { girisBaslat: true }]);
  }));

  test('the default opener of each document group is shown and changed as the system answers', () => ile(kucukKutuphane(), { taklit: { aciciDegismez: ['ai'] } }, async (s, sayfa) => {
    await sayfa.click('#ayarlar-ac');
    await sayfa.waitForSelector('#acici-ps');
    assert.match(await sayfa.textContent('#acicilar'), /Photoshop · \.psd \.psb.*Şimdi açan: GIMP/);
    assert.equal(await sayfa.isChecked('#acici-ps'), false);
    await sayfa.click('#acici-ps');
    await sayfa.waitForFunction(() => document.querySelector('#acici-ps').checked && !document.querySelector('#acici-ps').disabled);
    assert.match(await sayfa.textContent('#acicilar'), /Şimdi açan: Glifora/);
    // A change the system did not take leaves the box as the system says.
    await sayfa.click('#acici-ai');
    await sayfa.waitForFunction(() => !document.querySelector('#acici-ai').disabled);
    assert.equal(await sayfa.isChecked('#acici-ai'), false);
    const yazilan = (await s.istekler()).filter((m) => m.yol === 'aciciYaz').map(({ tur, acik }) => ({ tur, acik }));
    assert.deepEqual(yazilan, [{ tur: 'ps', acik: true }, { tur: 'ai', acik: true }]);
  }));

  test('start at login is unavailable when the system has no login items', () => ile(kucukKutuphane({ dizin: { girisBaslat: null } }), {}, async (s, sayfa) => {
    await sayfa.click('#ayarlar-ac');
    assert.ok(await sayfa.isDisabled('#ayar-giris'));
  }));
});

describe('layout', () => {
  test('the filter row stays one row at the default size, in both languages', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    const ustler = () => sayfa.evaluate(() => ['#ara', '#yalniz-acik'].map((q) => Math.round(document.querySelector(q).closest('label').getBoundingClientRect().top)));
    const [ara, yalniz] = await ustler();
    assert.equal(yalniz, ara, '"Yalnız açık" beside the search');
    await sayfa.click('#ayarlar-ac');
    await sayfa.selectOption('#ayar-dil', 'en');
    await sayfa.waitForFunction(() => document.querySelector('#baslik').textContent === 'All fonts');
    const [ara2, yalniz2] = await ustler();
    assert.equal(yalniz2, ara2);
  }));

  test('the settings keep their OK button in place when the language changes', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.click('#ayarlar-ac');
    const tamam = () => sayfa.$eval('dialog.ayarlar .pencere-alt .dugme', (e) => { const r = e.getBoundingClientRect(); return [Math.round(r.left), Math.round(r.top)]; });
    const once = await tamam();
    await sayfa.selectOption('#ayar-dil', 'en');
    await sayfa.waitForFunction(() => document.querySelector('dialog.ayarlar h2').textContent === 'Settings');
    assert.deepEqual(await tamam(), once);
    // The first click on OK closes the dialog.
    await sayfa.mouse.click(once[0] + 8, once[1] + 8);
    await sayfa.waitForFunction(() => !document.querySelector('dialog.ayarlar'));
  }));

  test('a search typed in the library shows as a filter in the collection opened next, and clears', () => ile(kucukKutuphane({
    ayar: { koleksiyonlar: [{ ad: 'Dergi', renk: '#e76f51', aileler: ['Glifora Yazı', 'Glifora Kod'] }] },
  }), {}, async (s, sayfa) => {
    await sayfa.fill('#ara', 'yazı');
    await gezinti(sayfa, 'Dergi').click();
    await sayfa.waitForFunction(() => document.querySelector('#ozet').textContent.startsWith('1 aile ·'));
    assert.equal(await sayfa.isVisible('#suzgec-bilgi'), true);
    assert.match(await sayfa.textContent('#suzgec-bilgi'), /2 aileden/);
    await sayfa.click('#suzgec-bilgi button');
    await sayfa.waitForFunction(() => document.querySelector('#ozet').textContent.startsWith('2 aile ·'));
    assert.equal(await sayfa.isVisible('#suzgec-bilgi'), false);
    assert.equal(await sayfa.inputValue('#ara'), '');
  }));

  test('the preparation progress keeps to one line in the sidebar and goes when done', () => ile(kucukKutuphane({ dizin: { dil: 'en' } }), {}, async (s, sayfa) => {
    await s.olay('agHazirlik', { bitti: 1057, toplam: 1057 });
    const [yukseklik, satir] = await sayfa.$eval('#ilerleme-ag .ilerleme-ust', (e) => [e.getBoundingClientRect().height, parseFloat(getComputedStyle(e).lineHeight)]);
    assert.ok(yukseklik < satir * 1.5, `${yukseklik} px high for lines of ${satir} px`);
    await sayfa.waitForSelector('#ilerleme-ag', { state: 'hidden' });
  }));
});

describe('request failures', () => {
  test('a reply with "hata" and a refused request are both shown plainly', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.evaluate(() => {
      const api = window.webkit.messageHandlers.api;
      const asil = api.postMessage.bind(api);
      api.postMessage = async (m) => {
        if (m.yol === 'ac') return JSON.stringify({ hata: 'Kütüphane klasörüne ulaşılamıyor.' });
        if (m.yol === 'kopyala') throw new Error('bilinmeyen istek: kopyala');
        return asil(m);
      };
    });
    await aileSatiri(sayfa, 'Glifora Kod').locator('.anahtar').click();
    await sayfa.waitForSelector('.bildirim.hata');
    assert.match(await sayfa.locator('.bildirim.hata').innerText(), /Kütüphane klasörüne ulaşılamıyor\./);
    assert.equal(await aileSatiri(sayfa, 'Glifora Kod').locator('.anahtar').getAttribute('aria-checked'), 'false');
    await aileSatiri(sayfa, 'Glifora Kod').hover();
    await aileSatiri(sayfa, 'Glifora Kod').locator('.daha').click();
    await sayfa.click('.menu .menu-oge:has-text("Adı kopyala")');
    await sayfa.waitForFunction(() => [...document.querySelectorAll('.bildirim.hata')].some((b) => b.innerText.includes('bilinmeyen istek: kopyala')));
  }));
});
