// The rows of the library list: a family's header (its name, styles, kind,
// Turkish coverage, star, menu and switch, and its preview face's sample)
// and a face's row, made empty once per kind and filled for the item they
// show (see liste.js).

import { t, sayi, yaziAdi } from './metin.js';
import { adlardaVar, kendiOrnegi, TURLER, AILE, STIL, PS, TR, EKSIK, BOYUT, ZAMAN } from './dizin.js';
import { onizlemeGoster } from './onizleme.js';
import { el, ikon } from './ui.js';
import { S } from './durum.js';
import { secim } from './gorunumler.js';
import { genisMi } from './kutuphane_listesi.js';

export function onizlemeMetni() {
  return S.onizleme || t('onizlemeVarsayilan');
}

// A preview shows the sample text in the face; until it has arrived (or
// when the face cannot be drawn) the row shows the face's name.
// A face that cannot draw the sample shows a sample in its own script.
function onizlemeYaz(kap, id) {
  const r = S.k.satirlar[id];
  const kendi = kendiOrnegi(r);
  onizlemeGoster(kap, {
    id,
    metin: kendi ? kendi.metin : onizlemeMetni(),
    boyut: S.boyut,
    yedek: `${r[AILE]} ${r[STIL]}`,
    bozukBaslik: t('onizlemeYok'),
    surum: S.onizlemeSurumu.get(id) || 0,
    // The file's size and modification time: a font updated in place is drawn anew.
    dosya: r.length > ZAMAN ? `${r[BOYUT]}-${r[ZAMAN]}` : '',
    yer: 'l',
  });
}

export function trRozet(tr, eksik) {
  const e = el('span', { class: 'rozet tr tr-' + (tr === 'kısmi' ? 'kismi' : tr), text: 'TR' });
  e.title = tr === 'tam' ? t('trTamAciklama') : t('eksikHarfler', eksik || '—');
  return e;
}

// The mark of a row whose preview is a sample in the face's own script.
function kendiYaziRozeti(r) {
  const o = kendiOrnegi(r);
  if (!o) return null;
  return el('span', { class: 'rozet kendi-yazi', text: t('kendiYazi'), title: t('kendiYaziAciklama', o.yazi ? yaziAdi(o.yazi) : '—') });
}

export function yuzRozetleri(r) {
  return [trRozet(r[TR], r[EKSIK]), kendiYaziRozeti(r)].filter(Boolean);
}

function turAdi(tur) {
  return TURLER.includes(tur) ? t('tur_' + tur) : tur;
}

function anahtar(durumu, baslik, eylem) {
  return el('button', {
    class: 'anahtar',
    role: 'switch',
    'aria-checked': durumu,
    title: baslik,
    'aria-label': baslik,
    dataset: { eylem },
  }, el('span', { class: 'anahtar-top' }));
}

// The box that chooses a row's face for comparing.
function secimKutusu() {
  return el('input', { type: 'checkbox', class: 'sec-kutu', dataset: { eylem: 'sec' }, tabindex: '-1' });
}

export function satirYap(tur) {
  if (tur === 0) {
    return el('div', { class: 'satir aile' },
      secimKutusu(),
      el('div', { class: 'aile-ust' },
        el('button', { class: 'ac-kapa', dataset: { eylem: 'genislet' } }, ikon('ok')),
        el('span', { class: 'aile-ad' }),
        el('span', { class: 'aile-meta' }),
        el('span', { class: 'rozetler' }),
        el('span', { class: 'bosluk' }),
        el('button', { class: 'ikon-dugme ayrinti-dugme', dataset: { eylem: 'ayrinti' } }, ikon('bilgi')),
        el('button', { class: 'ikon-dugme yildiz', dataset: { eylem: 'yildiz' } }, ikon('yildiz')),
        el('button', { class: 'ikon-dugme daha', dataset: { eylem: 'aileMenu' } }, ikon('daha')),
        anahtar('false', '', 'aileAnahtar')),
      el('div', { class: 'onizleme' }));
  }
  return el('div', { class: 'satir yuz' },
    secimKutusu(),
    el('div', { class: 'yuz-sol', dataset: { eylem: 'ayrinti' } }, el('span', { class: 'yuz-stil' }), el('span', { class: 'yuz-ps' })),
    el('div', { class: 'onizleme' }),
    el('div', { class: 'yuz-sag' },
      el('span', { class: 'rozetler' }),
      el('button', { class: 'ikon-dugme ayrinti-dugme', dataset: { eylem: 'ayrinti' } }, ikon('bilgi')),
      el('button', { class: 'ikon-dugme daha', dataset: { eylem: 'yuzMenu' } }, ikon('daha')),
      anahtar('false', '', 'yuzAnahtar')));
}

// The face a list row stands for: a face row's own, a family row's
// preview face among those the view shows.
export function satirYuzu(i) {
  if (S.turler[i] !== 0) return S.deger[i];
  const s = S.sonuc[S.deger[i]];
  const a = S.k.aileler[s.f];
  return s.yuzler.includes(a.temsil) ? a.temsil : s.yuzler[0];
}

export function satirDoldur(e, i) {
  const k = S.k;
  e.classList.toggle('imlec', i === S.imlec);
  const secili = secim.var(satirYuzu(i));
  e.classList.toggle('secili', secili);
  const kutu = e.querySelector('.sec-kutu');
  kutu.checked = secili;
  kutu.setAttribute('aria-label', t('secimKutusu'));
  e.querySelector('.ayrinti-dugme').title = t('ayrintilar');
  if (S.turler[i] === 0) {
    const s = S.sonuc[S.deger[i]];
    const a = k.aileler[s.f];
    const temsil = s.yuzler.includes(a.temsil) ? a.temsil : s.yuzler[0];
    const genis = genisMi(a.ad);
    e.classList.toggle('genis', genis);
    e.querySelector('.ac-kapa').title = genis ? t('daralt') : t('genislet');
    e.querySelector('.aile-ad').textContent = a.ad;
    const n = a.yuzler.length;
    e.querySelector('.aile-meta').textContent = s.yuzler.length === n
      ? t('stilSayisi', n) : `${sayi(s.yuzler.length)} / ${t('stilSayisi', n)}`;
    const rz = e.querySelector('.rozetler');
    const [tr, eksik] = aileTr(a);
    rz.replaceChildren(...[el('span', { class: 'rozet tur', text: turAdi(a.tur) }), trRozet(tr, eksik), kendiYaziRozeti(k.satirlar[temsil])].filter(Boolean));
    const yildizli = adlardaVar(k, S.ayar.yildiz, s.f);
    const y = e.querySelector('.yildiz');
    y.classList.toggle('secili', yildizli);
    y.title = yildizli ? t('yildiziKaldir') : t('yildizla');
    y.setAttribute('aria-pressed', String(yildizli));
    e.querySelector('.daha').title = t('daha');
    let acik = 0, bekleyen = false;
    for (const id of a.yuzler) {
      if (S.etkin.has(id)) acik++;
      if (S.bekleyen.has(id)) bekleyen = true;
    }
    const sw = e.querySelector('.anahtar');
    sw.setAttribute('aria-checked', acik === 0 ? 'false' : acik === n ? 'true' : 'mixed');
    sw.title = acik === n ? t('aileyiKapat') : t('aileyiAc');
    sw.setAttribute('aria-label', sw.title);
    sw.disabled = bekleyen;
    e.classList.toggle('etkin', acik > 0);
    onizlemeYaz(e.querySelector('.onizleme'), temsil);
  } else {
    const id = S.deger[i];
    const r = k.satirlar[id];
    e.querySelector('.yuz-stil').textContent = k.stiller[id];
    e.querySelector('.yuz-ps').textContent = r[PS];
    e.querySelector('.rozetler').replaceChildren(...yuzRozetleri(r));
    e.querySelector('.daha').title = t('daha');
    const acik = S.etkin.has(id);
    const sw = e.querySelector('.anahtar');
    sw.setAttribute('aria-checked', String(acik));
    sw.title = acik ? t('kapat') : t('ac');
    sw.setAttribute('aria-label', `${k.stiller[id]}: ${sw.title}`);
    sw.disabled = S.bekleyen.has(id);
    e.classList.toggle('etkin', acik);
    e.dataset.id = id;
    onizlemeYaz(e.querySelector('.onizleme'), id);
  }
}

// Turkish coverage of a family: the worst of its faces, and the letters
// that any of them lacks.
function aileTr(a) {
  let en = 'tam';
  const eksik = new Set();
  for (const id of a.yuzler) {
    const r = S.k.satirlar[id];
    if (r[TR] === 'yok') en = 'yok';
    else if (r[TR] === 'kısmi' && en === 'tam') en = 'kısmi';
    for (const h of r[EKSIK]) eksik.add(h);
  }
  return [en, [...eksik].join('')];
}
