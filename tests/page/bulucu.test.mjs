// The similar-font finder in headless Chromium against the stand-in of the
// message channel: what a search result shows, searching the same image
// again, errors, and a download from the keyboard up to activation.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { sayfaTestleri } from './ortak.mjs';
import { kucukKutuphane } from './ornek.mjs';
import { KOK } from './sunucu.mjs';

const sayfada = sayfaTestleri();

const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg==';
const GF = (aile, stil) => [0, '/yazi/Ana', 'Google Fonts', aile, stil, `${aile.replace(/ /g, '')}-${stil}`, 'tam', '', 'serif', 0];

// Library ids: 0 Glifora Tam Regular, 3 Glifora Yazı Regular, 5 Glifora Kod
// Regular, 9 a tombstone. A download adds ids 10 and 11 (served from a real
// file so their previews load).
function kutuphane() {
  const k = kucukKutuphane();
  const tam = path.join(KOK, 'testdata', 'fonts', 'tam.ttf');
  return { dizin: k.dizin, dosya: (id) => (id >= 10 ? tam : k.dosya(id)) };
}

const bulucu = (ek = {}) => ({
  taklit: {
    bulucu: {
      gorseller: { '/resim/tabela.png': 'Işık', '/resim/bos.png': '' },
      adaylar: [[0, 0.91], [9, 0.8], [5, 0.62], [3, -9]],
      web: [
        { no: 4, aile: 'Roboto Slab', tur: 'serif', agirlik: 400, puan: 0.77, var: false, onizleme: PNG },
        { no: 2, aile: 'Kalem', tur: 'yazi', agirlik: 400, puan: 0.7, var: true, onizleme: 'data:image/png;base64,', katalog: true, kaynak: 'Velvetyne', link: 'http://example.org/kalem' },
        { no: 7, aile: 'Tabela', tur: '', agirlik: 400, puan: 0.5, var: false, onizleme: '', katalog: true, dafont: true, kaynak: 'DaFont', kategori: 'Script', link: 'https://example.org/tabela.font' },
        { no: 9, aile: 'Gelmeyen', tur: 'sans', agirlik: 400, puan: 0.4, var: false, onizleme: '' },
      ],
      indirilecek: { 'Roboto Slab': [GF('Roboto Slab', 'Regular'), GF('Roboto Slab', 'Bold')] },
      ...ek,
    },
  },
});

const ile = (secenek, govde) => sayfada(kutuphane(), secenek, govde);

const bufontlar = async (s) => (await s.istekler()).filter((m) => m.yol === 'bufont');
const metinler = (sayfa, secici) => sayfa.$$eval(secici, (e) => e.map((x) => x.textContent));
const hata = (sayfa) => sayfa.locator('#bulucu > .bf-cerceve > .bf-hata');

describe('finder', () => {
  test('an image handed to the program opens the finder: text, crops, library faces previewed in themselves, web families', () => ile(bulucu(), async (s, sayfa) => {
    await s.olay('bufontGorsel', { yol: '/resim/tabela.png' });
    await sayfa.waitForSelector('#bulucu[open] .bf-yuz .onizleme.hazir[data-id="0"]');
    assert.deepEqual(await bufontlar(s), [{ yol: 'bufont', gorsel: '/resim/tabela.png', internet: true }]);
    assert.equal(await sayfa.inputValue('#bf-metin'), 'Işık');
    assert.deepEqual(await sayfa.$$eval('.bf-kirpiklar figure:not([hidden]) img', (e) => e.map((x) => x.src.slice(0, 22))), ['data:image/png;base64,', 'data:image/png;base64,']);

    // The tombstone is left out; a face without a score shows none above 0.
    assert.deepEqual(await metinler(sayfa, '#bf-yuzler .bf-ad'), ['Glifora Tam Regular', 'Glifora Kod Regular', 'Glifora Yazı Regular']);
    assert.deepEqual(await metinler(sayfa, '#bf-yuzler .bf-puan'), ['%91', '%62', '%0']);
    const onizleme = await sayfa.$eval('.bf-yuz .onizleme[data-id="0"] img', (e) => [new URL(e.src).searchParams.get('m'), e.naturalWidth]);
    assert.equal(onizleme[0], 'Işık');
    assert.ok(onizleme[1] > 20, `preview ${onizleme[1]} pixels wide`);

    assert.deepEqual(await metinler(sayfa, '#bf-web .bf-ad'), ['Roboto Slab', 'Kalem', 'Tabela', 'Gelmeyen']);
    assert.deepEqual(await metinler(sayfa, '#bf-web .bf-kaynak'), ['Google Fonts', 'Velvetyne', 'DaFont · Script', 'Google Fonts']);
    // A preview image only where the reply has one; only Google Fonts
    // families download; a family in the library says so.
    assert.deepEqual(await sayfa.$$eval('#bf-web img.bf-web-onizleme', (e) => e.map((x) => x.alt)), ['Roboto Slab']);
    assert.deepEqual(await sayfa.$$eval('#bf-web .bf-indir', (e) => e.map((x) => x.closest('.bf-web').querySelector('.bf-ad').textContent)), ['Roboto Slab', 'Gelmeyen']);
    // A catalog family shows its style class as a library face does.
    assert.deepEqual(await sayfa.$$eval('#bf-web .rozet.tur', (e) => e.map((x) => x.closest('.bf-web').querySelector('.bf-ad').textContent)), ['Roboto Slab', 'Kalem', 'Gelmeyen']);
    assert.deepEqual(await sayfa.$$eval('#bf-web .bf-var', (e) => e.map((x) => x.closest('.bf-web').querySelector('.bf-ad').textContent)), ['Kalem']);
    // The scores stand in one column, whatever each row holds.
    const saglar = await sayfa.$$eval('#bf-web .bf-puan', (e) => e.map((x) => Math.round(x.getBoundingClientRect().right)));
    assert.equal(new Set(saglar).size, 1, `score right edges ${saglar}`);

    // Activating from the finder goes through the library's request.
    const sw = sayfa.locator('.bf-yuz .anahtar[data-id="5"]');
    await sw.click();
    await sayfa.waitForFunction(() => document.querySelector('.bf-yuz .anahtar[data-id="5"]').getAttribute('aria-checked') === 'true');
    assert.deepEqual((await s.istekler()).filter((m) => m.yol === 'ac').at(-1), { yol: 'ac', idler: [5] });
    assert.match(await sw.getAttribute('aria-label'), /^Glifora Kod Regular: Kapat$/);

    // Pages: a catalog's own link (plain http too), a Google Fonts family's
    // specimen page.
    await sayfa.click('.bf-web[data-w="1"] [data-eylem="webAc"]');
    await sayfa.click('.bf-web[data-w="0"] [data-eylem="webAc"]');
    await sayfa.waitForFunction(() => window.taklit.istekler.filter((m) => m.yol === 'webAc').length === 2);
    assert.deepEqual((await s.istekler()).filter((m) => m.yol === 'webAc').map((m) => m.adres),
      ['http://example.org/kalem', 'https://fonts.google.com/specimen/Roboto+Slab']);
  }));

  test('an edited text and the internet switch search the same image again', () => ile(bulucu(), async (s, sayfa) => {
    await s.olay('bufontGorsel', { yol: '/resim/tabela.png' });
    await sayfa.waitForSelector('#bulucu[open] .bf-yuz');
    await sayfa.fill('#bf-metin', 'Kalem');
    await sayfa.press('#bf-metin', 'Enter');
    await sayfa.waitForFunction(() => document.querySelector('.bf-yuz .onizleme img').src.includes('?m=Kalem&'));
    await sayfa.click('#bf-internet');
    await sayfa.waitForSelector('#bf-web .bf-yok');
    assert.equal(await sayfa.textContent('#bf-web .bf-yok'), 'İnternetteki aileler kapalı.');
    assert.equal(await sayfa.getAttribute('#bf-internet', 'aria-checked'), 'false');
    // No image named: the program searches the image it already has.
    assert.deepEqual((await bufontlar(s)).slice(1), [
      { yol: 'bufont', metin: 'Kalem', internet: true },
      { yol: 'bufont', metin: 'Kalem', internet: false },
    ]);
  }));

  test('Ctrl+V outside a text field: an image on the clipboard opens the finder with it; without one only an open finder answers', () => ile(bulucu({ pano: '/resim/tabela.png' }), async (s, sayfa) => {
    // What the window sends for Ctrl+V or Edit → Paste with the focus out
    // of any text field.
    await s.olay('yapistir', { gorsel: false });
    assert.ok(await sayfa.locator('#bulucu[open]').count() === 0, 'no image, no finder');
    assert.deepEqual(await bufontlar(s), []);
    await s.olay('yapistir', { gorsel: true });
    await sayfa.waitForSelector('#bulucu[open] .bf-sonuc:not([hidden]) .bf-yuz');
    assert.deepEqual(await bufontlar(s), [{ yol: 'bufont', pano: true, internet: true }]);
    assert.equal(await sayfa.inputValue('#bf-metin'), 'Işık');
    // The finder open, an empty clipboard is said there.
    await s.olay('yapistir', { gorsel: false });
    await sayfa.waitForFunction(() => window.taklit.istekler.filter((m) => m.yol === 'bufont').length === 2);
  }));

  test('errors are shown plainly in the finder', () => ile(bulucu(), async (s, sayfa) => {
    // A pasted image with nothing on the program's clipboard.
    await sayfa.evaluate(() => {
      const v = new DataTransfer();
      v.items.add(new File([new Uint8Array(8)], 'ekran.png', { type: 'image/png' }));
      document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: v, bubbles: true }));
    });
    await sayfa.waitForSelector('#bulucu[open]');
    await hata(sayfa).waitFor();
    assert.equal(await hata(sayfa).textContent(), 'Panoda görsel yok. Ekran görüntüsünü panoya kopyalayıp yeniden dene.');
    assert.deepEqual((await bufontlar(s)).at(-1), { yol: 'bufont', pano: true, internet: true });

    // A good search, then an image without text: the old result goes.
    await s.olay('bufontGorsel', { yol: '/resim/tabela.png' });
    await sayfa.waitForSelector('.bf-sonuc:not([hidden]) .bf-yuz');
    assert.ok(await hata(sayfa).isHidden());
    for (const [yol, metin] of [
      ['/resim/bos.png', 'Görselde okunabilir bir yazı bulunamadı. Yazıya yakın kırpıp yeniden dene.'],
      ['/resim/yok.png', 'Görsel okunamadı.'],
    ]) {
      await s.olay('bufontGorsel', { yol });
      await sayfa.waitForFunction((m) => document.querySelector('#bulucu > .bf-cerceve > .bf-hata').textContent === m, metin);
      assert.ok(await sayfa.locator('.bf-sonuc').isHidden());
    }

    // A failed download says why in its own row and can be tried again.
    await s.olay('bufontGorsel', { yol: '/resim/tabela.png' });
    await sayfa.click('.bf-web[data-w="3"] .bf-indir');
    await sayfa.waitForFunction(() => window.taklit.kapilar.indir);
    await sayfa.evaluate(() => window.taklit.kapilar.indir());
    await sayfa.waitForSelector('.bf-web[data-w="3"] .bf-hata');
    assert.equal(await sayfa.textContent('.bf-web[data-w="3"] .bf-hata'), 'İndirme yarıda kaldı. Bağlantını kontrol edip yeniden dene.');
    assert.equal(await sayfa.isEnabled('.bf-web[data-w="3"] .bf-indir'), true);
    // A text pasted into a text field is no image search.
    const n = (await bufontlar(s)).length;
    await sayfa.evaluate(() => {
      const v = new DataTransfer();
      v.setData('text/plain', 'Işık');
      v.items.add(new File([new Uint8Array(8)], 'ekran.png', { type: 'image/png' }));
      document.getElementById('bf-metin').dispatchEvent(new ClipboardEvent('paste', { clipboardData: v, bubbles: true }));
    });
    assert.equal((await bufontlar(s)).length, n);
  }));

  test('a family the library has is not offered as a plain download: downloading it again is a second step', () => ile(bulucu({
    web: [{ no: 4, aile: 'Roboto Slab', tur: 'serif', agirlik: 400, puan: 0.77, var: true, onizleme: PNG }],
  }), async (s, sayfa) => {
    const indirmeler = async () => (await s.istekler()).filter((m) => m.yol === 'webIndir');
    await s.olay('bufontGorsel', { yol: '/resim/tabela.png' });
    const satir = '.bf-web[data-w="0"]';
    await sayfa.waitForSelector(`${satir} .bf-indir`);
    assert.equal(await sayfa.textContent(`${satir} .bf-var`), 'Kütüphanede');
    assert.equal(await sayfa.textContent(`${satir} .bf-indir`), 'Yeniden indir…');

    // The first press only asks; taking the question back leaves the row as it was.
    await sayfa.click(`${satir} .bf-indir`);
    await sayfa.waitForSelector(`${satir} .bf-yeniden`);
    assert.equal(await sayfa.textContent(`${satir} .bf-yeniden span`), 'Bu aile kütüphanende var. Yeniden indirilirse dosyaları yenileriyle değişir.');
    assert.equal(await sayfa.evaluate(() => document.activeElement.dataset.odak), 'web-0-yeniden');
    assert.equal(await sayfa.locator(`${satir} .bf-indir`).count(), 0);
    await sayfa.keyboard.press('Tab');
    await sayfa.keyboard.press('Enter');
    await sayfa.waitForSelector(`${satir} .bf-yeniden`, { state: 'detached' });
    assert.equal(await sayfa.evaluate(() => document.activeElement.dataset.odak), 'web-0-indir');
    assert.deepEqual(await indirmeler(), []);

    // Asked twice, it downloads.
    await sayfa.keyboard.press('Enter');
    await sayfa.waitForSelector(`${satir} .bf-yeniden`);
    await sayfa.keyboard.press('Enter');
    await sayfa.waitForFunction(() => window.taklit.kapilar.indir);
    assert.deepEqual(await indirmeler(), [{ yol: 'webIndir', aile: 'Roboto Slab' }]);
    await sayfa.evaluate(() => window.taklit.kapilar.indir());
    await sayfa.waitForSelector(`${satir} .bf-indirilen`);
  }));

  test('from the keyboard: pick an image, download a family with progress, activate its faces', () => ile(bulucu(), async (s, sayfa) => {
    await sayfa.evaluate(() => { window.taklit.kapilar.gorsel = '/resim/tabela.png'; });
    await sayfa.focus('#bulucu-ac');
    await sayfa.keyboard.press('Enter');
    await sayfa.waitForSelector('#bulucu[open]');
    assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'bf-sec');
    await sayfa.keyboard.press('Enter');
    await sayfa.waitForSelector('.bf-web .bf-indir');
    assert.deepEqual((await bufontlar(s)).at(-1), { yol: 'bufont', gorsel: '/resim/tabela.png', internet: true });

    // Tab reaches every control of the result, the download among them.
    const odaklar = [];
    for (let i = 0; i < 30 && !odaklar.includes('web-0-indir'); i++) {
      await sayfa.keyboard.press('Tab');
      odaklar.push(await sayfa.evaluate(() => document.activeElement.dataset.odak || document.activeElement.id));
    }
    for (const o of ['bf-internet', 'bf-metin', 'yuz-0', 'yuz-5', 'yuz-3', 'web-0-ac', 'web-0-indir']) assert.ok(odaklar.includes(o), `${o} in ${odaklar}`);
    await sayfa.keyboard.press('Enter');

    // While the program downloads, then while it scans the files in.
    const satir = '.bf-web[data-w="0"]';
    await sayfa.waitForSelector(`${satir} .bf-indirme.belirsiz`);
    assert.equal(await sayfa.textContent(`${satir} .bf-indir`), 'İndiriliyor…');
    assert.equal(await sayfa.isDisabled(`${satir} .bf-indir`), true);
    await s.olay('tarama', { bitti: 1, toplam: 12 });
    assert.equal(await sayfa.textContent(`${satir} .bf-indirme .ilerleme-sayi`), '1 / 12 dosya');
    assert.equal(await sayfa.textContent(`${satir} .bf-indirme .ilerleme-ad`), 'Kütüphaneye ekleniyor');

    await sayfa.waitForFunction(() => window.taklit.kapilar.indir);
    await sayfa.evaluate(() => window.taklit.kapilar.indir());
    await sayfa.waitForSelector(`${satir} .bf-indirilen .onizleme.hazir[data-id="11"]`);
    assert.equal(await sayfa.textContent(`${satir} .bf-indirilen-ust [role="status"]`), '2 stil indirildi; açmaya hazır');
    assert.deepEqual(await metinler(sayfa, `${satir} .bf-indirilen .bf-ad`), ['Roboto Slab Regular', 'Roboto Slab Bold']);
    // Not activated by the download; the focus waits on "activate all".
    assert.deepEqual(await sayfa.evaluate(() => window.taklit.etkin()), []);
    assert.equal(await sayfa.evaluate(() => document.activeElement.dataset.odak), 'web-0-hepsi');
    await sayfa.keyboard.press('Enter');
    await sayfa.waitForFunction(() => [...document.querySelectorAll('.bf-indirilen .anahtar')].every((e) => e.getAttribute('aria-checked') === 'true'));
    assert.deepEqual((await s.istekler()).filter((m) => m.yol === 'ac').at(-1), { yol: 'ac', idler: [10, 11] });

    // Escape closes the finder; the library now lists the family.
    await sayfa.keyboard.press('Escape');
    await sayfa.waitForSelector('#bulucu', { state: 'detached' });
    assert.ok(await sayfa.locator('.satir.aile .aile-ad', { hasText: /^Roboto Slab$/ }).count() === 1);
  }));
});
