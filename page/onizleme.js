// Previews of library faces: the sample text drawn by the program in the
// face (FreeType and HarfBuzz) and shown as an image, rather than the face
// loaded as a web font. The web view keeps every font it has drawn text
// with for as long as the page lives, whatever the page lets go of, so web
// font previews made a long scroll hold the whole library's font files in
// memory; images it lets go of.
//
// Until a preview has arrived (or when the face cannot be drawn) the element
// shows a stand-in text in the interface font, so no row is ever blank.

const KOK = typeof window.gliforaOnizlemeKoku === 'string' ? window.gliforaOnizlemeKoku : 'glifora://p/';
// Line height of a preview in ems, as the stylesheet's .onizleme has it.
export const SATIR = 1.3;
// Ems that a preview's ink may reach beyond its line box, above and below:
// rows leave that much room (glifora.css too), so that no letter is cut.
// The font corpus's deepest tail reaches 0.35 em below, its tallest accent
// 0.32 em above.
export const TASMA = 0.38;

let renk = '';
let gelen = 0; // previews that have arrived since the page loaded

// For diagnostics and benchmarks.
export function gelenOnizlemeSayisi() {
  return gelen;
}

// The text colour of the stylesheet as RRGGBB.
export function metinRengi() {
  if (!renk) {
    const deger = getComputedStyle(document.documentElement).getPropertyValue('--metin').trim();
    renk = /^#[0-9a-f]{6}$/i.test(deger) ? deger.slice(1).toLowerCase() : '1d2330';
  }
  return renk;
}

// The style changed between light and dark: previews are asked for anew in
// the new text colour.
export function metinRenginiUnut() {
  renk = '';
}

export function olcek() {
  return Math.min(4, Math.max(0.5, window.devicePixelRatio || 1));
}

// No preview is wider than the screen; rounded up so that previews are not
// drawn again for every small change.
function enGenis() {
  const w = (window.screen && window.screen.width) || window.innerWidth || 1280;
  return Math.min(4096, Math.max(256, Math.ceil(w / 256) * 256));
}

// Input settles this long before a row asks for a new picture of the face
// it shows: typing a text or dragging the size slider would otherwise ask
// for a picture at every step.
const YERLESME_MS = 120;

// The preview's address. `surum` changes when a rescan put another file
// behind the id, `dosya` (size and modification time) when the file was
// changed in place, so that no earlier picture of it is reused.
// `yer` names the view asking (the list, the finder): a newer picture of a
// face for the same view supersedes one still waiting to be drawn. `oz`
// (OpenType features, "liga,-kern") and `ek` (axis coordinates,
// "wght:700") come from the details panel, already in the address's form.
function onizlemeAdresi(id, metin, boyut, surum = 0, dosya = '', yer = '', oz = '', ek = '') {
  let a = `${KOK}${id}?m=${encodeURIComponent(metin)}&b=${boyut}&o=${olcek()}&g=${enGenis()}&r=${metinRengi()}`;
  if (yer) a += `&y=${yer}`;
  if (oz) a += `&oz=${oz}`;
  if (ek) a += `&ek=${ek}`;
  if (surum) a += `&v=${surum}`;
  if (dosya) a += `&d=${encodeURIComponent(dosya)}`;
  return a;
}

function durumYaz(kap, durum, bozukBaslik) {
  kap.classList.toggle('hazir', durum === 'hazir');
  kap.classList.toggle('bekliyor', durum === 'bekliyor');
  kap.classList.toggle('bozuk', durum === 'bozuk');
  kap.title = durum === 'bozuk' ? bozukBaslik : '';
}

function resimYap() {
  const r = new Image();
  r.className = 'onizleme-resim';
  r.alt = '';
  r.draggable = false;
  return r;
}

// Height in CSS pixels of the line box a preview of `boyut` is drawn for.
function kutuYuksekligi(boyut) {
  const o = olcek();
  return Math.ceil(SATIR * boyut * o - 1e-6) / o;
}

// Lays the picture so that its line box takes `kutu` CSS pixels of the row.
// A picture is taller than its line box where ink reaches beyond it, by the
// same amount above and below: the excess hangs over the row's padding,
// and every row's baseline stays where its line box puts it.
function yerlestir(resim, kutu) {
  const cizilen = resim._kutu; // the line box it was drawn for, CSS pixels
  const yukseklik = resim.naturalHeight / olcek();
  const pay = Math.max(0, (yukseklik - cizilen) / 2) * (kutu / cizilen);
  resim.style.height = kutu + 2 * pay + 'px';
  resim.style.margin = pay ? `${-pay}px 0` : '';
}

// Shows face id's preview of `metin` at `boyut` CSS pixels in `kap`, with
// `yedek` in its place until it arrives; `bozukBaslik` explains a face that
// cannot be drawn. A new picture of the face shown already (another text or
// size) replaces the old one only once it has arrived, so typing or moving
// the size slider never blanks a row; it is asked for once the input has
// settled, while the old picture follows the size at once.
export function onizlemeGoster(kap, { id, metin, boyut, yedek, bozukBaslik, surum = 0, dosya = '', yer = '', oz = '', ek = '' }) {
  if (!kap._ad) {
    kap._ad = document.createElement('span');
    kap._ad.className = 'onizleme-ad';
    kap.replaceChildren(resimYap(), kap._ad);
  }
  if (kap._ad.textContent !== yedek) kap._ad.textContent = yedek;
  kap.style.fontSize = boyut + 'px';
  const adres = onizlemeAdresi(id, metin, boyut, surum, dosya, yer, oz, ek);
  if (kap._adres === adres) return; // shown, or on its way
  const ayniYuz = kap.dataset.id === String(id);
  kap._adres = adres;
  kap.dataset.id = id;
  clearTimeout(kap._zamanlayici);
  const kutu = kutuYuksekligi(boyut);
  if (ayniYuz) {
    // The old picture stays, at the new size, until the new one is here.
    const eski = kap.firstChild;
    if (kap.classList.contains('hazir') && eski._kutu) yerlestir(eski, kutu);
    kap._zamanlayici = setTimeout(() => iste(kap, adres, kutu, bozukBaslik), YERLESME_MS);
  } else {
    iste(kap, adres, kutu, bozukBaslik);
  }
}

function iste(kap, adres, kutu, bozukBaslik) {
  if (kap._adres !== adres) return;
  const yeni = resimYap();
  yeni._kutu = kutu;
  const geldi = () => {
    if (kap._adres !== adres) return;
    gelen++;
    yerlestir(yeni, kutu);
    kap.firstChild.replaceWith(yeni);
    durumYaz(kap, 'hazir');
  };
  yeni.addEventListener('load', geldi);
  yeni.addEventListener('error', () => {
    if (kap._adres === adres) durumYaz(kap, 'bozuk', bozukBaslik);
  });
  yeni.src = adres;
  // A picture the view still holds is there at once.
  if (yeni.complete && yeni.naturalWidth > 0) {
    yeni.removeEventListener('load', geldi);
    geldi();
  } else if (!kap.classList.contains('hazir')) {
    durumYaz(kap, 'bekliyor', bozukBaslik);
  }
}
