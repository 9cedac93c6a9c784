// The page's library model on its own (no browser): grouping the index rows
// into families, their order, and the filters.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { kur, suz, sayimlar, bosSuzgec, katla, stilSirasi } from '../../page/dizin.js';

const satir = (id, aile, stil, ek = {}) => [id, ek.kok ?? '/k', ek.grup ?? '', aile, stil, ek.ps ?? `${aile}-${stil}`.replace(/ /g, ''),
  ek.tr ?? 'tam', ek.eksik ?? '', ek.tur ?? 'sans', ek.silindi ?? 0];
const durum = (ek = {}) => ({ etkin: new Set(), yildiz: [], son: [], koleksiyonlar: [], ...ek });
const adlar = (k, sonuc) => sonuc.map((s) => k.aileler[s.f].ad);

test('search keys fold case, accents and both Turkish i letters', () => {
  assert.equal(katla('İSTANBUL Işık Çağ'), 'istanbul isik cag');
  assert.equal(katla('Ünlü Şövalye'), 'unlu sovalye');
  assert.equal(katla('Plain ASCII'), 'plain ascii');
});

test('styles order by width, weight, then upright before italic', () => {
  const stiller = ['Bold Italic', 'Condensed Bold', 'Regular', 'Thin', 'Italic', 'Black', 'SemiBold', 'ExtraLight Italic'];
  assert.deepEqual(stiller.sort((a, b) => stilSirasi(a) - stilSirasi(b)),
    ['Condensed Bold', 'Thin', 'ExtraLight Italic', 'Regular', 'Italic', 'SemiBold', 'Bold Italic', 'Black']);
});

test('families: tombstones and malformed rows left out, Turkish and numeric order, regular face first', () => {
  const fontlar = [
    satir(0, 'Zeytin', 'Bold'),
    satir(1, 'Çınar', 'Regular'),
    satir(2, 'Cam', 'Regular'),
    satir(3, 'Font 10', 'Regular'),
    satir(4, 'Font 9', 'Regular'),
    satir(5, 'Zeytin', 'Regular'),
    satir(6, 'Gitti', 'Regular', { silindi: 1 }),
    'bozuk',
    [8, '/k'],
    satir(9, 'Dal', 'Regular'),
    satir(10, 'Zeytin', 'Light Italic'),
  ];
  const k = kur({ fontlar }, 'tr');
  assert.deepEqual(k.aileler.map((a) => a.ad), ['Cam', 'Çınar', 'Dal', 'Font 9', 'Font 10', 'Zeytin']);
  const z = k.aileler.at(-1);
  assert.deepEqual(z.yuzler, [10, 5, 0]);
  assert.equal(z.temsil, 5);
  assert.equal(k.canli, 8);
  assert.equal(k.yuzAile[6], -1);
  assert.equal(k.kokAile.get('/k'), 6);
});

test('filters combine, and ordered views keep the user\'s order', () => {
  const fontlar = [
    satir(0, 'Alfa', 'Regular', { tur: 'serif', kok: '/a', grup: 'x' }),
    satir(1, 'Alfa', 'Italic', { tur: 'serif', kok: '/a', grup: 'y', tr: 'kısmi', eksik: 'ğ' }),
    satir(2, 'Beta', 'Regular', { tur: 'mono', kok: '/b' }),
    satir(3, 'Gama', 'Regular', { tur: 'yazi', kok: '/a', grup: 'x', tr: 'yok' }),
  ];
  const k = kur({ fontlar }, 'tr');
  const d = durum({ etkin: new Set([1, 2]), yildiz: ['Gama', 'Alfa'], son: ['Beta', 'Alfa', 'Yok'], koleksiyonlar: [{ ad: 'K', aileler: ['Gama', 'Beta'] }] });
  const s = (kapsam, suzgec = {}) => suz(k, kapsam, { ...bosSuzgec(), ...suzgec }, d);
  const hepsi = { tur: 'hepsi' };
  const durumlar = [
    [hepsi, {}, ['Alfa', 'Beta', 'Gama']],
    [hepsi, { ara: 'ITALIC' }, ['Alfa']],
    [hepsi, { turler: new Set(['mono', 'yazi']) }, ['Beta', 'Gama']],
    [hepsi, { tr: 'kısmi' }, ['Alfa']],
    [hepsi, { yalnizAcik: true }, ['Alfa', 'Beta']],
    [{ tur: 'yildiz' }, {}, ['Alfa', 'Gama']],
    [{ tur: 'son' }, {}, ['Beta', 'Alfa']],
    [{ tur: 'koleksiyon', ad: 'K' }, {}, ['Gama', 'Beta']],
    [{ tur: 'koleksiyon', ad: 'Yok' }, {}, []],
    [{ tur: 'klasor', kok: '/a' }, {}, ['Alfa', 'Gama']],
    [{ tur: 'klasor', kok: '/a', grup: 'y' }, {}, ['Alfa']],
    [{ tur: 'klasor', kok: '/a', grup: 'x' }, { turler: new Set(['serif']) }, ['Alfa']],
    [{ tur: 'son' }, { ara: 'beta' }, ['Beta']],
  ];
  for (const [kapsam, suzgec, beklenen] of durumlar) {
    assert.deepEqual(adlar(k, s(kapsam, suzgec)), beklenen, JSON.stringify([kapsam, suzgec.ara, suzgec.tr]));
  }
  // Only the matching faces of a family are kept.
  assert.deepEqual(s(hepsi, { ara: 'italic' })[0].yuzler, [1]);
  assert.deepEqual(s({ tur: 'klasor', kok: '/a', grup: 'x' })[0].yuzler, [0]);
  const say = sayimlar(k, d);
  assert.deepEqual([say.aile, say.yuz, say.acik, say.yildiz, say.son, say.koleksiyon], [3, 4, 2, 2, 2, [2]]);
  assert.deepEqual([...k.grupAile.get('/a')], [['x', 2], ['y', 1]]);
});

test('a family takes the class most of its faces have, ties going to the regular face', () => {
  const durumlar = [
    // [faces as [style, class], family class]
    [[['Regular', 'serif'], ['Thin', 'sans'], ['Light', 'sans']], 'sans'],
    [[['Regular', 'serif'], ['Bold', 'serif'], ['Light', 'sans']], 'serif'],
    [[['Light', 'sans'], ['Regular', 'serif']], 'serif'],
    [[['Bold', 'serif'], ['Regular', 'sans']], 'sans'],
    [[['Italic', 'yazi']], 'yazi'],
    // No regular among the leaders: the first of them in style order.
    [[['Regular', 'mono'], ['Bold', 'serif'], ['Thin', 'sans'], ['Black', 'serif'], ['Light', 'sans']], 'sans'],
  ];
  for (const [yuzler, beklenen] of durumlar) {
    const k = kur({ fontlar: yuzler.map(([stil, tur], i) => satir(i, 'Aile', stil, { tur })) }, 'tr');
    assert.equal(k.aileler[0].tur, beklenen, JSON.stringify(yuzler));
    // Each face keeps its own class.
    assert.deepEqual(yuzler.map((_, i) => k.satirlar[i][8]), yuzler.map(([, tur]) => tur));
  }
  // The class filter takes or leaves the whole family.
  const k = kur({ fontlar: [satir(0, 'Merri', 'Regular', { tur: 'serif' }), satir(1, 'Merri', 'Bold', { tur: 'serif' }), satir(2, 'Merri', 'Light', { tur: 'sans' })] }, 'tr');
  const s = (tur) => suz(k, { tur: 'hepsi' }, { ...bosSuzgec(), turler: new Set([tur]) }, durum());
  assert.deepEqual(s('serif').map((x) => x.yuzler), [[2, 0, 1]]);
  assert.deepEqual(s('sans'), []);
});
