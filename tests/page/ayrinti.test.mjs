// The details of a face in headless Chromium against the stand-in of the
// message channel: every field, the sample with features and axes, the
// waterfall, the glyph grid of a large face, "more like this", the keyboard
// path from a row into the panel and back, and rows in their own script.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { sayfaTestleri } from './ortak.mjs';
import { kucukKutuphane } from './ornek.mjs';

const ile = sayfaTestleri();

const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg==';
const aileSatiri = (sayfa, ad) => sayfa.locator('.satir.aile:not([hidden])').filter({ has: sayfa.locator('.aile-ad', { hasText: new RegExp(`^${ad}$`) }) });
const sonIstek = async (s, yol) => (await s.istekler()).filter((m) => m.yol === yol).at(-1);
const imlec = (sayfa) => sayfa.$eval('.satir.imlec', (e) => (e.querySelector('.aile-ad') || e.querySelector('.yuz-ps')).textContent);
// The address a preview element asks the program for, as its parameters.
const adres = (sayfa, secici) => sayfa.$eval(`${secici} img`, (e) => Object.fromEntries(new URL(e.getAttribute('src'), location.href).searchParams));
const detayAc = async (sayfa, aile) => {
  await aileSatiri(sayfa, aile).hover();
  await aileSatiri(sayfa, aile).locator('.ayrinti-dugme').click();
  await sayfa.waitForSelector('#ayrinti[open]');
};

describe('details panel', () => {
  const bilgi = {
    0: {
      tasarimci: 'Ada Yazar', tasarimciAdres: 'https://ada.example/', uretici: 'Glifora Dökümhanesi', satici: 'GLFR',
      telif: '© 2025 Ada Yazar', lisans: 'SIL Open Font License 1.1', aciklama: 'Bir deneme yüzü.',
      // Not a web address: never offered to open.
      lisansAdres: 'javascript:alert(1)',
      bicim: 'CFF', degisken: true, koleksiyonSirasi: 2, boyut: 1234567, glifSayisi: 3000, birimEm: 2048, diller: ['tr', 'az'],
      surum: 'Version 2.1', tipAile: '',
    },
  };
  test('every field of the face, "show in folder", the designer\'s page and "add to collection" through the program, Escape back to the row', () => ile(kucukKutuphane({
    ayar: { koleksiyonlar: [{ ad: 'Dergi', renk: '#e76f51', aileler: ['Glifora Kod'] }] },
  }), { taklit: { bilgi } }, async (s, sayfa) => {
    await detayAc(sayfa, 'Glifora Tam');
    await sayfa.waitForSelector('#ayrinti [data-alan="alanTamAd"]');
    assert.deepEqual(await sonIstek(s, 'yuzBilgi'), { yol: 'yuzBilgi', id: 0 });
    assert.equal(await sayfa.textContent('#ay-baslik'), 'Glifora Tam');
    const alanlar = await sayfa.$$eval('#ayrinti dd', (e) => Object.fromEntries(e.map((x) => [x.dataset.alan, x.textContent])));
    assert.deepEqual(alanlar, {
      alanAile: 'Glifora Tam', alanStil: 'Regular', alanTamAd: 'Glifora Tam Regular', alanPs: 'GliforaTam-Regular',
      alanSurum: 'Version 2.1', alanTasarimci: 'Ada Yazarhttps://ada.example/', alanUretici: 'Glifora Dökümhanesi', alanSatici: 'GLFR',
      alanYol: '/yazi/Ana/GliforaTam-Regular.ttfDosyayı klasörde göster', alanBicim: 'CFF · değişken · koleksiyonun 3. yüzü',
      alanBoyut: '1,2 MB', alanGlifSayisi: '3.000', alanBirimEm: '2048',
      alanTurkce: 'TRTürkçe harflerin hepsi var', alanYazilar: 'Latin190Ortak60', alanBloklar: 'Basic Latin95Latin Extended-A60',
      alanDiller: 'Türkçe, Azerbaycan dili',
      alanTelif: '© 2025 Ada Yazar', alanLisans: 'SIL Open Font License 1.1', alanAciklama: 'Bir deneme yüzü.',
    });
    await sayfa.click('#ay-goster');
    await sayfa.waitForFunction(() => window.taklit.istekler.some((m) => m.yol === 'goster'));
    assert.deepEqual(await sonIstek(s, 'goster'), { yol: 'goster', id: 0 });
    await sayfa.click('#ayrinti [data-alan="alanTasarimci"] .baglanti');
    await sayfa.waitForFunction(() => window.taklit.istekler.some((m) => m.yol === 'webAc'));
    assert.deepEqual(await sonIstek(s, 'webAc'), { yol: 'webAc', adres: 'https://ada.example/' });
    await sayfa.click('#ay-koleksiyon');
    await sayfa.click('#ayrinti .menu .menu-oge:has(.menu-metin:text-is("Dergi"))');
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar[0].aileler.length === 2);
    assert.deepEqual((await sayfa.evaluate(() => window.taklit.ayar().koleksiyonlar))[0].aileler, ['Glifora Kod', 'Glifora Tam']);
    // The panel's switch is the face's.
    await sayfa.click('#ayrinti .ay-ust .anahtar');
    await sayfa.waitForFunction(() => window.taklit.etkin().includes(0));
    assert.equal(await sayfa.getAttribute('#ayrinti .ay-ust .anahtar', 'aria-checked'), 'true');
    await sayfa.keyboard.press('Escape');
    await sayfa.waitForSelector('#ayrinti', { state: 'detached' });
    assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'liste');
    assert.equal(await imlec(sayfa), 'Glifora Tam');
    // A face the program cannot describe says why, in the panel.
    await sayfa.evaluate(() => {
      const api = window.webkit.messageHandlers.api;
      const asil = api.postMessage.bind(api);
      api.postMessage = async (m) => (m.yol === 'yuzBilgi' ? JSON.stringify({ hata: 'Dosya okunamadı.' }) : asil(m));
    });
    await detayAc(sayfa, 'Glifora Kod');
    await sayfa.waitForSelector('#ayrinti .bf-hata');
    assert.equal(await sayfa.textContent('#ayrinti .bf-hata'), 'Dosya okunamadı.');
  }));

  test('features and axes redraw the sample and the waterfall; named instances set the axes; Reset goes back', () => ile(kucukKutuphane(), {
    taklit: {
      bilgi: {
        0: {
          ozellikler: ['kern', 'liga', 'smcp', 'ss01'],
          eksenler: [{ etiket: 'wght', ad: 'Weight', en: 100, varsayilan: 400, cok: 900 }, { etiket: 'wdth', ad: 'Width', en: 75, varsayilan: 100, cok: 100 }],
          ornekler: [{ ad: 'Bold', koordinatlar: { wght: 700 } }, { ad: 'Condensed', koordinatlar: { wdth: 75 } }],
        },
      },
    },
  }, async (s, sayfa) => {
    await detayAc(sayfa, 'Glifora Tam');
    await sayfa.click('#ay-sekme-ornek');
    await sayfa.waitForFunction(() => document.querySelectorAll('#ay-ornek .ay-ornek-satir.hazir').length === 8);
    const hepsi = () => sayfa.$$eval('#ay-ornek .ay-ornek-satir img', (e) => e.map((x) => {
      const q = new URL(x.getAttribute('src'), location.href).searchParams;
      return [q.get('b'), q.get('oz'), q.get('ek'), q.get('m')];
    }));
    const once = await hepsi();
    assert.deepEqual(once.map(([b]) => b), ['48', '12', '16', '24', '32', '48', '72', '96']);
    assert.ok(once.every(([, oz, ek, m]) => oz === null && ek === null && m === 'Pijamalı hasta yağız şoföre çabucak güvendi'));
    // Each size is a view of its own to the program: none supersedes another.
    assert.equal(new Set(await sayfa.$$eval('#ay-ornek .ay-ornek-satir img', (e) => e.map((x) => new URL(x.src).searchParams.get('y')))).size, 8);
    assert.deepEqual(await sayfa.$$eval('.ay-oz', (e) => e.map((x) => `${x.textContent}:${x.getAttribute('aria-pressed')}`)),
      ['kern:true', 'liga:true', 'smcp:false', 'ss01:false']);
    await sayfa.click('.ay-oz[data-oz="kern"]');
    await sayfa.click('.ay-oz[data-oz="smcp"]');
    await sayfa.$eval('[data-eksen="wght"]', (e) => { e.value = '650'; e.dispatchEvent(new Event('input')); });
    await sayfa.fill('#ay-metin', 'Ağaç');
    const bekle = (oz, ek, m) => sayfa.waitForFunction(([o, k, mm]) => [...document.querySelectorAll('#ay-ornek .ay-ornek-satir img')].every((x) => {
      if (!x.getAttribute('src')) return false;
      const q = new URL(x.src).searchParams;
      return q.get('oz') === o && q.get('ek') === k && q.get('m') === mm;
    }), [oz, ek, m]);
    await bekle('-kern,smcp', 'wght:650', 'Ağaç');
    assert.equal(await sayfa.textContent('.ay-eksen:has([data-eksen="wght"]) output'), '650');
    await sayfa.click('[data-ornek="Condensed"]');
    await bekle('-kern,smcp', 'wdth:75', 'Ağaç');
    assert.equal(await sayfa.inputValue('[data-eksen="wght"]'), '400');
    await sayfa.click('#ay-sifirla');
    await bekle(null, null, 'Ağaç');
    assert.equal(await sayfa.getAttribute('.ay-oz[data-oz="kern"]', 'aria-pressed'), 'true');
  }));

  test('keyboard: Enter on a row opens its face, arrows choose a tab, the glyph grid moves and copies, Escape returns to the row', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.focus('#liste');
    for (let i = 0; i < 5; i++) await sayfa.keyboard.press('ArrowDown');
    await sayfa.keyboard.press('ArrowRight');
    await sayfa.keyboard.press('ArrowDown');
    await sayfa.keyboard.press('ArrowDown');
    assert.equal(await imlec(sayfa), 'GliforaTam-Italic');
    await sayfa.keyboard.press('Enter');
    await sayfa.waitForSelector('#ayrinti[open] [data-alan="alanStil"]');
    assert.equal(await sayfa.inputValue('#ay-stil'), '1');
    assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'ay-sekme-genel');
    await sayfa.keyboard.press('ArrowRight');
    await sayfa.keyboard.press('ArrowRight');
    assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'ay-sekme-glifler');
    assert.equal(await sayfa.getAttribute('#ay-sekme-glifler', 'aria-selected'), 'true');
    await sayfa.keyboard.press('Tab');
    assert.equal(await sayfa.evaluate(() => document.activeElement.className), 'gl-kaydirici');
    // Glyph 33 is "A" in the stand-in: third row, second column.
    for (const tus of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowRight']) await sayfa.keyboard.press(tus);
    await sayfa.waitForFunction(() => document.querySelector('.gl-bilgi').textContent.includes('LATIN CAPITAL LETTER A'));
    assert.equal(await sayfa.textContent('.gl-bilgi'), 'Glif 33uni0041AU+0041LATIN CAPITAL LETTER ATıkla ya da Enter: kopyala');
    await sayfa.keyboard.press('Enter');
    await sayfa.waitForFunction(() => window.taklit.istekler.some((m) => m.yol === 'kopyala'));
    assert.deepEqual(await sonIstek(s, 'kopyala'), { yol: 'kopyala', metin: 'A' });
    // Another style from the header's choice, still on the glyphs.
    await sayfa.selectOption('#ay-stil', '0');
    await sayfa.waitForFunction(() => window.taklit.istekler.filter((m) => m.yol === 'yuzBilgi').at(-1).id === 0);
    assert.equal(await sayfa.getAttribute('#ay-sekme-glifler', 'aria-selected'), 'true');
    await sayfa.keyboard.press('Escape');
    await sayfa.waitForSelector('#ayrinti', { state: 'detached' });
    assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'liste');
    assert.equal(await imlec(sayfa), 'GliforaTam-Italic');
  }));

  test('the glyph grid of a 65,000-glyph face asks only for the atlases on screen, at either end', () => ile(kucukKutuphane(), { taklit: { bilgi: { 0: { glifSayisi: 65000 } } } }, async (s, sayfa) => {
    await detayAc(sayfa, 'Glifora Tam');
    await sayfa.click('#ay-sekme-glifler');
    await sayfa.waitForFunction(() => document.querySelectorAll('.gl-blok:not([hidden])').length > 0);
    const bloklar = () => sayfa.$$eval('.gl-blok:not([hidden])', (e) => e.map((x) => {
      const q = new URL(/url\("(.*)"\)/.exec(x.style.backgroundImage)[1], location.href).searchParams;
      return `${q.get('s')}+${q.get('n')}`;
    }).sort());
    assert.deepEqual(await bloklar(), ['0+256', '256+256']);
    assert.equal((await s.istekler()).filter((m) => m.yol === 'glifler').length, 0, 'names are asked for when a glyph is pointed at');
    // Pointing at glyph 33 ("A") shows its names; a click copies it.
    const hucre = await sayfa.$eval('.gl-secili', (e) => parseFloat(e.style.width));
    const ic = await sayfa.locator('.gl-ic').boundingBox();
    await sayfa.mouse.move(ic.x + 1.5 * hucre, ic.y + 2.5 * hucre);
    await sayfa.waitForFunction(() => document.querySelector('.gl-bilgi').textContent.includes('U+0041'));
    assert.deepEqual(await sonIstek(s, 'glifler'), { yol: 'glifler', id: 0, bas: 0, adet: 256 });
    await sayfa.mouse.click(ic.x + 1.5 * hucre, ic.y + 2.5 * hucre);
    await sayfa.waitForFunction(() => window.taklit.istekler.some((m) => m.yol === 'kopyala'));
    assert.deepEqual(await sonIstek(s, 'kopyala'), { yol: 'kopyala', metin: 'A' });
    // The end: the last atlas is cut at the glyph count, and the first ones went.
    await sayfa.$eval('.gl-kaydirici', (e) => { e.scrollTop = e.scrollHeight; });
    await sayfa.waitForFunction(() => [...document.querySelectorAll('.gl-blok:not([hidden])')].some((x) => x.style.backgroundImage.includes('s=64768')));
    const son = await bloklar();
    assert.ok(son.includes('64768+232') && son.every((b) => Number(b.split('+')[0]) >= 64512), son.join(' '));
    assert.ok(s.sunucu.sayac.atlas <= 4, `${s.sunucu.sayac.atlas} atlases fetched`);
    await sayfa.focus('.gl-kaydirici');
    await sayfa.keyboard.press('End');
    await sayfa.waitForFunction(() => document.querySelector('.gl-bilgi').textContent.startsWith('Glif 64.999'));
    assert.deepEqual(await sonIstek(s, 'glifler'), { yol: 'glifler', id: 0, bas: 64768, adet: 232 });
  }));

  test('"More like this" from a row\'s menu: the nearest faces with previews and switches, and web families', () => ile(kucukKutuphane(), {
    taklit: { benzer: { 0: { yuzler: [[5, 0.8], [9, 0.7], [0, 1], [3, 0.5]], web: [{ aile: 'Roboto Slab', tur: 'serif', puan: 0.6, var: false, onizleme: PNG }] } } },
  }, async (s, sayfa) => {
    await aileSatiri(sayfa, 'Glifora Tam').hover();
    await aileSatiri(sayfa, 'Glifora Tam').locator('.daha').click();
    await sayfa.click('.menu .menu-oge:has-text("Buna benzerler")');
    await sayfa.waitForSelector('#bz-yuzler .yz-satir');
    assert.equal(await sayfa.getAttribute('#ay-sekme-benzer', 'aria-selected'), 'true');
    assert.deepEqual(await sonIstek(s, 'benzer'), { yol: 'benzer', id: 0 });
    // The tombstone and the face itself are left out.
    assert.deepEqual(await sayfa.$$eval('#bz-yuzler .yz-satir', (e) => e.map((x) => `${x.querySelector('.yz-ad-dugme').textContent} ${x.querySelector('.bf-puan').textContent}`)),
      ['Glifora Kod Regular %80', 'Glifora Yazı Regular %50']);
    await sayfa.waitForSelector('#bz-yuzler .onizleme.hazir[data-id="5"]');
    assert.deepEqual(await adres(sayfa, '#bz-yuzler .onizleme[data-id="5"]').then(({ m, y }) => [m, y]), ['Pijamalı hasta yağız şoföre çabucak güvendi', 'z']);
    await sayfa.click('#bz-yuzler .anahtar[data-id="5"]');
    await sayfa.waitForFunction(() => window.taklit.etkin().includes(5));
    assert.deepEqual(await sonIstek(s, 'ac'), { yol: 'ac', idler: [5] });
    await sayfa.waitForSelector('#bz-yuzler .anahtar[data-id="5"][aria-checked="true"]');
    assert.equal(await sayfa.textContent('#bz-web .bf-ad'), 'Roboto Slab');
    await sayfa.click('#bz-web [data-eylem="webAc"]');
    await sayfa.waitForFunction(() => window.taklit.istekler.some((m) => m.yol === 'webAc'));
    assert.deepEqual(await sonIstek(s, 'webAc'), { yol: 'webAc', adres: 'https://fonts.google.com/specimen/Roboto+Slab' });
    // A similar face's name shows its details.
    await sayfa.click('#bz-yuzler .yz-ad-dugme[data-id="5"]');
    await sayfa.waitForFunction(() => document.querySelector('#ay-baslik').textContent === 'Glifora Kod');
    assert.equal(await sayfa.getAttribute('#ay-sekme-genel', 'aria-selected'), 'true');
  }));
});

describe('rows as users expect them', () => {
  test('a face with a sample of its own script shows it and says so; typographic families group their faces', () => ile(kucukKutuphane({
    ekler: { 7: { ornek: '𐲀𐲁𐲂𐲃', yazi: 'Hung' }, 8: { tipAile: 'Glifora Tam', tipStil: 'Bold' } },
  }), {}, async (s, sayfa) => {
    assert.deepEqual(await sayfa.$$eval('.satir.aile .aile-ad', (e) => e.map((x) => x.textContent).sort()),
      ['Glifora Kod', 'Glifora Serif', 'Glifora Simge', 'Glifora Tam', 'Glifora Türkçesiz', 'Glifora Yazı']);
    assert.equal(await aileSatiri(sayfa, 'Glifora Tam').locator('.aile-meta').textContent(), '3 stil');
    await sayfa.waitForSelector('.satir.aile .onizleme[data-id="7"] img[src]');
    assert.equal((await adres(sayfa, '.satir.aile .onizleme[data-id="7"]')).m, '𐲀𐲁𐲂𐲃');
    assert.equal((await adres(sayfa, '.satir.aile .onizleme[data-id="5"]')).m, 'Pijamalı hasta yağız şoföre çabucak güvendi');
    const rozet = aileSatiri(sayfa, 'Glifora Simge').locator('.rozet.kendi-yazi');
    assert.equal(await rozet.textContent(), 'kendi yazısı');
    assert.match(await rozet.getAttribute('data-ipucu'), /kendi yazısından \(Eski Macar\)/);
    assert.equal(await aileSatiri(sayfa, 'Glifora Kod').locator('.rozet.kendi-yazi').count(), 0);
    await aileSatiri(sayfa, 'Glifora Tam').locator('.aile-ad').click();
    assert.deepEqual(await sayfa.$$eval('.satir.yuz:not([hidden])', (e) => e.sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top)
      .map((x) => x.querySelector('.yuz-stil').textContent)), ['Regular', 'Italic', 'Bold']);
    // The details of the grouped face: its family's name, its place among the styles.
    await sayfa.click('.satir.yuz:has(.yuz-ps:text-is("GliforaKesik-Bold")) .yuz-sol');
    await sayfa.waitForSelector('#ayrinti[open]');
    assert.equal(await sayfa.textContent('#ay-baslik'), 'Glifora Tam');
    assert.deepEqual(await sayfa.$$eval('#ay-stil option', (e) => e.map((x) => [x.value, x.textContent, x.selected])),
      [['0', 'Regular', false], ['1', 'Italic', false], ['8', 'Bold', true]]);
  }));
});
