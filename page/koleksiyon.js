// Collections as the sidebar works them: the faces a collection holds (every
// face of its families, whichever of a family's names it stores), the state
// of its switch, and adding families to it.

import { t } from './metin.js';
import { el } from './ui.js';

// Ids of the live faces of collection c's families, each once.
export function koleksiyonYuzleri(k, c) {
  const gorulen = new Set();
  const idler = [];
  for (const ad of c.aileler) {
    const f = k.aileNo.get(ad);
    if (f === undefined || gorulen.has(f)) continue;
    gorulen.add(f);
    idler.push(...k.aileler[f].yuzler);
  }
  return idler;
}

// The collection's switch: on when all its faces are, mixed when some are.
export function koleksiyonAnahtari(k, c, etkin, bekleyen) {
  const idler = koleksiyonYuzleri(k, c);
  let acik = 0, bekliyor = false;
  for (const id of idler) {
    if (etkin.has(id)) acik++;
    if (bekleyen.has(id)) bekliyor = true;
  }
  const durum = acik === 0 ? 'false' : acik === idler.length ? 'true' : 'mixed';
  const baslik = `${c.ad}: ${acik === idler.length && acik ? t('koleksiyonuKapat') : t('koleksiyonuAc')}`;
  return el('button', {
    class: 'anahtar kucuk gez-anahtar', role: 'switch', 'aria-checked': durum, title: baslik, 'aria-label': baslik,
    disabled: bekliyor || idler.length === 0, dataset: { koleksiyonAnahtari: c.ad },
  }, el('span', { class: 'anahtar-top' }));
}

// The collections with the families `adlar` added to collection `ad`
// (a family it holds under any name is not added again), and how many went in.
export function ailelerEklenmis(k, koleksiyonlar, ad, adlar) {
  let eklenen = 0;
  const yeni = koleksiyonlar.map((c) => {
    const kopya = { ad: c.ad, renk: c.renk, aileler: c.aileler.slice() };
    if (c.ad !== ad) return kopya;
    const var_ = new Set(kopya.aileler.map((x) => k.aileNo.get(x)).filter((f) => f !== undefined));
    for (const a of adlar) {
      const f = k.aileNo.get(a);
      if (f === undefined || var_.has(f)) continue;
      var_.add(f);
      kopya.aileler.push(a);
      eklenen++;
    }
    return kopya;
  });
  return { yeni, eklenen };
}
