// Choosing faces in the list and comparing them, and collections worked
// from the sidebar (one switch for all their faces, rows dragged onto
// them), in headless Chromium against the stand-in of the message channel.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { sayfaTestleri } from './ortak.mjs';
import { kucukKutuphane } from './ornek.mjs';

const ile = sayfaTestleri();

const aileSatiri = (sayfa, ad) => sayfa.locator('.satir.aile:not([hidden])').filter({ has: sayfa.locator('.aile-ad', { hasText: new RegExp(`^${ad}$`) }) });
const sonIstek = async (s, yol) => (await s.istekler()).filter((m) => m.yol === yol).at(-1);
const koleksiyon = (sayfa, ad) => sayfa.locator(`.gez-oge[data-koleksiyon="${ad}"]`);
const bildirim = (sayfa) => sayfa.locator('.bildirim:has(.bildirim-eylem)').last();
// Drags with the mouse from the middle of one element to another's.
async function surukle(sayfa, kaynak, hedef) {
  const a = await kaynak.boundingBox(), b = await hedef.boundingBox();
  await sayfa.mouse.move(a.x + a.width / 2, a.y + 12);
  await sayfa.mouse.down();
  for (let i = 1; i <= 8; i++) await sayfa.mouse.move(a.x + a.width / 2 + (b.x + b.width / 2 - a.x - a.width / 2) * i / 8, a.y + 12 + (b.y + b.height / 2 - a.y - 12) * i / 8);
  await sayfa.mouse.up();
}

describe('comparing', () => {
  test('Ctrl-click, Shift-click and a row\'s box choose faces; the comparison draws one text in each, at one size, with switches', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    const secili = () => sayfa.$$eval('.satir.secili', (e) => e.map((x) => x.querySelector('.aile-ad').textContent).sort());
    await aileSatiri(sayfa, 'Glifora Kod').locator('.aile-ad').click({ modifiers: ['Control'] });
    // Shift extends from the last one chosen; the rows between come too.
    await aileSatiri(sayfa, 'Glifora Simge').locator('.aile-ad').click({ modifiers: ['Shift'] });
    assert.deepEqual(await secili(), ['Glifora Kod', 'Glifora Serif', 'Glifora Simge']);
    assert.equal(await sayfa.textContent('.sc-sayi'), '3 font seçili');
    // Ctrl-click takes one out, the box puts another in; nothing expanded.
    await aileSatiri(sayfa, 'Glifora Serif').click({ modifiers: ['Control'] });
    await aileSatiri(sayfa, 'Glifora Tam').hover();
    await aileSatiri(sayfa, 'Glifora Tam').locator('.sec-kutu').click();
    assert.deepEqual(await secili(), ['Glifora Kod', 'Glifora Simge', 'Glifora Tam']);
    assert.equal(await sayfa.locator('.satir.yuz:not([hidden])').count(), 0);
    await sayfa.click('#sc-karsilastir');
    await sayfa.waitForSelector('#karsilastir[open]');
    assert.equal(await sayfa.textContent('#kr-baslik'), '3 fontu karşılaştır');
    assert.deepEqual(await sayfa.$$eval('#kr-liste .yz-ad-dugme', (e) => e.map((x) => x.textContent)), ['Glifora Kod Regular', 'Glifora Simge Regular', 'Glifora Tam Regular']);
    const istekler = () => sayfa.$$eval('#kr-liste .onizleme', (e) => e.map((x) => {
      const img = [...x.querySelectorAll('img')].find((i) => i.getAttribute('src'));
      const q = img ? new URL(img.src).searchParams : null;
      return q ? `${x.dataset.id}:${q.get('m')}@${q.get('b')}` : '';
    }));
    await sayfa.waitForFunction(() => document.querySelectorAll('#kr-liste .onizleme.hazir').length === 3);
    assert.deepEqual(await istekler(), ['5:Pijamalı hasta yağız şoföre çabucak güvendi@48', '7:Pijamalı hasta yağız şoföre çabucak güvendi@48', '0:Pijamalı hasta yağız şoföre çabucak güvendi@48']);
    await sayfa.fill('#kr-metin', 'Ilık süt');
    await sayfa.$eval('#kr-boyut', (e) => { e.value = '90'; e.dispatchEvent(new Event('input')); });
    await sayfa.waitForFunction(() => [...document.querySelectorAll('#kr-liste .onizleme img')].filter((i) => i.src.includes('b=90')).length === 3);
    assert.deepEqual(await istekler(), ['5:Ilık süt@90', '7:Ilık süt@90', '0:Ilık süt@90']);
    await sayfa.click('#kr-liste .anahtar[data-id="7"]');
    await sayfa.waitForFunction(() => window.taklit.etkin().includes(7));
    assert.deepEqual(await sonIstek(s, 'ac'), { yol: 'ac', idler: [7] });
    await sayfa.waitForSelector('#kr-liste .anahtar[data-id="7"][aria-checked="true"]');
    await sayfa.click('#kr-liste [data-eylem="cikar"][data-id="5"]');
    assert.equal(await sayfa.locator('#kr-liste .yz-satir').count(), 2);
    await sayfa.keyboard.press('Escape');
    await sayfa.waitForSelector('#karsilastir', { state: 'detached' });
    assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'liste');
    // The choice stays until cleared.
    await sayfa.click('#sc-temizle');
    assert.ok(await sayfa.isHidden('#secim-cubugu'));
  }));

  test('no more than eight faces are chosen, and fewer than two cannot be compared', () => ile(kucukKutuphane(), {}, async (s, sayfa) => {
    await sayfa.click('#hepsini-ac');
    const yuz = (ps) => sayfa.locator(`.satir.yuz:not([hidden]):has(.yuz-ps:text-is("${ps}")) .yuz-ps`);
    await yuz('GliforaKesik-Bold').click({ modifiers: ['Control'] });
    assert.equal(await sayfa.isDisabled('#sc-karsilastir'), true);
    await sayfa.evaluate(() => { document.getElementById('liste').scrollTop = 1e6; });
    await yuz('GliforaYazi-Italic').click({ modifiers: ['Shift'] });
    assert.equal(await sayfa.textContent('.sc-sayi'), '8 font seçili');
    assert.match(await sayfa.locator('.bildirim').last().innerText(), /En çok 8 font karşılaştırılabilir/);
    assert.equal(await sayfa.isDisabled('#sc-karsilastir'), false);
  }));
});

describe('collections', () => {
  const kutuphane = () => kucukKutuphane({
    ayar: { koleksiyonlar: [{ ad: 'Dergi', renk: '#e76f51', aileler: ['Glifora Tam', 'Glifora Kod'] }, { ad: 'Afiş', renk: '#4c8bf5', aileler: [] }] },
    dizin: { etkin: [1] },
  });

  test('a collection\'s switch turns on all its faces, then all off, each counted and undone exactly', () => ile(kutuphane(), {}, async (s, sayfa) => {
    const sw = koleksiyon(sayfa, 'Dergi').locator('.anahtar');
    assert.equal(await sw.getAttribute('aria-checked'), 'mixed');
    assert.equal(await koleksiyon(sayfa, 'Afiş').locator('.anahtar').isDisabled(), true, 'an empty collection has nothing to switch');
    await sw.click();
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 3);
    assert.deepEqual((await sonIstek(s, 'ac')).idler.sort(), [0, 5]);
    assert.equal(await koleksiyon(sayfa, 'Dergi').locator('.anahtar').getAttribute('aria-checked'), 'true');
    assert.match(await bildirim(sayfa).innerText(), /2 stil açıldı/);
    // Undo turns off what went on, not the face that was on before.
    await bildirim(sayfa).locator('.bildirim-eylem').click();
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 1);
    assert.deepEqual((await sonIstek(s, 'kapat')).idler.sort(), [0, 5]);
    assert.deepEqual(await sayfa.evaluate(() => window.taklit.etkin()), [1]);
    await koleksiyon(sayfa, 'Dergi').locator('.anahtar').click();
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 3);
    await koleksiyon(sayfa, 'Dergi').locator('.anahtar[aria-checked="true"]').click();
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 0);
    assert.deepEqual((await sonIstek(s, 'kapat')).idler.sort(), [0, 1, 5]);
    assert.match(await bildirim(sayfa).innerText(), /3 stil kapandı/);
    await bildirim(sayfa).locator('.bildirim-eylem').click();
    await sayfa.waitForFunction(() => window.taklit.etkin().length === 3);
  }));

  test('rows dragged onto a collection add their families; a chosen row brings the whole choice; a drop elsewhere adds nothing', () => ile(kutuphane(), {}, async (s, sayfa) => {
    const aileler = async (ad) => (await sayfa.evaluate(() => window.taklit.ayar().koleksiyonlar)).find((c) => c.ad === ad).aileler;
    await surukle(sayfa, aileSatiri(sayfa, 'Glifora Serif'), sayfa.locator('#baslik'));
    await surukle(sayfa, aileSatiri(sayfa, 'Glifora Serif'), koleksiyon(sayfa, 'Afiş'));
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar[1].aileler.length === 1);
    assert.deepEqual(await aileler('Afiş'), ['Glifora Serif']);
    assert.equal(await sayfa.locator('.satir.yuz:not([hidden])').count(), 0, 'the drag is no click on the row');
    assert.match(await sayfa.locator('.bildirim').last().innerText(), /1 aile “Afiş” koleksiyonuna eklendi/);
    // A face row of a chosen set: every chosen face's family, once each.
    await aileSatiri(sayfa, 'Glifora Yazı').click({ modifiers: ['Control'] });
    await aileSatiri(sayfa, 'Glifora Serif').click({ modifiers: ['Control'] });
    await aileSatiri(sayfa, 'Glifora Kod').click({ modifiers: ['Control'] });
    await surukle(sayfa, aileSatiri(sayfa, 'Glifora Yazı'), koleksiyon(sayfa, 'Afiş'));
    await sayfa.waitForFunction(() => window.taklit.ayar().koleksiyonlar[1].aileler.length === 3);
    assert.deepEqual(await aileler('Afiş'), ['Glifora Serif', 'Glifora Yazı', 'Glifora Kod']);
    assert.equal(await koleksiyon(sayfa, 'Afiş').locator('.gez-sayi').textContent(), '3');
  }));
});
