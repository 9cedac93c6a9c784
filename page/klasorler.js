// The library's folders: added and removed, scanned again with a report of
// what changed, the files that could not be read, and the progress of a
// scan and of the web previews' preparation in the sidebar.

import { t, sayi } from './metin.js';
import { el, pencere, bildir, grubuKapat } from './ui.js';
import { S, $, dizeler } from './durum.js';
import { cagir } from './cagir.js';
import { dizinUygula } from './kutuphane.js';

function taramaBasla() {
  S.taramaIstegi++;
  ilerlemeCiz();
}

export function taramaBitti() {
  S.tarama = null;
  ilerlemeCiz();
}

// The scan after the folder panel shows itself through its "tarama" events;
// while the panel is open nothing is scanning yet.
export async function klasorEkle() {
  const once = new Set(S.ayar.klasorler);
  const y = await cagir('klasorEkle', {});
  if (!y || y.iptal) return;
  dizinUygula(y);
  // A folder that brought no font is said so: the scan found nothing there.
  for (const kok of S.ayar.klasorler) {
    if (once.has(kok) || !S.k || S.k.kokAile.get(kok)) continue;
    bildir({ baslik: t('klasordeFontYok'), satirlar: [kok], tur: 'uyari', sure: 8000, kapatMetni: t('kapatDugme') });
  }
}

export async function klasorKaldir(kok) {
  const ok = await pencere({
    baslik: t('klasoruKaldir'),
    aciklama: t('klasorKaldirSoru', kok),
    dugmeler: [{ text: t('vazgec'), deger: null }, { text: t('kaldir'), birincil: true, tehlike: true }],
  });
  if (!ok) return;
  taramaBasla();
  const y = await cagir('klasorKaldir', { klasor: kok });
  S.taramaIstegi--;
  if (y) dizinUygula(y);
  ilerlemeCiz();
}

// The live faces of the index, by id.
function canlilar() {
  const c = new Set();
  if (S.dizin) for (const r of S.dizin.fontlar) if (Array.isArray(r) && r[9] === 0) c.add(r[0]);
  return c;
}

// Rescans and says what the scan changed: faces added and gone, files
// that could not be read.
export async function yenidenTara() {
  const once = canlilar();
  taramaBasla();
  const y = await cagir('tara', {});
  S.taramaIstegi--;
  if (y) dizinUygula(y);
  ilerlemeCiz();
  if (!y || !S.dizin) return;
  const sonra = canlilar();
  let eklenen = 0, giden = 0;
  for (const id of sonra) if (!once.has(id)) eklenen++;
  for (const id of once) if (!sonra.has(id)) giden++;
  const okunamayan = Number.isInteger(S.dizin.okunamayan) ? S.dizin.okunamayan : 0;
  const satirlar = eklenen || giden ? [t('taramaEklenen', eklenen), t('taramaGiden', giden)] : [t('taramaDegisiklikYok')];
  if (okunamayan) satirlar.push(t('okunamayan', okunamayan));
  grubuKapat('tarama');
  bildir({ baslik: t('taramaBitti'), satirlar, tur: okunamayan ? 'uyari' : 'bilgi', sure: 6000, grup: 'tarama', kapatMetni: t('kapatDugme') });
}

export async function okunamayanGoster() {
  const y = await cagir('okunamayan', {});
  if (!y) return;
  const liste_ = dizeler(y.liste);
  await pencere({
    baslik: t('okunamayanBaslik'),
    aciklama: t('okunamayanAciklama'),
    icerik: liste_.length
      ? el('div', { class: 'yol-listesi', text: liste_.join('\n') })
      : el('p', { text: t('listeBos') }),
    sinif: 'genis',
    dugmeler: [{ text: t('kapatDugme'), birincil: true }],
  });
}

export function ilerlemeCiz() {
  const tk = $('ilerleme-tarama');
  const tr = S.tarama;
  tk.hidden = !(tr || S.taramaIstegi > 0);
  if (!tk.hidden) {
    const oran = tr && tr.toplam > 0 ? Math.min(1, tr.bitti / tr.toplam) : 0;
    tk.querySelector('.ilerleme-sayi').textContent = tr ? t('tarandi', tr.bitti, tr.toplam) : '';
    tk.querySelector('.ilerleme-cubuk span').style.width = (oran * 100).toFixed(1) + '%';
    tk.classList.toggle('belirsiz', !tr);
  }
  const ak = $('ilerleme-ag');
  const ag = S.ag;
  ak.hidden = !ag;
  if (ag) {
    ak.querySelector('.ilerleme-sayi').textContent = `${sayi(ag.bitti)} / ${sayi(ag.toplam)}`;
    ak.querySelector('.ilerleme-cubuk span').style.width = (ag.toplam > 0 ? Math.min(1, ag.bitti / ag.toplam) * 100 : 0).toFixed(1) + '%';
  }
}
