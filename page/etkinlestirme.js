// Turning faces on and off: requests for a few faces, the active view's
// faces turned off at once, the undo each offers while its notice is up,
// and what the program reports of clashes and failures.

import { t } from './metin.js';
import { bildir } from './ui.js';
import { S, diziMi, dizeler } from './durum.js';
import { cagir } from './cagir.js';
import { liste } from './gorunumler.js';
import { etkinDegisti } from './kutuphane.js';
import { suzgecVar } from './ust.js';

export async function ac(idler) {
  idler = idler.filter((id) => !S.etkin.has(id) && !S.bekleyen.has(id));
  if (!idler.length) return;
  for (const id of idler) S.bekleyen.add(id);
  liste.tazele();
  const y = await cagir('ac', { idler });
  for (const id of idler) S.bekleyen.delete(id);
  if (y) {
    if (diziMi(y.etkin)) S.etkin = new Set(y.etkin.filter(Number.isInteger));
    if (diziMi(y.son)) S.ayar.son = dizeler(y.son);
    sonucBildir(y);
  }
  etkinDegisti();
}

export async function kapat(idler) {
  idler = idler.filter((id) => S.etkin.has(id) && !S.bekleyen.has(id));
  if (!idler.length) return;
  for (const id of idler) S.bekleyen.add(id);
  liste.tazele();
  const y = await cagir('kapat', { idler });
  for (const id of idler) S.bekleyen.delete(id);
  if (y && diziMi(y.etkin)) S.etkin = new Set(y.etkin.filter(Number.isInteger));
  etkinDegisti();
}

// The faces the active view shows, which its button turns off.
export function gorunenAciklar() {
  if (S.kapsam.tur !== 'acik') return [];
  const idler = [];
  for (const s of S.sonuc) for (const id of s.yuzler) if (S.etkin.has(id) && !S.bekleyen.has(id)) idler.push(id);
  return idler;
}

// Turns off what the active view shows (everything when no filter narrows
// it), and offers for a while to turn exactly those faces on again.
export async function gorunenleriKapat() {
  const idler = gorunenAciklar();
  if (idler.length) await geriAlinirKapat(suzgecVar() ? { idler } : {});
}


// The undo that Edit → Undo reaches while its notice is up.
let geriAlinacak = null;

// Deactivates, then says how many styles went.
export async function geriAlinirKapat(argumanlar) {
  const once = new Set(S.etkin);
  const y = await cagir('kapat', argumanlar);
  if (y && diziMi(y.etkin)) S.etkin = new Set(y.etkin.filter(Number.isInteger));
  etkinDegisti();
  kapananiBildir([...once].filter((id) => !S.etkin.has(id)));
}

// Activates, then says how many styles went on and offers to turn exactly
// those off again.
export async function geriAlinirAc(idler) {
  const once = new Set(S.etkin);
  await ac(idler);
  const acilan = idler.filter((id) => S.etkin.has(id) && !once.has(id));
  if (acilan.length) {
    geriAlinacak = bildir({ satirlar: [t('acildi', acilan.length)], sure: 8000, eylem: { text: t('geriAl'), fn: () => kapat(acilan) } });
  }
}

// Says how many styles went and offers to bring exactly those back.
export function kapananiBildir(kapanan) {
  if (!kapanan.length) return;
  geriAlinacak = bildir({ satirlar: [t('kapandi', kapanan.length)], sure: 8000, eylem: { text: t('geriAl'), fn: () => ac(kapanan) } });
}

function yaziAlaninda() {
  const a = document.activeElement;
  return (a instanceof HTMLInputElement && !['checkbox', 'radio', 'range', 'button'].includes(a.type))
    || a instanceof HTMLTextAreaElement || !!(a && a.isContentEditable);
}

// Edit → Undo: the page's last undoable command while its notice is up,
// unless a text field has the focus; the text's own undo otherwise.
export function geriAl() {
  const b = geriAlinacak;
  if (b && b.isConnected && !yaziAlaninda()) {
    geriAlinacak = null;
    b.querySelector('.bildirim-eylem').click();
    return;
  }
  document.execCommand('undo');
}

// Clashes and failures are the user's business: show them as they are.
function sonucBildir(y) {
  const cakisan = dizeler(y.cakisan), hata = dizeler(y.hata);
  if (cakisan.length || hata.length) {
    const satirlar = [];
    if (cakisan.length) satirlar.push(t('cakisan'), ...cakisan.map((s) => '• ' + s));
    if (hata.length) satirlar.push(t('hataliDosya'), ...hata.map((s) => '• ' + s));
    bildir({ baslik: t('acilamadi'), satirlar, tur: 'uyari', sure: 0 });
  }
  const office = dizeler(y.office);
  if (office.length) bildir({ satirlar: [t('officeUyari', office.join(', '))], tur: 'uyari', sure: 10000 });
}

export function aileAnahtari(a) {
  const kapali = a.yuzler.filter((id) => !S.etkin.has(id));
  if (kapali.length) ac(kapali);
  else kapat(a.yuzler.slice());
}
