// How the page groups faces into families (page/aileler.js): with a library
// given, the families before and after the grouping and every legacy family
// that went under another, to be checked by eye; then the cost of grouping
// 100,000 faces. Prints figures; needs only node.
//
//   node bench/families_bench.mjs [LIBRARY.json] [--all]
//
// LIBRARY.json is either a page index ({"fontlar": [...]}, the "dizin"
// reply) or the library as `glifora-cli list --json` prints it. For the font
// corpus (scripts/test-fonts), in a library of its own:
//   export XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
//   glifora-cli folders add ~/.cache/glifora/font-corpus && glifora-cli scan
//   glifora-cli list --json > corpus-faces.json
// --all lists every merge; otherwise the first 200.
import fs from 'node:fs';
import { performance } from 'node:perf_hooks';
import { ailelereAyir } from '../page/aileler.js';
import { kur, ekler, AILE, STIL, SILINDI } from '../page/dizin.js';

const argumanlar = process.argv.slice(2);
const dosya = argumanlar.find((a) => !a.startsWith('--'));
const hepsi = argumanlar.includes('--all');

// Index rows from either form of library.
function satirlar(veri) {
  if (veri && Array.isArray(veri.fontlar)) return veri.fontlar;
  if (!Array.isArray(veri)) throw new Error('neither a page index nor a list of faces');
  return veri.map((y, i) => {
    const ek = {};
    for (const k of ['tipAile', 'tipStil', 'ornek', 'yazi']) if (typeof y[k] === 'string' && y[k]) ek[k] = y[k];
    return [Number.isInteger(y.id) ? y.id : i, y.kok || '', y.grup || '', String(y.aile || ''), String(y.stil || ''), y.ps || '',
      y.tr || '', y.eksik || '', y.tur || '', y.silindi ? 1 : 0, y.boyut || 0, y.zaman || 0, ek];
  });
}

function olc(ad, n, fn) {
  const sureler = [];
  for (let i = 0; i < 7; i++) {
    const t0 = performance.now();
    fn();
    sureler.push(performance.now() - t0);
  }
  sureler.sort((a, b) => a - b);
  console.log(`${ad.padEnd(52)} ${sureler[3].toFixed(1).padStart(8)} ms  (min ${sureler[0].toFixed(1)}, max ${sureler[6].toFixed(1)}; ${n.toLocaleString('en-US')} faces)`);
}

if (dosya) {
  const fontlar = satirlar(JSON.parse(fs.readFileSync(dosya, 'utf8')));
  const canli = fontlar.filter((r) => Array.isArray(r) && r.length >= 10 && r[SILINDI] !== 1);
  const once = new Set(canli.map((r) => String(r[AILE])));
  const tipli = canli.filter((r) => typeof ekler(r).tipAile === 'string').length;
  const k = kur({ fontlar }, 'en');
  console.log(`library ${dosya}: ${canli.length.toLocaleString('en-US')} live faces, ${tipli.toLocaleString('en-US')} with a typographic family`);
  console.log(`families by the index's own name: ${once.size.toLocaleString('en-US')}`);
  console.log(`families as the page groups them:  ${k.aileler.length.toLocaleString('en-US')}`);
  console.log(`legacy families merged into another: ${k.birlesen.size.toLocaleString('en-US')}`);
  const liste = [...k.birlesen].sort((a, b) => a[1].localeCompare(b[1]) || a[0].localeCompare(b[0]));
  for (const [eski, yeni] of hepsi ? liste : liste.slice(0, 200)) {
    const f = k.aileNo.get(yeni);
    const stiller = k.aileler[f].yuzler.filter((id) => fontlar[id][AILE] === eski).map((id) => `${fontlar[id][STIL]} → ${k.stiller[id]}`);
    console.log(`  ${eski}  →  ${yeni}   (${stiller.join(', ')})`);
  }
  if (!hepsi && liste.length > 200) console.log(`  … ${liste.length - 200} more (--all lists them)`);
  console.log('');
}

// 100,000 faces: a tenth of the designs split into legacy weight families
// the way fonts without typographic names are, a third named
// typographically, the rest plain four-style families.
const N = 100000;
const AGIRLIKLAR = ['Thin', 'ExtraLight', 'Light', 'Medium', 'SemiBold', 'ExtraBold', 'Black'];
const fontlar = [];
for (let aile = 0; fontlar.length < N; aile++) {
  const ad = `Aile ${String(aile).padStart(6, '0')} ${aile % 3 ? 'Sans' : 'Serif'}`;
  const ekle = (legacy, stil, ek) => fontlar.push([fontlar.length, '/k', '', legacy, stil, `${legacy}-${stil}`.replace(/ /g, ''), 'tam', '', 'sans', 0, 0, 0, ...(ek ? [ek] : [])]);
  if (aile % 10 === 0) {
    for (const s of ['Regular', 'Italic', 'Bold', 'Bold Italic']) ekle(ad, s);
    for (const w of AGIRLIKLAR) for (const s of ['Regular', 'Italic']) ekle(`${ad} ${w}`, s);
  } else if (aile % 3 === 0) {
    for (const w of ['Light', 'Regular', 'Medium', 'Bold']) ekle(ad, w, { tipAile: ad, tipStil: w });
  } else {
    for (const s of ['Regular', 'Italic', 'Bold', 'Bold Italic']) ekle(ad, s);
  }
}
fontlar.length = N;
const girdi = fontlar.map((r) => ({ aile: r[AILE], stil: r[STIL], tipAile: ekler(r).tipAile, tipStil: ekler(r).tipStil }));
const k = kur({ fontlar }, 'en');
console.log(`generated library: ${N.toLocaleString('en-US')} faces, ${new Set(fontlar.map((r) => r[AILE])).size.toLocaleString('en-US')} families by name, ${k.aileler.length.toLocaleString('en-US')} grouped, ${k.birlesen.size.toLocaleString('en-US')} merged`);
olc('grouping alone (ailelereAyir)', N, () => ailelereAyir(girdi));
olc('the whole page library (kur: group, sort, count)', N, () => kur({ fontlar }, 'en'));
