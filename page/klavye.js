// The keyboard: in the list, and the page's own shortcuts.

import { menuKapat } from './ui.js';
import { S, $ } from './durum.js';
import { liste, ayrintiAc } from './gorunumler.js';
import { genisMi, imlecKoy, genisletDegistir } from './kutuphane_listesi.js';
import { satirYuzu } from './liste_satirlari.js';
import { ac, kapat, aileAnahtari } from './etkinlestirme.js';

// Keyboard in the list: arrows move, Space switches, Enter opens the
// details of the row's face, the side arrows open and close a family.
export function listedeTus(e) {
  if (!S.k || !S.turler.length) return;
  // Space and Enter on a row's own buttons keep their usual meaning.
  if ((e.key === ' ' || e.key === 'Enter') && e.target !== $('liste')) return;
  const n = S.turler.length;
  const i = S.imlec;
  const aile = (j) => S.k.aileler[S.sonuc[S.deger[j]].f];
  let yeni = null;
  switch (e.key) {
    case 'ArrowDown': yeni = Math.min(n - 1, i + 1); break;
    case 'ArrowUp': yeni = Math.max(0, i - 1); break;
    case 'Home': yeni = 0; break;
    case 'End': yeni = n - 1; break;
    case 'PageDown': yeni = Math.min(n - 1, Math.max(0, i) + 8); break;
    case 'PageUp': yeni = Math.max(0, i - 8); break;
    case ' ':
      if (i < 0) return;
      if (S.turler[i] === 0) aileAnahtari(aile(i));
      else (S.etkin.has(S.deger[i]) ? kapat([S.deger[i]]) : ac([S.deger[i]]));
      break;
    case 'Enter':
      if (i < 0) return;
      ayrintiAc(satirYuzu(i), 'genel', i);
      break;
    case 'ArrowRight':
    case 'ArrowLeft': {
      if (i < 0) return;
      // On a face, the side arrows act on its family's header.
      let j = i;
      while (j > 0 && S.turler[j] !== 0) j--;
      const a = aile(j);
      const genis = genisMi(a.ad);
      if ((e.key === 'ArrowRight' && genis) || (e.key === 'ArrowLeft' && !genis)) return;
      S.imlec = j;
      genisletDegistir(a.ad);
      liste.goster(j);
      break;
    }
    default: return;
  }
  e.preventDefault();
  if (yeni !== null) {
    $('liste').focus({ preventScroll: true });
    imlecKoy(yeni);
  }
}

// Ctrl+F or / (outside a text field and a dialog) goes to the search field;
// Escape closes a menu.
export function sayfadaTus(e) {
  const yaziyor = e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement;
  if (((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'f') || (e.key === '/' && !yaziyor && !document.querySelector('dialog[open]'))) {
    e.preventDefault();
    aramayaOdaklan();
  } else if (e.key === 'Escape') {
    menuKapat();
  }
}

export function aramayaOdaklan() {
  const a = $('ara');
  a.focus();
  a.select();
}
