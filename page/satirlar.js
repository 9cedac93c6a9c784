// Rows of library faces outside the list (similar faces, the comparison):
// the face's name, its preview and its activation switch. The views that
// show them hand in the page's shared services (`uyg`, see gorunumler.js) and
// handle clicks on [data-eylem] themselves; anahtarlariYaz brings the
// switches of a container up to date after the active set changed.

import { t } from './metin.js';
import { AILE, STIL, kendiOrnegi } from './dizin.js';
import { onizlemeGoster } from './onizleme.js';
import { el, ikon } from './ui.js';

export function anahtarYap(dataset) {
  return el('button', { class: 'anahtar', role: 'switch', 'aria-checked': 'false', dataset: { eylem: 'anahtar', ...dataset } },
    el('span', { class: 'anahtar-top' }));
}

// The name a face is known by everywhere: its font's own family and style.
export function yuzAdi(k, id) {
  const r = k.satirlar[id];
  return `${r[AILE]} ${r[STIL]}`;
}

// li: one face. `ek` are elements placed after the name (a score); `odak`
// keys the switch, so that a redrawn list gives the focus back; `cikar`
// adds a button that takes the row out of its view.
export function yuzSatiri(uyg, id, { ek = [], odak = '', cikar = false } = {}) {
  const k = uyg.kitaplik();
  return el('li', { class: 'yz-satir', dataset: { id } },
    el('div', { class: 'yz-ad' },
      el('button', { class: 'yz-ad-dugme', dataset: { eylem: 'ayrinti', id, odak: odak && `${odak}-ad` }, text: yuzAdi(k, id), title: t('ayrintiAc') }),
      ...ek),
    el('div', { class: 'onizleme bekliyor', dataset: { id } }),
    el('div', { class: 'yz-sag' },
      cikar ? el('button', { class: 'ikon-dugme', dataset: { eylem: 'cikar', id }, title: t('karsilastirmadanCikar'), 'aria-label': `${yuzAdi(k, id)}: ${t('karsilastirmadanCikar')}` }, ikon('kapat')) : null,
      anahtarYap({ id, odak })));
}

// Previews of every row in `kap`: `metin` (the face's own-script sample
// where it has one and `kendi` is set) at `boyut` pixels, asked for as view `yer`.
export function onizlemeleriYaz(uyg, kap, { metin, boyut, yer, kendi = true }) {
  const k = uyg.kitaplik();
  for (const o of kap.querySelectorAll('.yz-satir .onizleme')) {
    const id = Number(o.dataset.id);
    const r = k.satirlar[id];
    if (!r) continue;
    const ozel = kendi ? kendiOrnegi(r) : null;
    onizlemeGoster(o, {
      id,
      metin: ozel ? ozel.metin : metin,
      boyut,
      yedek: yuzAdi(k, id),
      bozukBaslik: t('onizlemeYok'),
      surum: uyg.onizlemeSurumu(id),
      yer,
    });
  }
}

export function anahtarlariYaz(uyg, kap) {
  const k = uyg.kitaplik();
  const etkin = uyg.etkin(), bekleyen = uyg.bekleyen();
  for (const sw of kap.querySelectorAll('.yz-satir .anahtar')) {
    const id = Number(sw.dataset.id);
    if (!k.satirlar[id]) continue;
    const acik = etkin.has(id);
    sw.setAttribute('aria-checked', String(acik));
    sw.title = acik ? t('kapat') : t('ac');
    sw.setAttribute('aria-label', `${yuzAdi(k, id)}: ${sw.title}`);
    sw.disabled = bekleyen.has(id);
    sw.closest('.yz-satir').classList.toggle('etkin', acik);
  }
}

// A switch clicked in a row: the face goes on or off.
export function anahtarTiklandi(uyg, b) {
  const id = Number(b.dataset.id);
  if (uyg.etkin().has(id)) uyg.kapat([id]);
  else uyg.ac([id]);
}
