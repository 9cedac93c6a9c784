// Grouping faces into families as users expect (no browser): typographic
// families first, legacy families that are another family's name plus
// weight or width words as its styles, and everything else left alone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ailelereAyir } from '../../page/aileler.js';
import { kur, suz, sayimlar, bosSuzgec, adlardaVar } from '../../page/dizin.js';

const yuz = (aile, stil, tipAile, tipStil) => ({ aile, stil, tipAile, tipStil });

test('each face is listed under the family and style users expect', () => {
  const durumlar = [
    // [faces, [family, style] of each]
    ['legacy weight families go under the base family',
      [yuz('Abhaya Libre', 'Regular'), yuz('Abhaya Libre Medium', 'Regular'), yuz('Abhaya Libre SemiBold', 'Regular'),
        yuz('Abhaya Libre ExtraBold', 'Regular'), yuz('Abhaya Libre', 'Bold')],
      [['Abhaya Libre', 'Regular'], ['Abhaya Libre', 'Medium'], ['Abhaya Libre', 'SemiBold'], ['Abhaya Libre', 'ExtraBold'], ['Abhaya Libre', 'Bold']]],
    ['the style of a merged face keeps its own slope',
      [yuz('Lato', 'Regular'), yuz('Lato Light', 'Italic'), yuz('Lato Semi Bold', 'Italic'), yuz('Lato Condensed Black', 'Regular')],
      [['Lato', 'Regular'], ['Lato', 'Light Italic'], ['Lato', 'Semi Bold Italic'], ['Lato', 'Condensed Black']]],
    ['the typographic family wins, with its own style',
      [yuz('Inter Medium', 'Regular', 'Inter', 'Medium'), yuz('Inter', 'Bold', 'Inter', ''), yuz('Inter Display', 'Regular', 'Inter Display', 'Regular')],
      [['Inter', 'Medium'], ['Inter', 'Bold'], ['Inter Display', 'Regular']]],
    ['a legacy name merges into a family that only a typographic name makes',
      [yuz('Source Serif', 'Regular', 'Source Serif 4', 'Regular'), yuz('Source Serif 4 Black', 'Italic')],
      [['Source Serif 4', 'Regular'], ['Source Serif 4', 'Black Italic']]],
    ['a legacy name that other faces carry as their typographic family stays that family',
      [yuz('Roboto', 'Regular'), yuz('Roboto Condensed', 'Regular'), yuz('Roboto Condensed', 'Bold'), yuz('Roboto Condensed', 'Thin', 'Roboto Condensed', 'Thin')],
      [['Roboto', 'Regular'], ['Roboto Condensed', 'Regular'], ['Roboto Condensed', 'Bold'], ['Roboto Condensed', 'Thin']]],
    ['the shortest family wins, so no face lands in a family that itself merged',
      [yuz('Foo', 'Regular'), yuz('Foo Bold', 'Regular'), yuz('Foo Bold Condensed', 'Regular')],
      [['Foo', 'Regular'], ['Foo', 'Bold'], ['Foo', 'Bold Condensed']]],
    ['no base family, a word that is no weight, or a bare prefix: left alone',
      [yuz('Roboto Medium', 'Regular'), yuz('Noto Sans', 'Regular'), yuz('Noto Sans Mono', 'Regular'),
        yuz('Noto Sans Extra', 'Regular'), yuz('Bold', 'Regular')],
      [['Roboto Medium', 'Regular'], ['Noto Sans', 'Regular'], ['Noto Sans Mono', 'Regular'], ['Noto Sans Extra', 'Regular'], ['Bold', 'Regular']]],
  ];
  for (const [ad, yuzler, beklenen] of durumlar) {
    const r = ailelereAyir(yuzler);
    assert.deepEqual(yuzler.map((_, i) => [r.aile[i], r.stil[i]]), beklenen, ad);
  }
  const r = ailelereAyir([yuz('Abhaya Libre', 'Regular'), null, yuz('Abhaya Libre Medium', 'Regular')]);
  assert.equal(r.aile[1], undefined);
  assert.deepEqual([...r.birlesen], [['Abhaya Libre Medium', 'Abhaya Libre']]);
});

test('the library keeps finding a merged family by the names the settings hold', () => {
  const satir = (id, aile, stil, ek) => [id, '/k', '', aile, stil, `${aile}-${stil}`.replace(/ /g, ''), 'tam', '', 'serif', 0, 1, 2, ...(ek ? [ek] : [])];
  const fontlar = [
    satir(0, 'Abhaya Libre', 'Regular'),
    satir(1, 'Abhaya Libre Medium', 'Regular'),
    satir(2, 'Abhaya Libre', 'Bold'),
    satir(3, 'Inter Medium', 'Regular', { tipAile: 'Inter', tipStil: 'Medium' }),
    satir(4, 'Inter', 'Regular', { tipAile: 'Inter', tipStil: 'Regular' }),
  ];
  const k = kur({ fontlar }, 'en');
  assert.deepEqual(k.aileler.map((a) => [a.ad, a.yuzler.map((id) => k.stiller[id])]),
    [['Abhaya Libre', ['Regular', 'Medium', 'Bold']], ['Inter', ['Regular', 'Medium']]]);
  const abhaya = k.aileNo.get('Abhaya Libre');
  assert.equal(k.aileNo.get('Abhaya Libre Medium'), abhaya);
  assert.equal(k.aileNo.get('Inter Medium'), k.aileNo.get('Inter'));
  // The program records the recent list by legacy names; stars and
  // collections may hold them from before.
  const durum = {
    etkin: new Set([1]), yildiz: ['Abhaya Libre Medium', 'Abhaya Libre'], son: ['Inter Medium', 'Abhaya Libre Medium'],
    koleksiyonlar: [{ ad: 'K', aileler: ['Abhaya Libre Medium'] }],
  };
  const s = (kapsam) => suz(k, kapsam, bosSuzgec(), durum).map((x) => k.aileler[x.f].ad);
  assert.deepEqual(s({ tur: 'son' }), ['Inter', 'Abhaya Libre']);
  assert.deepEqual(s({ tur: 'yildiz' }), ['Abhaya Libre']);
  assert.deepEqual(s({ tur: 'koleksiyon', ad: 'K' }), ['Abhaya Libre']);
  const say = sayimlar(k, durum);
  assert.deepEqual([say.yildiz, say.son, say.koleksiyon], [1, 2, [1]]);
  assert.ok(adlardaVar(k, durum.koleksiyonlar[0].aileler, abhaya));
  // A search for the font's own name still finds the face.
  assert.deepEqual(suz(k, { tur: 'hepsi' }, { ...bosSuzgec(), ara: 'abhaya libre medium' }, durum).map((x) => x.yuzler), [[1]]);
});
