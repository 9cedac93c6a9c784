// Glifora's page: the library view, its filters, collections, folders and
// settings. Everything it shows comes from the page index ("dizin") and the
// events that the program sends through window.olay; every change goes back
// as a request on the "api" channel.

import { istek } from './kopru.js';
import { t, dilAyarla, dilKodu, sayi, yaziAdi } from './metin.js';
import {
  kur, suz, sayimlar, bosSuzgec, adlardaVar, kendiOrnegi, TURLER,
  KOK, GRUP, AILE, STIL, PS, TR, EKSIK, BOYUT, ZAMAN,
} from './dizin.js';
import { SanalListe } from './liste.js';
import { onizlemeGoster, gelenOnizlemeSayisi, metinRenginiUnut, SATIR, TASMA } from './onizleme.js';
import { el, ikon, menuAc, menuKapat, pencere, bildir, grubuKapat } from './ui.js';
import { Bulucu } from './bulucu.js';
import { Ayrinti } from './ayrinti.js';
import { Karsilastir, EN_FAZLA } from './karsilastir.js';
import { Secim } from './secim.js';
import { surukleKur } from './surukle.js';
import { koleksiyonYuzleri, koleksiyonAnahtari, ailelerEklenmis } from './koleksiyon.js';

const RENKLER = ['#2ec4b6', '#4c8bf5', '#9b5de5', '#f15bb5', '#e76f51', '#f4a261', '#e9c46a', '#8ab17d', '#6c757d'];
const VARSAYILAN_RENK = '#2ec4b6';
// A colour's name for menus and tooltips; a colour from elsewhere shows as it is.
const renkAdi = (r) => (RENKLER.includes(r.toLowerCase()) ? t('renk' + RENKLER.indexOf(r.toLowerCase())) : r);

const S = {
  dizin: null,
  k: null,
  dil: 'tr',
  etkin: new Set(),
  ayar: bosAyar(),
  sayim: null,
  kapsam: { tur: 'hepsi' },
  suzgec: bosSuzgec(),
  hepsiAcik: false,
  ters: new Set(), // families whose expansion differs from hepsiAcik
  sonuc: [],
  turler: new Uint8Array(0),
  deger: new Int32Array(0),
  onizleme: '',
  boyut: 40,
  onizlemeSurumu: new Map(), // face id → how often a rescan put another face behind it
  arayuzYuklendi: false,
  bekleyen: new Set(), // face ids with a request on the way
  tarama: null,
  taramaIstegi: 0,
  ag: null,
  acikKoklar: new Set(),
  imlec: -1, // the list row that the keyboard works on
};

function bosAyar() {
  return {
    klasorler: [], yontem: 'kayit', cikistaKapat: false, yildiz: [], son: [],
    arayuz: {}, dil: '', koleksiyonlar: [],
  };
}

const $ = (id) => document.getElementById(id);

// ---------------------------------------------------------------- requests

// cagir(yol, args) → reply object, or null after showing what went wrong.
async function cagir(yol, argumanlar) {
  let y;
  try {
    y = await istek(yol, argumanlar);
  } catch (e) {
    bildir({ baslik: t('hataBaslik'), satirlar: [e.message], tur: 'hata', sure: 8000 });
    return null;
  }
  if (y && typeof y.hata === 'string') {
    bildir({ baslik: t('hataBaslik'), satirlar: [y.hata], tur: 'hata', sure: 8000 });
    return null;
  }
  return y;
}

function diziMi(x) {
  return Array.isArray(x);
}

function dizeler(x) {
  return diziMi(x) ? x.filter((s) => typeof s === 'string') : [];
}

function ayarOku(a) {
  const v = bosAyar();
  if (!a || typeof a !== 'object') return v;
  v.klasorler = dizeler(a.klasorler);
  v.yontem = a.yontem === 'kopya' ? 'kopya' : 'kayit';
  v.cikistaKapat = a.cikistaKapat === true;
  v.yildiz = dizeler(a.yildiz);
  v.son = dizeler(a.son);
  v.arayuz = a.arayuz && typeof a.arayuz === 'object' && !diziMi(a.arayuz) ? { ...a.arayuz } : {};
  v.dil = typeof a.dil === 'string' ? a.dil : '';
  v.koleksiyonlar = koleksiyonlariOku(a.koleksiyonlar);
  return v;
}

function koleksiyonlariOku(x) {
  return diziMi(x)
    ? x.filter((c) => c && typeof c.ad === 'string').map((c) => ({
      ad: c.ad,
      renk: typeof c.renk === 'string' && /^#[0-9a-fA-F]{6}$/.test(c.renk) ? c.renk : VARSAYILAN_RENK,
      aileler: dizeler(c.aileler),
    }))
    : [];
}

function durum() {
  return {
    etkin: S.etkin,
    yildiz: S.ayar.yildiz,
    son: S.ayar.son,
    koleksiyonlar: S.ayar.koleksiyonlar,
  };
}

// ---------------------------------------------------------------- index

function dizinUygula(d) {
  if (!d || typeof d !== 'object' || !diziMi(d.fontlar)) return;
  const eski = S.k;
  S.dizin = d;
  S.dil = d.dil === 'en' ? 'en' : 'tr';
  dilAyarla(S.dil);
  S.ayar = ayarOku(d.ayar);
  S.etkin = new Set(diziMi(d.etkin) ? d.etkin.filter(Number.isInteger) : []);
  S.k = kur(d, S.dil);
  if (eski) {
    // A rescan may put another face behind an id: its preview is drawn anew.
    for (const id of Object.keys(S.k.satirlar)) {
      const a = eski.satirlar[id], b = S.k.satirlar[id];
      if (!a || a[KOK] !== b[KOK] || a[AILE] !== b[AILE] || a[STIL] !== b[STIL] || a[PS] !== b[PS]) {
        S.onizlemeSurumu.set(Number(id), (S.onizlemeSurumu.get(Number(id)) || 0) + 1);
      }
    }
  }
  if (!S.arayuzYuklendi) {
    S.arayuzYuklendi = true;
    S.onizleme = typeof S.ayar.arayuz.onizleme === 'string' ? S.ayar.arayuz.onizleme : '';
    const b = parseInt(S.ayar.arayuz.boyut, 10);
    S.boyut = b >= 12 && b <= 120 ? b : 40;
    $('onizleme').value = S.onizleme;
    $('boyut').value = S.boyut;
    $('boyut-deger').textContent = S.boyut;
  }
  // A view whose collection or folder is gone falls back to the whole library.
  const k = S.kapsam;
  if ((k.tur === 'koleksiyon' && !S.ayar.koleksiyonlar.some((c) => c.ad === k.ad))
    || (k.tur === 'klasor' && !S.ayar.klasorler.includes(k.kok))) {
    S.kapsam = { tur: 'hepsi' };
  }
  taramaBitti();
  gorunumUygula();
  metinleriYaz();
  hepsiniYenile(false);
  ayarlarYenile();
  bulucu.dizinDegisti();
  secim.suz((id) => S.k.yuzAile[id] >= 0);
  for (const g of gorunumler) g.dizinDegisti();
}

// ---------------------------------------------------------------- style

const koyuSorgu = window.matchMedia ? window.matchMedia('(prefers-color-scheme: dark)') : null;

// Light or dark: the user's choice ("gorunum"), else the desktop's.
function gorunumUygula() {
  const secim = S.ayar.arayuz.gorunum;
  const koyu = secim === 'koyu' || (secim !== 'acik' && !!(koyuSorgu && koyuSorgu.matches));
  const yeni = koyu ? 'koyu' : 'acik';
  if (document.documentElement.dataset.gorunum === yeni) return;
  document.documentElement.dataset.gorunum = yeni;
  // Previews are drawn in the text colour of the style.
  metinRenginiUnut();
  if (S.k) {
    liste.tazele();
    bulucu.dizinDegisti();
  }
}
if (koyuSorgu) koyuSorgu.addEventListener('change', gorunumUygula);

// After any change of the index, active set or settings.
function hepsiniYenile(basaDon) {
  if (!S.k) return;
  S.sayim = sayimlar(S.k, durum());
  kenarCiz();
  ustCiz();
  suzVeCiz(basaDon);
}

function genisMi(ad) {
  return S.hepsiAcik !== S.ters.has(ad);
}

function kapsamSuzgec() {
  const s = S.suzgec;
  return { ...s, yalnizAcik: s.yalnizAcik || S.kapsam.tur === 'acik' };
}

function suzVeCiz(basaDon) {
  if (!S.k) return;
  S.sonuc = suz(S.k, S.kapsam, kapsamSuzgec(), durum());
  let n = S.sonuc.length;
  for (const s of S.sonuc) if (genisMi(S.k.aileler[s.f].ad)) n += s.yuzler.length;
  const turler = new Uint8Array(n);
  const deger = new Int32Array(n);
  let i = 0;
  for (let j = 0; j < S.sonuc.length; j++) {
    const s = S.sonuc[j];
    turler[i] = 0;
    deger[i++] = j;
    if (genisMi(S.k.aileler[s.f].ad)) {
      for (const id of s.yuzler) {
        turler[i] = 1;
        deger[i++] = id;
      }
    }
  }
  S.turler = turler;
  S.deger = deger;
  if (basaDon || S.imlec >= n) S.imlec = -1;
  liste.ayarla(turler, yukseklikler(), basaDon);
  ozetCiz();
  bosCiz();
}

// Heights of a family's row and of a style's. A family's preview line
// stands 42 pixels below its row's top (padding, the header), which is room
// enough above it up to 110 pixels; a style's is in the middle of its row.
function yukseklikler() {
  const b = S.boyut, kutu = SATIR * b, tasma = TASMA * b;
  const aile = 42 + Math.max(0, tasma - 42) + kutu + Math.max(16, tasma);
  const yuz = Math.max(kutu + 2 * Math.max(11, tasma), 52);
  return [Math.round(aile), Math.round(yuz)];
}

// ---------------------------------------------------------------- rows

function onizlemeMetni() {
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

function trRozet(tr, eksik) {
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

function yuzRozetleri(r) {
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

function satirYap(tur) {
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
function satirYuzu(i) {
  if (S.turler[i] !== 0) return S.deger[i];
  const s = S.sonuc[S.deger[i]];
  const a = S.k.aileler[s.f];
  return s.yuzler.includes(a.temsil) ? a.temsil : s.yuzler[0];
}

function satirDoldur(e, i) {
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

const liste = new SanalListe($('liste'), { yap: satirYap, doldur: satirDoldur });

const bulucu = new Bulucu({
  kitaplik: () => S.k, etkin: () => S.etkin, bekleyen: () => S.bekleyen, ac, kapat, dizinUygula,
  onizlemeSurumu: (id) => S.onizlemeSurumu.get(id) || 0,
});

// What the views of faces (details, comparison) use of the library view.
const uyg = {
  kitaplik: () => S.k,
  etkin: () => S.etkin,
  bekleyen: () => S.bekleyen,
  ac,
  kapat,
  cagir,
  kopyala,
  onizlemeMetni,
  onizlemeSurumu: (id) => S.onizlemeSurumu.get(id) || 0,
  trRozet,
  rozetler: yuzRozetleri,
  koleksiyonMenusu: (hedef, id) => menuAc(hedef, koleksiyonOgeleri(S.k.aileler[S.k.yuzAile[id]])),
  ayrintiAc: (id, sekme) => ayrintiAc(id, sekme),
};
const ayrinti = new Ayrinti(uyg);
const karsilastir = new Karsilastir(uyg);
// Views that follow the active set and the index.
const gorunumler = [ayrinti, karsilastir];

const secim = new Secim({
  degisti: () => liste.tazele(),
  karsilastir: (idler) => karsilastir.ac(idler, () => $('liste').focus({ preventScroll: true })),
  sinirda: () => bildir({ satirlar: [t('secimSiniri', EN_FAZLA)], tur: 'uyari', sure: 4000, grup: 'secim' }),
});
$('ana').append(secim.cubuk);

// Opens the details of face id; from the list (row `satir`), the list has
// the focus back on that row once it closes, otherwise what had it before.
function ayrintiAc(id, sekme = 'genel', satir = -1) {
  menuKapat();
  const onceki = document.activeElement;
  ayrinti.ac(id, {
    sekme,
    donus: () => {
      if (satir < 0 && onceki && onceki.isConnected && onceki !== document.body) {
        onceki.focus();
        return;
      }
      $('liste').focus({ preventScroll: true });
      if (satir >= 0 && satir < S.turler.length) imlecKoy(satir);
    },
  });
}

// Families dragged from the list: those of the chosen faces when the row
// is one of them, else the row's own.
surukleKur({
  liste: $('liste'),
  tasinan: (satirEl) => {
    if (!S.k) return null;
    const i = Number(satirEl.dataset.i);
    const id = satirYuzu(i);
    const idler = secim.var(id) ? secim.idler : [id];
    const adlar = [...new Set(idler.map((x) => S.k.aileler[S.k.yuzAile[x]].ad))];
    return { adlar, etiket: adlar.length === 1 ? adlar[0] : t('aileAdetiSurukle', adlar.length) };
  },
  birak: (hedef, adlar) => koleksiyonaEkle(hedef.dataset.koleksiyon, adlar),
});

// ---------------------------------------------------------------- activation

async function ac(idler) {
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

async function kapat(idler) {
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
function gorunenAciklar() {
  if (S.kapsam.tur !== 'acik') return [];
  const idler = [];
  for (const s of S.sonuc) for (const id of s.yuzler) if (S.etkin.has(id) && !S.bekleyen.has(id)) idler.push(id);
  return idler;
}

// Turns off what the active view shows (everything when no filter narrows
// it), and offers for a while to turn exactly those faces on again.
async function gorunenleriKapat() {
  const idler = gorunenAciklar();
  if (idler.length) await geriAlinirKapat(suzgecVar() ? { idler } : {});
}

// The undo that Edit → Undo reaches while its notice is up.
let geriAlinacak = null;

// Deactivates, then says how many styles went.
async function geriAlinirKapat(argumanlar) {
  const once = new Set(S.etkin);
  const y = await cagir('kapat', argumanlar);
  if (y && diziMi(y.etkin)) S.etkin = new Set(y.etkin.filter(Number.isInteger));
  etkinDegisti();
  kapananiBildir([...once].filter((id) => !S.etkin.has(id)));
}

// Activates, then says how many styles went on and offers to turn exactly
// those off again.
async function geriAlinirAc(idler) {
  const once = new Set(S.etkin);
  await ac(idler);
  const acilan = idler.filter((id) => S.etkin.has(id) && !once.has(id));
  if (acilan.length) {
    geriAlinacak = bildir({ satirlar: [t('acildi', acilan.length)], sure: 8000, eylem: { text: t('geriAl'), fn: () => kapat(acilan) } });
  }
}

// A collection's switch: every face of it on, or, when all are on, off.
async function koleksiyonAnahtariTiklandi(c) {
  const idler = koleksiyonYuzleri(S.k, c);
  const kapali = idler.filter((id) => !S.etkin.has(id));
  if (kapali.length) await geriAlinirAc(kapali);
  else if (idler.length) await geriAlinirKapat({ idler });
}

// Says how many styles went and offers to bring exactly those back.
function kapananiBildir(kapanan) {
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
function geriAl() {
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

function etkinDegisti() {
  if (!S.k) return;
  bulucu.etkinDegisti();
  for (const g of gorunumler) g.etkinDegisti();
  S.sayim = sayimlar(S.k, durum());
  kenarCiz();
  ustCiz();
  if (S.suzgec.yalnizAcik || S.kapsam.tur === 'acik' || S.kapsam.tur === 'son') suzVeCiz(false);
  else liste.tazele();
}

function aileAnahtari(a) {
  const kapali = a.yuzler.filter((id) => !S.etkin.has(id));
  if (kapali.length) ac(kapali);
  else kapat(a.yuzler.slice());
}

// ---------------------------------------------------------------- settings

// `onceki`: the lists as the page had them before this change; the program
// applies the change to the lists as stored, which another program (the
// command line) may have changed meanwhile, and answers with the result.
async function ayarYaz(ayar, onceki) {
  const y = await cagir('ayarYaz', onceki ? { ayar, onceki } : { ayar });
  if (!(y && y.ok)) return false;
  if (diziMi(y.yildiz)) S.ayar.yildiz = dizeler(y.yildiz);
  if (diziMi(y.koleksiyonlar)) S.ayar.koleksiyonlar = koleksiyonlariOku(y.koleksiyonlar);
  return true;
}

// A family's star, whichever of its names the stars hold.
async function yildizDegistir(a) {
  const f = S.k.aileNo.get(a.ad);
  const eski = S.ayar.yildiz;
  const yeni = adlardaVar(S.k, eski, f) ? eski.filter((x) => S.k.aileNo.get(x) !== f) : [...eski, a.ad];
  if (await ayarYaz({ yildiz: yeni }, { yildiz: eski })) {
    etkinDegisti();
    if (S.kapsam.tur === 'yildiz') suzVeCiz(false);
  }
}

async function koleksiyonlarYaz(yeni) {
  if (!(await ayarYaz({ koleksiyonlar: yeni }, { koleksiyonlar: S.ayar.koleksiyonlar }))) return false;
  if (S.kapsam.tur === 'koleksiyon' && !S.ayar.koleksiyonlar.some((c) => c.ad === S.kapsam.ad)) S.kapsam = { tur: 'hepsi' };
  hepsiniYenile(false);
  return true;
}

function benzersizAd(ad, haric) {
  const adlar = new Set(S.ayar.koleksiyonlar.map((c) => c.ad).filter((x) => x !== haric));
  if (!adlar.has(ad)) return ad;
  for (let i = 2; ; i++) if (!adlar.has(`${ad} ${i}`)) return `${ad} ${i}`;
}

function renkSecici(secili) {
  const kap = el('div', { class: 'renkler', role: 'radiogroup' });
  for (const r of RENKLER) {
    kap.append(el('label', { class: 'renk-secim', title: renkAdi(r) },
      el('input', { type: 'radio', name: 'renk', value: r, checked: r.toLowerCase() === secili.toLowerCase() }),
      el('span', { class: 'nokta buyuk', style: `background:${r}` })));
  }
  return kap;
}

async function koleksiyonOlustur(aile) {
  const giris = el('input', { type: 'text', class: 'metin-giris', placeholder: t('adsiz'), 'aria-label': t('koleksiyonAdi'), maxlength: '80' });
  const renk = renkSecici(RENKLER[S.ayar.koleksiyonlar.length % RENKLER.length]);
  let ad = null, secilenRenk = VARSAYILAN_RENK;
  const ok = await pencere({
    baslik: t('yeniKoleksiyon'),
    icerik: [el('label', { class: 'alan' }, el('span', { text: t('koleksiyonAdi') }), giris), el('div', { class: 'alan' }, el('span', { text: t('renk') }), renk)],
    dugmeler: [
      { text: t('vazgec'), deger: null },
      {
        text: t('olustur'),
        birincil: true,
        eylem: () => {
          ad = giris.value.trim() || t('adsiz');
          secilenRenk = (renk.querySelector('input:checked') || {}).value || VARSAYILAN_RENK;
        },
      },
    ],
  });
  if (!ok || ad === null) return;
  const c = { ad: benzersizAd(ad), renk: secilenRenk, aileler: aile ? [aile] : [] };
  await koleksiyonlarYaz([...S.ayar.koleksiyonlar.map(kopyaKoleksiyon), c]);
}

function kopyaKoleksiyon(c) {
  return { ad: c.ad, renk: c.renk, aileler: c.aileler.slice() };
}

async function koleksiyonYenidenAdlandir(c) {
  const giris = el('input', { type: 'text', class: 'metin-giris', value: c.ad, 'aria-label': t('koleksiyonAdi'), maxlength: '80' });
  let ad = null;
  const ok = await pencere({
    baslik: t('yeniden'),
    icerik: el('label', { class: 'alan' }, el('span', { text: t('koleksiyonAdi') }), giris),
    dugmeler: [
      { text: t('vazgec'), deger: null },
      { text: t('kaydet'), birincil: true, eylem: () => { ad = giris.value.trim(); } },
    ],
  });
  if (!ok || !ad || ad === c.ad) return;
  const yeniAd = benzersizAd(ad, c.ad);
  const secili = S.kapsam.tur === 'koleksiyon' && S.kapsam.ad === c.ad;
  const yeni = S.ayar.koleksiyonlar.map((x) => (x.ad === c.ad ? { ...kopyaKoleksiyon(x), ad: yeniAd } : kopyaKoleksiyon(x)));
  if (secili) S.kapsam = { tur: 'koleksiyon', ad: yeniAd };
  await koleksiyonlarYaz(yeni);
}

async function koleksiyonRenk(c, renk) {
  await koleksiyonlarYaz(S.ayar.koleksiyonlar.map((x) => (x.ad === c.ad ? { ...kopyaKoleksiyon(x), renk } : kopyaKoleksiyon(x))));
}

async function koleksiyonSil(c) {
  const ok = await pencere({
    baslik: t('sil'),
    aciklama: t('koleksiyonuSil', c.ad),
    dugmeler: [{ text: t('vazgec'), deger: null }, { text: t('sil'), birincil: true, tehlike: true }],
  });
  if (ok) await koleksiyonlarYaz(S.ayar.koleksiyonlar.filter((x) => x.ad !== c.ad).map(kopyaKoleksiyon));
}

async function koleksiyonaAileEkleCikar(c, a) {
  const f = S.k.aileNo.get(a.ad);
  const var_ = adlardaVar(S.k, c.aileler, f);
  await koleksiyonlarYaz(S.ayar.koleksiyonlar.map((x) => {
    const y = kopyaKoleksiyon(x);
    if (x.ad === c.ad) y.aileler = var_ ? y.aileler.filter((ad) => S.k.aileNo.get(ad) !== f) : [...y.aileler, a.ad];
    return y;
  }));
}

// Families dropped on a collection in the sidebar.
async function koleksiyonaEkle(ad, adlar) {
  const { yeni, eklenen } = ailelerEklenmis(S.k, S.ayar.koleksiyonlar, ad, adlar);
  if (!eklenen) {
    bildir({ satirlar: [t('koleksiyondaVardi', ad)], sure: 3000 });
    return;
  }
  if (await koleksiyonlarYaz(yeni)) bildir({ satirlar: [t('koleksiyonaEklendi', eklenen, ad)], sure: 3000 });
}

function arayuzKaydetZamanla() {
  clearTimeout(arayuzKaydetZamanla.zaman);
  arayuzKaydetZamanla.zaman = setTimeout(() => {
    const arayuz = { ...S.ayar.arayuz, onizleme: S.onizleme, boyut: String(S.boyut) };
    S.ayar.arayuz = arayuz;
    ayarYaz({ arayuz });
  }, 700);
}

async function dizinIste() {
  const y = await cagir('dizin', {});
  if (y) dizinUygula(y);
}

// The first index, asked for by erken.js before the modules loaded; asked
// again here when that went wrong, so that the failure is shown.
async function ilkDizin() {
  const erken = window.ilkDizin;
  window.ilkDizin = null;
  let y = null;
  try {
    y = erken ? JSON.parse(await erken) : null;
  } catch {
    y = null;
  }
  if (y && typeof y === 'object' && typeof y.hata !== 'string') dizinUygula(y);
  else await dizinIste();
}

function ayarIcerigi() {
  const a = S.ayar;
  const yontem = (deger) => el('label', { class: 'secenek' },
    el('input', {
      type: 'radio', name: 'yontem', value: deger, checked: a.yontem === deger,
      onchange: async () => { if (await ayarYaz({ yontem: deger })) S.ayar.yontem = deger; },
    }),
    el('span', { class: 'secenek-metin' },
      el('span', { class: 'secenek-ad', text: t('yontem_' + deger) }),
      el('span', { class: 'secenek-aciklama', text: t('yontem_' + deger + 'Aciklama') })));
  const dil = el('select', {
    class: 'secim',
    id: 'ayar-dil',
    onchange: async (e) => {
      const v = e.target.value;
      if (await ayarYaz({ dil: v })) {
        S.ayar.dil = v;
        await dizinIste();
        ayarlarYenile('ayar-dil');
      }
    },
  }, ['', 'tr', 'en'].map((v) => el('option', { value: v, selected: a.dil === v, text: t('dil_' + v) })));
  const gorunum = el('select', {
    class: 'secim',
    id: 'ayar-gorunum',
    onchange: async (e) => {
      const arayuz = { ...S.ayar.arayuz, gorunum: e.target.value };
      if (await ayarYaz({ arayuz })) {
        S.ayar.arayuz = arayuz;
        gorunumUygula();
      }
    },
  }, ['', 'acik', 'koyu'].map((v) => el('option', { value: v, selected: (a.arayuz.gorunum || '') === v, text: t('gorunum_' + v) })));
  const giris = S.dizin && typeof S.dizin.girisBaslat === 'boolean' ? S.dizin.girisBaslat : null;
  return [
    el('fieldset', { class: 'grup' }, el('legend', { text: t('ayarYontem') }), yontem('kayit'), yontem('kopya')),
    el('label', { class: 'onay' },
      el('input', {
        type: 'checkbox', id: 'ayar-cikis', checked: a.cikistaKapat,
        onchange: async (e) => {
          const v = e.target.checked;
          if (await ayarYaz({ cikistaKapat: v })) S.ayar.cikistaKapat = v;
          else e.target.checked = !v;
        },
      }),
      el('span', { text: t('cikistaKapat') })),
    el('label', { class: 'onay' + (giris === null ? ' pasif' : '') },
      el('input', {
        type: 'checkbox', id: 'ayar-giris', checked: giris === true, disabled: giris === null,
        onchange: async (e) => {
          await ayarYaz({ girisBaslat: e.target.checked });
          // The index tells whether the login item really changed.
          await dizinIste();
          ayarlarYenile('ayar-giris');
        },
      }),
      el('span', { class: 'secenek-metin' },
        el('span', { text: t('girisBaslat') }),
        el('span', { class: 'secenek-aciklama', text: giris === null ? t('girisYok') : t('girisBaslatAciklama') }))),
    aciciAlani(),
    el('label', { class: 'alan satir-alan' }, el('span', { text: t('dil') }), dil),
    el('label', { class: 'alan satir-alan' }, el('span', { text: t('gorunum') }), gorunum),
    el('div', { class: 'surum', text: t('surum', S.dizin && typeof S.dizin.uygSurum === 'string' ? S.dizin.uygSurum : '') }),
  ];
}

// The default opener of each document group, as the system last reported it.
function aciciAlani() {
  const liste = diziMi(S.acicilar) ? S.acicilar.filter((g) => g && typeof g.tur === 'string') : [];
  const satir = (g) => el('label', { class: 'onay' },
    el('input', {
      type: 'checkbox', id: 'acici-' + g.tur, checked: g.acik === true,
      onchange: async (e) => {
        e.target.disabled = true;
        // The system's answer, not the click, decides what the box shows; a
        // refusal is shown with its reason, then the state is read again.
        const y = (await cagir('aciciYaz', { tur: g.tur, acik: e.target.checked })) || (await cagir('acicilar', {}));
        if (y && diziMi(y.liste)) S.acicilar = y.liste;
        ayarlarYenile('acici-' + g.tur);
      },
    }),
    el('span', { class: 'secenek-metin' },
      el('span', { text: typeof g.ad === 'string' ? g.ad : g.tur }),
      el('span', {
        class: 'secenek-aciklama',
        text: typeof g.simdiki === 'string' && g.simdiki ? t('aciciSimdiki', g.simdiki) : t('aciciYok'),
      })));
  return el('fieldset', { class: 'grup', id: 'acicilar' },
    el('legend', { text: t('acicilar') }),
    el('p', { class: 'secenek-aciklama', text: t('acicilarAciklama') }),
    ...liste.map(satir));
}

// Redraw an open settings dialog (after the language or the index changed).
function ayarlarYenile(odak) {
  const d = document.querySelector('dialog.ayarlar');
  if (!d) return;
  d.querySelector('h2').textContent = t('ayarlar');
  d.querySelector('.pencere-icerik').replaceChildren(...ayarIcerigi());
  d.querySelector('.pencere-alt .dugme').textContent = t('tamam');
  if (odak) $(odak).focus();
}

async function ayarlarAc() {
  menuKapat();
  if (document.querySelector('dialog.ayarlar')) return;
  const y = await cagir('acicilar', {});
  S.acicilar = y && diziMi(y.liste) ? y.liste : [];
  await pencere({ baslik: t('ayarlar'), icerik: ayarIcerigi(), sinif: 'ayarlar', dugmeler: [{ text: t('tamam'), birincil: true }] });
}

// ---------------------------------------------------------------- folders

function taramaBasla() {
  S.taramaIstegi++;
  ilerlemeCiz();
}

function taramaBitti() {
  S.tarama = null;
  ilerlemeCiz();
}

// The scan after the folder panel shows itself through its "tarama" events;
// while the panel is open nothing is scanning yet.
async function klasorEkle() {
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

async function klasorKaldir(kok) {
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
async function yenidenTara() {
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

async function okunamayanGoster() {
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

// ---------------------------------------------------------------- sidebar

function sonBilesen(yol) {
  const p = yol.replace(/\/+$/, '').split('/');
  return p[p.length - 1] || yol;
}

function kapsamAyni(a, b) {
  return a.tur === b.tur && a.ad === b.ad && a.kok === b.kok && a.grup === b.grup;
}

function kapsamSec(k) {
  S.kapsam = k;
  kenarCiz();
  ustCiz();
  suzVeCiz(true);
}

// sayiNe: what the count counts, said in its tooltip (families or styles).
function gezintiOgesi({ kapsam, ikonAd, renk, metin, sayi: n, sayiNe, uyari, alt, menu, acKapa, title }) {
  const secili = kapsamAyni(S.kapsam, kapsam);
  const oge = el('div', { class: 'gez-oge' + (secili ? ' secili' : '') + (alt ? ' alt' : '') });
  const b = el('button', {
    class: 'gez-dugme',
    title: title || metin,
    'aria-current': secili ? 'page' : null,
    onclick: () => kapsamSec(kapsam),
    oncontextmenu: menu ? (e) => { e.preventDefault(); menuAc({ x: e.clientX, y: e.clientY }, menu()); } : null,
  },
  acKapa || null,
  renk ? el('span', { class: 'nokta', style: `background:${renk}` }) : ikonAd ? ikon(ikonAd) : el('span', { class: 'ikon-bosluk' }),
  el('span', { class: 'gez-metin', text: metin }),
  uyari ? el('span', { class: 'gez-uyari', title: uyari }, ikon('uyari')) : null,
  n !== undefined ? el('span', { class: 'gez-sayi', text: sayi(n), title: (sayiNe || ((x) => t('aileAdedi', x)))(n) }) : null);
  oge.append(b);
  if (menu) {
    oge.append(el('button', {
      class: 'gez-menu ikon-dugme',
      title: t('daha'),
      onclick: (e) => { e.stopPropagation(); menuAc(e.currentTarget, menu()); },
    }, ikon('daha')));
  }
  return oge;
}

function kenarCiz() {
  const g = $('gezinti');
  // Until the index has come there is nothing to count: no figures rather
  // than zeros that read as an empty library.
  const sy = S.sayim || { koleksiyon: [] };
  const kokAile = S.k ? S.k.kokAile : new Map();
  const grupAile = S.k ? S.k.grupAile : new Map();
  const parcalar = [];
  parcalar.push(el('div', { class: 'gez-bolum' },
    el('div', { class: 'gez-baslik', text: t('kutuphane') }),
    gezintiOgesi({ kapsam: { tur: 'hepsi' }, ikonAd: 'harfler', metin: t('tumFontlar'), sayi: sy.aile }),
    gezintiOgesi({ kapsam: { tur: 'acik' }, ikonAd: 'acik', metin: t('aciklar'), sayi: sy.acik, sayiNe: (x) => t('stilSayisi', x) }),
    gezintiOgesi({ kapsam: { tur: 'yildiz' }, ikonAd: 'yildiz', metin: t('yildizlilar'), sayi: sy.yildiz }),
    gezintiOgesi({ kapsam: { tur: 'son' }, ikonAd: 'saat', metin: t('sonAcilanlar'), sayi: sy.son })));

  const kol = el('div', { class: 'gez-bolum' },
    el('div', { class: 'gez-baslik' }, el('span', { text: t('koleksiyonlar') }),
      el('button', { class: 'ikon-dugme kucuk', id: 'koleksiyon-ekle', title: t('yeniKoleksiyon'), 'aria-label': t('yeniKoleksiyon'), onclick: () => koleksiyonOlustur(null) }, ikon('arti'))));
  if (!S.ayar.koleksiyonlar.length) kol.append(el('div', { class: 'gez-bos', text: t('koleksiyonYok') }));
  S.ayar.koleksiyonlar.forEach((c, i) => {
    const oge = gezintiOgesi({
      kapsam: { tur: 'koleksiyon', ad: c.ad },
      renk: c.renk,
      metin: c.ad,
      sayi: sy.koleksiyon[i],
      menu: () => [
        { text: t('yeniden'), eylem: () => koleksiyonYenidenAdlandir(c) },
        '-',
        { baslik: t('renk') },
        ...RENKLER.map((r) => ({ text: renkAdi(r), renk: r, isaret: r.toLowerCase() === c.renk.toLowerCase(), eylem: () => koleksiyonRenk(c, r) })),
        '-',
        { text: t('sil'), tehlike: true, eylem: () => koleksiyonSil(c) },
      ],
    });
    // A drop target for rows, with a switch for all its faces.
    oge.dataset.koleksiyon = c.ad;
    if (S.k) {
      const sw = koleksiyonAnahtari(S.k, c, S.etkin, S.bekleyen);
      sw.addEventListener('click', () => koleksiyonAnahtariTiklandi(c));
      oge.append(sw);
    }
    kol.append(oge);
  });
  parcalar.push(kol);

  const kl = el('div', { class: 'gez-bolum' },
    el('div', { class: 'gez-baslik' }, el('span', { text: t('klasorler') }),
      el('button', { class: 'ikon-dugme kucuk', title: t('yenidenTara'), 'aria-label': t('yenidenTara'), onclick: yenidenTara }, ikon('tara')),
      el('button', { class: 'ikon-dugme kucuk', title: t('klasorEkle'), 'aria-label': t('klasorEkle'), onclick: klasorEkle }, ikon('arti'))));
  const ulasilamayan = new Set(S.dizin && diziMi(S.dizin.ulasilamayan) ? S.dizin.ulasilamayan : []);
  for (const kok of S.ayar.klasorler) {
    const gruplar = [...(grupAile.get(kok) || new Map()).entries()].filter(([gr]) => gr !== '');
    gruplar.sort((a, b) => a[0].localeCompare(b[0], dilKodu()));
    const acik = S.acikKoklar.has(kok);
    const acKapa = gruplar.length
      ? el('span', {
        class: 'gez-ac-kapa' + (acik ? ' acik' : ''),
        role: 'button',
        title: acik ? t('daralt') : t('genislet'),
        onclick: (e) => {
          e.stopPropagation();
          if (S.acikKoklar.has(kok)) S.acikKoklar.delete(kok);
          else S.acikKoklar.add(kok);
          kenarCiz();
        },
      }, ikon('ok'))
      : el('span', { class: 'gez-ac-kapa' });
    const ulasilmaz = ulasilamayan.has(kok);
    const oge = gezintiOgesi({
      kapsam: { tur: 'klasor', kok },
      ikonAd: 'klasor',
      metin: sonBilesen(kok),
      title: kok,
      sayi: S.k ? kokAile.get(kok) || 0 : undefined,
      uyari: ulasilmaz ? t('ulasilamiyor') : null,
      acKapa,
      menu: () => [
        { text: t('klasoruGoster'), eylem: () => cagir('klasorGoster', { klasor: kok }) },
        { text: t('klasoruTara'), eylem: yenidenTara },
        '-',
        { text: t('klasoruKaldir'), tehlike: true, eylem: () => klasorKaldir(kok) },
      ],
    });
    if (ulasilmaz) oge.classList.add('ulasilamaz');
    kl.append(oge);
    if (acik) {
      for (const [gr, n] of gruplar) {
        kl.append(gezintiOgesi({ kapsam: { tur: 'klasor', kok, grup: gr }, ikonAd: 'klasor', metin: gr, title: kok + '/' + gr, sayi: n, alt: true }));
      }
    }
  }
  parcalar.push(kl);
  g.replaceChildren(...parcalar);

  const ok = S.dizin && Number.isInteger(S.dizin.okunamayan) ? S.dizin.okunamayan : 0;
  const oku = $('okunamayan');
  oku.hidden = ok === 0;
  oku.replaceChildren(ikon('uyari'), el('span', { text: t('okunamayan', ok) }));
}

// ---------------------------------------------------------------- header

function kapsamBasligi() {
  const k = S.kapsam;
  switch (k.tur) {
    case 'acik': return t('aciklar');
    case 'yildiz': return t('yildizlilar');
    case 'son': return t('sonAcilanlar');
    case 'koleksiyon': return k.ad;
    case 'klasor': return typeof k.grup === 'string' ? `${sonBilesen(k.kok)} / ${k.grup}` : sonBilesen(k.kok);
    default: return t('tumFontlar');
  }
}

function ustCiz() {
  $('baslik').textContent = kapsamBasligi();
  const acik = S.sayim ? S.sayim.acik : 0;
  const hap = $('acik-sayisi');
  hap.hidden = !S.k;
  hap.textContent = t('acikSayisi', acik);
  hap.classList.toggle('sifir', acik === 0);
  $('hepsini-ac').textContent = S.hepsiAcik ? t('hepsiniDaralt') : t('hepsiniGenislet');
}

// The counts of the view; with a filter on, out of how many families the
// view holds, and the way to clear it (a filter typed in one view still
// holds in the next).
function ozetCiz() {
  let y = 0;
  for (const s of S.sonuc) y += s.yuzler.length;
  const suzulmus = suzgecVar();
  const tumu = suzulmus ? suz(S.k, S.kapsam, { ...bosSuzgec(), yalnizAcik: S.kapsam.tur === 'acik' }, durum()).length : 0;
  $('ozet').textContent = t('aileSayisi', S.sonuc.length, y);
  $('suzgec-bilgi').hidden = !suzulmus;
  if (suzulmus) $('suzgec-bilgi').firstChild.textContent = t('suzuldu', tumu);
  const n = gorunenAciklar().length;
  $('hepsini-kapat').hidden = n === 0;
  $('hepsini-kapat').textContent = t('gorunenleriKapat', n);
}

function suzgecVar() {
  const s = S.suzgec;
  return s.ara.trim() !== '' || s.turler.size > 0 || s.tr !== '' || s.yalnizAcik;
}

function bosCiz() {
  const bos = $('bos');
  let icerik = null;
  if (!S.k) {
    icerik = [el('div', { class: 'bos-ikon yukleniyor' }, ikon('harfler')), el('p', { text: t('yukleniyor') })];
  } else if (S.k.aileler.length === 0 && S.ayar.klasorler.length === 0) {
    icerik = [
      el('div', { class: 'bos-ikon' }, ikon('klasor')),
      el('h2', { text: t('hosgeldin') }),
      el('p', { text: t('hosgeldinAciklama') }),
      el('button', { class: 'dugme birincil', onclick: klasorEkle, text: t('klasorEkle') }),
    ];
  } else if (S.k && S.k.aileler.length === 0) {
    icerik = [
      el('div', { class: 'bos-ikon' }, ikon('klasor')),
      el('h2', { text: t('kutuphaneBos') }),
      el('p', { text: t('kutuphaneBosAciklama') }),
      el('button', { class: 'dugme', onclick: yenidenTara, text: t('yenidenTara') }),
    ];
  } else if (S.sonuc.length === 0 && S.k) {
    if (S.kapsam.tur === 'koleksiyon' && !suzgecVar()) {
      icerik = [el('div', { class: 'bos-ikon' }, ikon('etiket')), el('p', { text: t('koleksiyonBos') })];
    } else if (S.kapsam.tur === 'acik' && !suzgecVar()) {
      icerik = [el('div', { class: 'bos-ikon' }, ikon('acik')), el('h2', { text: t('acikYok') }), el('p', { text: t('acikYokAciklama') })];
    } else {
      icerik = [
        el('div', { class: 'bos-ikon' }, ikon('ara')),
        el('h2', { text: t('eslesmeYok') }),
        el('p', { text: t('eslesmeYokAciklama') }),
        suzgecVar() ? el('button', { class: 'dugme', onclick: suzgecleriTemizle, text: t('filtreleriTemizle') }) : null,
      ];
    }
  }
  bos.hidden = !icerik;
  if (icerik) bos.replaceChildren(...icerik.filter(Boolean));
}

function suzgecleriTemizle() {
  S.suzgec = bosSuzgec();
  $('ara').value = '';
  $('tr-suzgec').value = '';
  $('yalniz-acik').checked = false;
  turDugmeleri();
  suzVeCiz(true);
}

function turDugmeleri() {
  for (const b of $('turler').querySelectorAll('button')) {
    const tur = b.dataset.tur;
    const sec = tur === '' ? S.suzgec.turler.size === 0 : S.suzgec.turler.has(tur);
    b.classList.toggle('secili', sec);
    b.setAttribute('aria-pressed', String(sec));
  }
}

function ilerlemeCiz() {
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

function metinleriYaz() {
  for (const e of document.querySelectorAll('[data-t]')) e.textContent = t(e.dataset.t);
  for (const e of document.querySelectorAll('[data-t-ph]')) e.placeholder = t(e.dataset.tPh);
  for (const e of document.querySelectorAll('[data-t-title]')) {
    e.title = t(e.dataset.tTitle);
    e.setAttribute('aria-label', e.title);
  }
  for (const e of document.querySelectorAll('[data-t-aria]')) e.setAttribute('aria-label', t(e.dataset.tAria));
  $('onizleme').placeholder = t('onizlemeVarsayilan');
  $('gezinti').setAttribute('aria-label', t('kutuphane'));
}

// ---------------------------------------------------------------- menus on rows

// "Add to collection": each collection, ticked where it holds the family.
function koleksiyonOgeleri(a) {
  const f = S.k.aileNo.get(a.ad);
  const ogeler = [{ baslik: t('koleksiyonaEkle') }];
  for (const c of S.ayar.koleksiyonlar) {
    ogeler.push({ text: c.ad, renk: c.renk, isaret: adlardaVar(S.k, c.aileler, f), eylem: () => koleksiyonaAileEkleCikar(c, a) });
  }
  ogeler.push({ text: t('yeniKoleksiyon') + '…', eylem: () => koleksiyonOlustur(a.ad) });
  return ogeler;
}

// The entries for a face's details, its like and the comparison.
function yuzOgeleri(id, satir) {
  return [
    { text: t('ayrintilar'), eylem: () => ayrintiAc(id, 'genel', satir) },
    { text: t('bunaBenzerler'), eylem: () => ayrintiAc(id, 'benzer', satir) },
    { text: t('karsilastirmayaEkle'), isaret: secim.var(id), eylem: () => secim.degistir(id, satir) },
  ];
}

function aileMenusu(hedef, a, i) {
  const ogeler = [...yuzOgeleri(satirYuzu(i), i), '-', ...koleksiyonOgeleri(a)];
  if (S.kapsam.tur === 'koleksiyon') {
    const c = S.ayar.koleksiyonlar.find((x) => x.ad === S.kapsam.ad);
    if (c && adlardaVar(S.k, c.aileler, S.k.aileNo.get(a.ad))) {
      ogeler.push('-', { text: t('koleksiyondanCikar'), eylem: () => koleksiyonaAileEkleCikar(c, a) });
    }
  }
  ogeler.push('-', { text: t('adiKopyala'), eylem: () => kopyala(a.ad) });
  menuAc(hedef, ogeler);
}

function yuzMenusu(hedef, id, i) {
  const r = S.k.satirlar[id];
  menuAc(hedef, [
    ...yuzOgeleri(id, i),
    '-',
    ...koleksiyonOgeleri(S.k.aileler[S.k.yuzAile[id]]),
    '-',
    { text: t('dosyayiGoster'), eylem: () => cagir('goster', { id }) },
    { text: t('psKopyala'), eylem: () => kopyala(r[PS]) },
    { text: t('adiKopyala'), eylem: () => kopyala(`${r[AILE]} ${r[STIL]}`) },
  ]);
}

async function kopyala(metin) {
  if (await cagir('kopyala', { metin })) bildir({ satirlar: [t('kopyalandi')], sure: 1800 });
}

function genisletDegistir(ad) {
  if (S.ters.has(ad)) S.ters.delete(ad);
  else S.ters.add(ad);
  suzVeCiz(false);
}

$('liste').addEventListener('click', (e) => {
  const satir = e.target.closest('.satir');
  if (!satir || !S.k) return;
  const i = Number(satir.dataset.i);
  imlecKoy(i);
  const eylemEl = e.target.closest('[data-eylem]');
  // Ctrl-click and Shift-click (on the row or its box) choose faces to compare.
  const secer = e.ctrlKey || e.metaKey || e.shiftKey;
  if ((secer && (!eylemEl || eylemEl.tagName !== 'BUTTON')) || (eylemEl && eylemEl.dataset.eylem === 'sec')) {
    if (e.shiftKey) secim.aralik(i, (j) => [satirYuzu(j)]);
    else secim.degistir(satirYuzu(i), i);
    return;
  }
  const eylem = eylemEl ? eylemEl.dataset.eylem : (S.turler[i] === 0 ? 'genislet' : null);
  if (eylem === 'ayrinti') {
    ayrintiAc(satirYuzu(i), 'genel', i);
  } else if (S.turler[i] === 0) {
    const a = S.k.aileler[S.sonuc[S.deger[i]].f];
    if (eylem === 'genislet') genisletDegistir(a.ad);
    else if (eylem === 'aileAnahtar') aileAnahtari(a);
    else if (eylem === 'yildiz') yildizDegistir(a);
    else if (eylem === 'aileMenu') aileMenusu(eylemEl, a, i);
  } else {
    const id = S.deger[i];
    if (eylem === 'yuzAnahtar') (S.etkin.has(id) ? kapat([id]) : ac([id]));
    else if (eylem === 'yuzMenu') yuzMenusu(eylemEl, id, i);
  }
});

// Keyboard in the list: arrows move, Space switches, Enter opens the
// details of the row's face, the side arrows open and close a family.
function imlecKoy(i) {
  S.imlec = i;
  liste.goster(i);
  liste.tazele();
}

$('liste').addEventListener('keydown', (e) => {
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
});

// ---------------------------------------------------------------- controls

let araZaman = 0;
$('ara').addEventListener('input', (e) => {
  clearTimeout(araZaman);
  const v = e.target.value;
  araZaman = setTimeout(() => {
    S.suzgec.ara = v;
    suzVeCiz(true);
  }, 60);
});
$('ara').addEventListener('keydown', (e) => {
  if (e.key === 'Escape' && e.target.value) {
    e.target.value = '';
    S.suzgec.ara = '';
    suzVeCiz(true);
  }
});

$('turler').addEventListener('click', (e) => {
  const b = e.target.closest('button');
  if (!b) return;
  const tur = b.dataset.tur;
  if (tur === '') S.suzgec.turler.clear();
  else if (S.suzgec.turler.has(tur)) S.suzgec.turler.delete(tur);
  else if (TURLER.includes(tur)) S.suzgec.turler.add(tur);
  turDugmeleri();
  suzVeCiz(true);
});

$('tr-suzgec').addEventListener('change', (e) => {
  S.suzgec.tr = e.target.value;
  suzVeCiz(true);
});

$('yalniz-acik').addEventListener('change', (e) => {
  S.suzgec.yalnizAcik = e.target.checked;
  suzVeCiz(true);
});

$('onizleme').addEventListener('input', (e) => {
  S.onizleme = e.target.value;
  liste.tazele();
  arayuzKaydetZamanla();
});

$('boyut').addEventListener('input', (e) => {
  S.boyut = Number(e.target.value);
  $('boyut-deger').textContent = S.boyut;
  liste.ayarla(S.turler, yukseklikler(), false);
  arayuzKaydetZamanla();
});

// Opens or closes every family, keeping the family at the top of the view
// where it was.
function hepsiniGenisletDegistir() {
  let [i, kayma] = liste.ustteki();
  while (i > 0 && S.turler[i] !== 0) i--;
  const aile = i >= 0 ? S.deger[i] : -1;
  if (i >= 0 && S.turler[liste.ustteki()[0]] !== 0) kayma = 0;
  S.hepsiAcik = !S.hepsiAcik;
  S.ters.clear();
  ustCiz();
  suzVeCiz(false);
  if (aile < 0) return;
  for (let j = 0; j < S.turler.length; j++) {
    if (S.turler[j] === 0 && S.deger[j] === aile) {
      liste.ustteGoster(j, kayma);
      break;
    }
  }
}

$('hepsini-ac').addEventListener('click', hepsiniGenisletDegistir);
$('hepsini-kapat').addEventListener('click', gorunenleriKapat);
$('acik-sayisi').addEventListener('click', () => kapsamSec({ tur: 'acik' }));
$('klasor-ekle').addEventListener('click', klasorEkle);
$('ayarlar-ac').addEventListener('click', ayarlarAc);
$('belgeden-ac').addEventListener('click', () => cagir('dosyaSec', {}));
$('okunamayan').addEventListener('click', okunamayanGoster);
$('suzgec-bilgi').querySelector('button').addEventListener('click', suzgecleriTemizle);

document.addEventListener('keydown', (e) => {
  const yaziyor = e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement;
  if (((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'f') || (e.key === '/' && !yaziyor && !document.querySelector('dialog[open]'))) {
    e.preventDefault();
    aramayaOdaklan();
  } else if (e.key === 'Escape') {
    menuKapat();
  }
});

function aramayaOdaklan() {
  const a = $('ara');
  a.focus();
  a.select();
}

for (const yer of document.querySelectorAll('[data-ikon]')) yer.replaceWith(ikon(yer.dataset.ikon));

// ---------------------------------------------------------------- events

function sayiCifti(p) {
  if (!p || typeof p !== 'object') return null;
  const bitti = Number(p.bitti), toplam = Number(p.toplam);
  if (!Number.isFinite(bitti) || !Number.isFinite(toplam)) return null;
  return { bitti, toplam };
}

let agGizle = 0;
let taramaGizle = 0;

const OLAYLAR = {
  yenile(d) {
    dizinUygula(d);
  },
  // Another program (the command line, a document run) changed the active set.
  etkin(p) {
    if (!p || typeof p !== 'object' || !diziMi(p.etkin)) return;
    S.etkin = new Set(p.etkin.filter(Number.isInteger));
    if (diziMi(p.son) && S.ayar) S.ayar.son = dizeler(p.son);
    etkinDegisti();
  },
  tarama(p) {
    const c = sayiCifti(p);
    if (!c) return;
    // Reports may arrive out of order: the count never goes back within a scan.
    const o = S.tarama;
    S.tarama = o && o.toplam === c.toplam ? { bitti: Math.max(o.bitti, c.bitti), toplam: c.toplam } : c;
    clearTimeout(taramaGizle);
    if (S.tarama.bitti >= S.tarama.toplam) taramaGizle = setTimeout(taramaBitti, 4000);
    ilerlemeCiz();
    bulucu.tarama(S.tarama);
  },
  agHazirlik(p) {
    const c = sayiCifti(p);
    if (!c) return;
    S.ag = c;
    clearTimeout(agGizle);
    if (c.bitti >= c.toplam) {
      agGizle = setTimeout(() => {
        S.ag = null;
        ilerlemeCiz();
      }, 1500);
    }
    ilerlemeCiz();
  },
  uyari(metin) {
    if (typeof metin !== 'string' || !metin) return;
    bildir({ baslik: t('uyariBaslik'), satirlar: metin.split('\n'), tur: 'uyari', sure: 0 });
  },
  birak(acik) {
    $('birak').hidden = acik !== true;
  },
  ayarlar() {
    ayarlarAc();
  },
  ara() {
    aramayaOdaklan();
  },
  geriAl() {
    geriAl();
  },
  // The menu's "Deactivate All Fonts", done by the program: what went and
  // the active set now.
  hepsiniKapat(p) {
    if (!p || typeof p !== 'object') return;
    if (diziMi(p.etkin)) S.etkin = new Set(p.etkin.filter(Number.isInteger));
    etkinDegisti();
    kapananiBildir(diziMi(p.kapanan) ? p.kapanan.filter(Number.isInteger) : []);
  },
  hepsiniGoster() {
    hepsiniGenisletDegistir();
  },
  yenidenTara() {
    yenidenTara();
  },
  bulucu() {
    bulucu.goster();
  },
  // Ctrl+V (or Edit → Paste) outside a text field: an image on the
  // clipboard is searched in the finder; without one, an open finder says
  // so and the library view is left alone.
  yapistir(p) {
    const gorsel = !!(p && p.gorsel === true);
    if (gorsel || bulucu.acik()) bulucu.ara({ pano: true }, true);
  },
  dosyaSec() {
    cagir('dosyaSec', {});
  },
  dosya(p) {
    if (!p || typeof p !== 'object') return;
    if (diziMi(p.etkin)) S.etkin = new Set(p.etkin.filter(Number.isInteger));
    // The newest batch's report replaces the one before. A batch the
    // desktop notification announced too is reported here as well: the
    // window is where the user comes back to.
    const sonuclar = diziMi(p.sonuclar) ? p.sonuclar : [];
    if (sonuclar.length) grubuKapat('belge');
    for (const s of sonuclar) {
      if (!s || typeof s !== 'object') continue;
      const satirlar = [];
      let tur = 'bilgi';
      if (typeof s.hata === 'string') {
        satirlar.push(s.hata);
        tur = 'hata';
      } else {
        const bulunan = s.bulunan && typeof s.bulunan === 'object' ? Object.keys(s.bulunan).length : 0;
        satirlar.push(t('belgeBulunan', bulunan), t('belgeAcilan', Number(s.acilan) || 0));
        const sistemde = dizeler(s.sistemde);
        if (sistemde.length) satirlar.push(t('belgeSistemde', sistemde.length));
        const eksik = dizeler(s.eksik);
        if (eksik.length) {
          tur = 'uyari';
          satirlar.push(t('belgeEksik'), ...eksik.map((x) => '• ' + x));
        }
        const cakisan = dizeler(s.cakisan);
        if (cakisan.length) {
          tur = 'uyari';
          satirlar.push(t('cakisan'), ...cakisan.map((x) => '• ' + x));
        }
      }
      bildir({
        baslik: `${t('belgeSonuc')}: ${typeof s.dosya === 'string' ? s.dosya : ''}`, satirlar, tur,
        sure: tur === 'bilgi' ? 6000 : 0, grup: 'belge', kapatMetni: t('kapatDugme'),
      });
    }
    const office = dizeler(p.office);
    if (office.length) bildir({ satirlar: [t('officeUyari', office.join(', '))], tur: 'uyari', sure: 10000 });
    etkinDegisti();
    // The recent list changed too; it comes with the index.
    dizinIste();
  },
  bufontGorsel(p) {
    if (p && typeof p === 'object') bulucu.gorsel(p.yol);
  },
};

// The program calls this with an event name and its payload.
window.olay = function olay(ad, veri) {
  const f = Object.prototype.hasOwnProperty.call(OLAYLAR, ad) ? OLAYLAR[ad] : null;
  if (!f) return;
  try {
    f(veri);
  } catch (e) {
    console.error('olay', ad, e);
  }
};
// Events the program sent before this module ran wait in a queue (see
// olayBetigi): a picture handed over at start arrives while the page loads.
for (const [ad, veri] of (window.olayKuyrugu || []).splice(0)) window.olay(ad, veri);

// Hooks for tests and diagnostics; read-only views of the page state.
window.glifora = {
  satirSayisi: () => liste.elemanSayisi(),
  hazirOnizleme: () => $('liste').querySelectorAll('.satir:not([hidden]) .onizleme.hazir').length,
  gelenOnizleme: gelenOnizlemeSayisi,
  ogeSayisi: () => S.turler.length,
  hazir: false,
  // What the page held when it first became visible: the first frame the
  // user sees shows that.
  ilkGorunus: null,
};
function gorunusuYaz() {
  if (window.glifora.ilkGorunus || document.visibilityState !== 'visible') return;
  window.glifora.ilkGorunus = {
    satir: liste.elemanSayisi(),
    baslik: $('baslik').textContent,
    gorunum: document.documentElement.dataset.gorunum,
  };
}
document.addEventListener('visibilitychange', gorunusuYaz);

// Until the index comes, the page speaks the system's language and wears
// the desktop's style.
gorunumUygula();
dilAyarla((navigator.languages || [navigator.language]).some((d) => /^tr\b|-tr$/i.test(d || '')) ? 'tr' : 'en');
metinleriYaz();
turDugmeleri();
kenarCiz();
ustCiz();
bosCiz();
ilerlemeCiz();
gorunusuYaz();
ilkDizin().finally(() => {
  window.glifora.hazir = true;
  document.documentElement.dataset.hazir = '1';
  // The window shows once the library is laid out.
  istek('hazir').catch(() => {});
});
