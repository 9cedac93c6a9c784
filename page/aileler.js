// Which family a face is listed under, and as which style. Fonts name their
// family twice: the typographic family (name ID 16, "tipAile") groups every
// weight and width of a design, while the legacy family (ID 1, "aile") holds
// at most four styles, so a design with more weights splits into families
// such as "Abhaya Libre" and "Abhaya Libre Medium". The page lists a face
// under its typographic family when it has one; a face that names only its
// legacy family goes under another family when its name is that family's
// name followed by weight or width words, with those words joining its
// style, unless some face names that legacy name as its typographic family
// (the four basic styles of a design often carry no typographic name while
// its other weights do). The stored records keep the fonts' own names; only
// the grouping here differs. Linear in the number of faces. Needs no browser.

// Weight and width words, lower case, as they appear in legacy family names;
// "semi", "extra", "ultra" and "demi" only before another of them.
const AGIRLIK_GENISLIK = new Set([
  'hairline', 'thin', 'extralight', 'ultralight', 'light', 'semilight', 'demilight', 'book',
  'regular', 'medium', 'semibold', 'demibold', 'bold', 'extrabold', 'ultrabold', 'heavy',
  'black', 'extrablack', 'ultrablack', 'fat', 'xlight', 'xbold', 'xblack',
  'condensed', 'semicondensed', 'extracondensed', 'ultracondensed', 'compressed', 'narrow',
  'expanded', 'semiexpanded', 'extraexpanded', 'ultraexpanded', 'extended', 'wide', 'cond',
]);
const ONEK = new Set(['semi', 'extra', 'ultra', 'demi']);
const DUZ = /^(regular|normal|book|roman|plain)$/i;

// Whether the words w[bas..] are all weight and width words.
function agirlikSozcukleri(w, bas) {
  for (let i = bas; i < w.length; i++) {
    const s = w[i].toLowerCase();
    if (AGIRLIK_GENISLIK.has(s)) continue;
    if (ONEK.has(s) && i + 1 < w.length) continue;
    return false;
  }
  return true;
}

// A merged face's style: the words its legacy family adds, then its own
// style unless that is the plain one ("Medium" + "Italic", "Medium" + "Regular").
function birlesikStil(ek, stil) {
  if (!stil || DUZ.test(stil)) return ek;
  if (stil.toLowerCase().startsWith(ek.toLowerCase())) return stil;
  return `${ek} ${stil}`;
}

function dize(x) {
  return typeof x === 'string' ? x.trim() : '';
}

// ailelereAyir(yuzler) where yuzler[i] is {aile, stil, tipAile, tipStil} or
// null (a face not listed) → {aile: [], stil: [], birlesen: Map}: the family
// and style each face is listed as (undefined for null), and the legacy
// families that went under another family (legacy name → family name).
export function ailelereAyir(yuzler) {
  const n = yuzler.length;
  const aile = new Array(n);
  const stil = new Array(n);
  // Families as the fonts name them: the typographic name where there is
  // one, the legacy one otherwise.
  const adlar = new Set();
  const tipAdlari = new Set();
  for (let i = 0; i < n; i++) {
    const y = yuzler[i];
    if (!y) continue;
    const tip = dize(y.tipAile);
    if (tip) {
      tipAdlari.add(tip);
      aile[i] = tip;
      stil[i] = dize(y.tipStil) || y.stil;
    } else {
      aile[i] = y.aile;
      stil[i] = y.stil;
    }
    adlar.add(aile[i]);
  }
  // Legacy names are few beside faces: each is looked at once.
  const karar = new Map(); // legacy name → [family, added words] or null
  const birlesen = new Map();
  for (let i = 0; i < n; i++) {
    const y = yuzler[i];
    if (!y || dize(y.tipAile) || tipAdlari.has(y.aile)) continue;
    let k = karar.get(y.aile);
    if (k === undefined) {
      k = null;
      const w = y.aile.split(' ').filter(Boolean);
      // The shortest name that is a family, so that "X Bold Condensed"
      // beside "X" and "X Bold" goes under "X"; the words after it must all
      // be weight or width words.
      let son = w.length;
      while (son > 1 && agirlikSozcukleri(w, son - 1)) son--;
      for (let j = son; j < w.length; j++) {
        const ad = w.slice(0, j).join(' ');
        if (ad !== y.aile && adlar.has(ad)) {
          k = [ad, w.slice(j).join(' ')];
          break;
        }
      }
      karar.set(y.aile, k);
      if (k) birlesen.set(y.aile, k[0]);
    }
    if (k) {
      aile[i] = k[0];
      stil[i] = birlesikStil(k[1], y.stil);
    }
  }
  return { aile, stil, birlesen };
}
