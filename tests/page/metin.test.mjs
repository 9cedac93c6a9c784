// Every text of the page in both languages: each key of the text table has
// an English form of its own (or is one of the few words the languages
// share), and neither a script nor the document writes a Turkish text past
// the table. Needs only node.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { KOK } from './sunucu.mjs';
import { t, dilAyarla, metinAnahtarlari, AYNI_METINLER } from '../../page/metin.js';

test('every text key reads differently in Turkish and English', () => {
  const eksik = [];
  for (const anahtar of metinAnahtarlari()) {
    dilAyarla('tr');
    const tr = t(anahtar, 3, 4);
    dilAyarla('en');
    const en = t(anahtar, 3, 4);
    if (tr === en && !AYNI_METINLER.has(anahtar)) eksik.push(`${anahtar}: ${tr}`);
  }
  assert.deepEqual(eksik, [], 'texts without an English form');
});

test('scripts show no Turkish text of their own', () => {
  // Values of the index ("kısmi") are data, not texts.
  const veri = new Set(['kısmi', 'ı']);
  const sayfa = path.join(KOK, 'page');
  const bulunan = [];
  for (const ad of fs.readdirSync(sayfa).filter((d) => d.endsWith('.js') && d !== 'metin.js')) {
    fs.readFileSync(path.join(sayfa, ad), 'utf8').split('\n').forEach((satir, i) => {
      const kod = satir.replace(/\/\/.*$/, '');
      for (const [, , metin] of kod.matchAll(/(['"`])((?:(?!\1).)*)\1/g)) {
        if (/[çğıöşüÇĞİÖŞÜ]/.test(metin) && !veri.has(metin)) bulunan.push(`${ad}:${i + 1}: ${metin}`);
      }
    });
  }
  assert.deepEqual(bulunan, []);
});

test('the document shows no Turkish text of its own', () => {
  // Its texts come from the table through data-t attributes; an option's
  // value is data.
  const html = fs.readFileSync(path.join(KOK, 'page', 'index.html'), 'utf8');
  const bulunan = [];
  for (const [, metin] of html.matchAll(/>([^<]+)</g)) if (/[çğıöşüÇĞİÖŞÜ]/.test(metin)) bulunan.push(metin.trim());
  for (const [, ad, metin] of html.matchAll(/\s(aria-label|title|placeholder|alt)="([^"]*)"/g)) {
    if (/[çğıöşüÇĞİÖŞÜ]/.test(metin)) bulunan.push(`${ad}="${metin}"`);
  }
  assert.deepEqual(bulunan, []);
});
