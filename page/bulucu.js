// The similar-font finder: an image (dropped on the window, pasted, picked,
// or handed to the program) is searched with "bufont"; the view shows the
// text read from it, the two crops, the library faces that look alike with
// their activation switches, and the web families with their previews,
// pages and, for Google Fonts, a download that lands in the library.
//
// The library view (gorunumler.js) hands in what belongs to it: the
// current index, the active set and the activation requests; this module
// owns everything else of the finder.

import { istek } from './kopru.js';
import { t, dilKodu } from './metin.js';
import { TURLER, AILE, STIL, SILINDI } from './dizin.js';
import { onizlemeGoster } from './onizleme.js';
import { el, ikon, bildirimleriAl, kapaninca } from './ui.js';

const PNG_ONEKI = 'data:image/png;base64,';
const METIN_SINIRI = 60;

// A picture with a line of text under it; drawn here because the shared
// icon table has no image icon.
const GORSEL_IKON = '<rect x="3.5" y="4.5" width="17" height="15" rx="2"/><circle cx="9" cy="9.5" r="1.6"/><path d="m4 17 5-5 4 4 2.5-2.5L20 17"/>';

function gorselIkonu() {
  const s = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  s.setAttribute('viewBox', '0 0 24 24');
  s.setAttribute('class', 'ikon');
  s.setAttribute('aria-hidden', 'true');
  s.innerHTML = GORSEL_IKON;
  return s;
}

export function resimVar(adres) {
  return typeof adres === 'string' && adres.startsWith('data:image/') && adres.length > PNG_ONEKI.length;
}

export function yuzde(puan) {
  const p = Number.isFinite(puan) ? Math.min(1, Math.max(0, puan)) : 0;
  return new Intl.NumberFormat(dilKodu() === 'en' ? 'en-US' : 'tr-TR', { style: 'percent', maximumFractionDigits: 0 }).format(p);
}

// A web family's page: the catalogs name theirs (plain http too: the browser
// warns about it itself); a Google Fonts family's is its specimen page.
export function webSayfasi(w) {
  if (w.katalog) return typeof w.link === 'string' && /^https?:\/\/./.test(w.link) ? w.link : '';
  return 'https://fonts.google.com/specimen/' + encodeURIComponent(w.aile).replace(/%20/g, '+');
}

export function webKaynagi(w) {
  if (w.dafont) return w.kategori ? `DaFont · ${w.kategori}` : 'DaFont';
  if (w.katalog) return typeof w.kaynak === 'string' && w.kaynak ? w.kaynak : t('bfKatalog');
  return 'Google Fonts';
}

// The "web" objects of a reply, with the fields the view relies on checked.
// A web family's preview (or its name where there is none) and what is
// known of it: name, source, class, whether the library has it, score.
export function webSatiriBasi(w) {
  const turAdi = TURLER.includes(w.tur) ? t('tur_' + w.tur) : '';
  return [
    resimVar(w.onizleme)
      ? el('img', { class: 'bf-web-onizleme', src: w.onizleme, alt: w.aile })
      : el('div', { class: 'bf-web-onizleme bos-onizleme', text: w.aile }),
    el('div', { class: 'bf-bilgi' },
      el('span', { class: 'bf-ad', text: w.aile }),
      el('span', { class: 'bf-kaynak', text: webKaynagi(w) }),
      turAdi ? el('span', { class: 'rozet tur', text: turAdi }) : null,
      w.var ? el('span', { class: 'rozet bf-var', text: t('bfKutuphanede') }) : null,
      el('span', { class: 'bf-puan', title: t('bfPuan'), text: yuzde(w.puan) })),
  ];
}

export function webOku(liste) {
  if (!Array.isArray(liste)) return [];
  return liste.filter((w) => w && typeof w === 'object' && typeof w.aile === 'string' && w.aile).map((w) => ({
    aile: w.aile,
    tur: typeof w.tur === 'string' ? w.tur : '',
    puan: Number(w.puan),
    var: w.var === true,
    onizleme: typeof w.onizleme === 'string' ? w.onizleme : '',
    katalog: w.katalog === true,
    dafont: w.dafont === true,
    kaynak: typeof w.kaynak === 'string' ? w.kaynak : '',
    kategori: typeof w.kategori === 'string' ? w.kategori : '',
    link: typeof w.link === 'string' ? w.link : '',
    // The download's course: null, 'iniyor', 'indi' or 'hata'.
    indirme: null,
    // A family already in the library is downloaded again only once asked twice.
    yenidenSor: false,
    hata: '',
    idler: [],
    tarama: null,
  }));
}

export class Bulucu {
  // kitaplik() → the library as dizin.js builds it (or null); etkin() and
  // bekleyen() → the active ids and those with a request on the way;
  // ac(idler), kapat(idler) → activation through the library view;
  // dizinUygula(d) → take a page index that a reply carries; onizlemeSurumu(id)
  // → how often a rescan put another face behind the id.
  constructor({ kitaplik, etkin, bekleyen, ac, kapat, dizinUygula, onizlemeSurumu }) {
    this.kitaplik = kitaplik;
    this.etkin = etkin;
    this.bekleyen = bekleyen;
    this.acIstek = ac;
    this.kapatIstek = kapat;
    this.dizinUygula = dizinUygula;
    this.onizlemeSurumu = onizlemeSurumu;
    this.internet = true;
    this.sonuc = null; // {metin, metinGuveni, kirpik, kirpikSiki, adaylar, web}
    this.aramaNo = 0;
    this.kur();
    document.addEventListener('paste', (e) => this.yapistirildi(e));
  }

  // ------------------------------------------------------------ skeleton

  kur() {
    const metinGiris = el('input', {
      id: 'bf-metin', class: 'metin-giris', type: 'text', maxlength: String(METIN_SINIRI),
      spellcheck: 'false', autocomplete: 'off', 'data-t-aria': 'bfMetin',
    });
    // "change" comes with Enter or on leaving the field, once per edit.
    metinGiris.addEventListener('change', () => this.metinDegisti());
    this.metinGiris = metinGiris;

    this.internetDugmesi = el('button', {
      class: 'anahtar', role: 'switch', 'aria-checked': 'true', id: 'bf-internet', 'aria-labelledby': 'bf-internet-ad',
    }, el('span', { class: 'anahtar-top' }));
    this.internetDugmesi.addEventListener('click', () => this.internetDegistir());

    this.durumEl = el('div', { class: 'bf-durum ilerleme belirsiz', role: 'status', hidden: true },
      el('div', { class: 'ilerleme-ust' }, el('span', { class: 'ilerleme-ad', 'data-t': 'bfAraniyor' })),
      el('div', { class: 'ilerleme-cubuk' }, el('span')));
    this.hataEl = el('div', { class: 'bf-hata', role: 'alert', hidden: true });
    this.bosEl = el('div', { class: 'bf-bos' },
      gorselIkonu(),
      el('p', { 'data-t': 'bfBosAciklama' }));

    this.kirpikEl = el('img', { class: 'bf-kirpik', 'data-t-alt': 'bfKirpik' });
    this.sikiEl = el('img', { class: 'bf-kirpik', 'data-t-alt': 'bfSiki' });
    this.yuzListe = el('ul', { class: 'bf-liste', id: 'bf-yuzler' });
    this.webListe = el('ul', { class: 'bf-liste', id: 'bf-web' });
    this.webBolum = el('section', { class: 'bf-bolum' },
      el('h3', { 'data-t': 'bfWebBaslik' }), this.webListe);
    this.sonucEl = el('div', { class: 'bf-sonuc', hidden: true },
      el('div', { class: 'bf-ust' },
        el('label', { class: 'alan bf-metin-alan', for: 'bf-metin' },
          el('span', { 'data-t': 'bfMetin' }), metinGiris,
          el('span', { class: 'bf-ipucu', 'data-t': 'bfMetinIpucu' })),
        el('div', { class: 'bf-kirpiklar' },
          el('figure', {}, this.kirpikEl, el('figcaption', { 'data-t': 'bfKirpik' })),
          el('figure', {}, this.sikiEl, el('figcaption', { 'data-t': 'bfSiki' })))),
      el('section', { class: 'bf-bolum' }, el('h3', { 'data-t': 'bfYuzBaslik' }), this.yuzListe),
      this.webBolum);

    this.panoyaDugmesi = el('button', { class: 'dugme-ince', id: 'bf-panoya', 'data-t': 'bfPanoya', hidden: true, onclick: () => this.panoyaKopyala() });
    const d = el('dialog', { class: 'pencere bulucu', id: 'bulucu', 'aria-labelledby': 'bf-baslik' },
      el('div', { class: 'bf-cerceve' },
        el('header', { class: 'bf-baslik-satir' },
          el('h2', { id: 'bf-baslik', 'data-t': 'bfBaslik' }),
          el('span', { class: 'bosluk' }),
          el('button', { class: 'ikon-dugme bf-kapat', 'data-t-title': 'kapatDugme', onclick: () => this.kapat() }, ikon('kapat'))),
        el('div', { class: 'bf-araclar' },
          el('button', { class: 'dugme birincil', id: 'bf-sec', 'data-t': 'bfSec', autofocus: true, onclick: () => this.sec() }),
          el('button', { class: 'dugme-ince', id: 'bf-pano', 'data-t': 'bfPano', onclick: () => this.ara({ pano: true }, true) }),
          this.panoyaDugmesi,
          el('span', { class: 'bosluk' }),
          el('span', { class: 'bf-internet' },
            el('span', { id: 'bf-internet-ad', 'data-t': 'bfInternet' }), this.internetDugmesi)),
        this.durumEl,
        this.hataEl,
        el('div', { class: 'bf-govde kaydirici' }, this.bosEl, this.sonucEl)));
    d.addEventListener('click', (e) => this.tiklandi(e));
    // Closed, the dialog leaves the document, keeping its state.
    kapaninca(d);
    this.pencere = d;

    // The way in from the library view: a button beside the settings.
    const giris = el('button', { class: 'dugme-ikon', id: 'bulucu-ac', 'data-t-title': 'bfBaslik', onclick: () => this.goster() }, gorselIkonu());
    const ayar = document.getElementById('ayarlar-ac');
    if (ayar) ayar.before(giris);
    this.metinleriYaz();
  }

  // Static texts carry data-t keys, so the page's own pass renames them when
  // the language changes; this covers the attributes it does not know.
  metinleriYaz() {
    for (const e of this.pencere.querySelectorAll('[data-t]')) e.textContent = t(e.dataset.t);
    for (const e of this.pencere.querySelectorAll('[data-t-alt]')) e.alt = t(e.dataset.tAlt);
    for (const e of this.pencere.querySelectorAll('[data-t-aria]')) e.setAttribute('aria-label', t(e.dataset.tAria));
    for (const e of [...this.pencere.querySelectorAll('[data-t-title]'), document.getElementById('bulucu-ac')]) {
      if (!e) continue;
      e.title = t(e.dataset.tTitle);
      e.setAttribute('aria-label', e.title);
    }
  }

  goster() {
    if (this.pencere.open) return;
    this.metinleriYaz();
    document.body.append(this.pencere);
    this.pencere.showModal();
    bildirimleriAl(this.pencere);
  }

  kapat() {
    if (this.pencere.open) this.pencere.close();
  }

  acik() {
    return this.pencere.open;
  }

  // ------------------------------------------------------------ searching

  // An image that the program was handed (dropped, or given at launch).
  gorsel(yol) {
    if (typeof yol !== 'string' || !yol) return;
    this.ara({ gorsel: yol }, true);
  }

  async sec() {
    let y;
    try {
      y = await istek('gorselSec');
    } catch (e) {
      this.hataGoster(e.message);
      return;
    }
    if (y && typeof y.hata === 'string') this.hataGoster(y.hata);
    else if (y && typeof y.yol === 'string' && y.yol) this.gorsel(y.yol);
  }

  // Ctrl+V anywhere in the window with an image on the clipboard; a text
  // pasted into a text field stays a text.
  yapistirildi(e) {
    const v = e.clipboardData;
    if (!v) return;
    const resimli = [...v.items].some((o) => o.kind === 'file' && o.type.startsWith('image/'));
    if (!resimli) return;
    const hedef = e.target;
    const yaziAlani = hedef instanceof HTMLInputElement || hedef instanceof HTMLTextAreaElement || (hedef && hedef.isContentEditable);
    if (yaziAlani && v.types.includes('text/plain')) return;
    e.preventDefault();
    this.ara({ pano: true }, true);
  }

  metinDegisti() {
    if (!this.sonuc) return;
    const metin = this.metinGiris.value.trim();
    this.ara(metin ? { metin } : {}, false);
  }

  internetDegistir() {
    this.internet = !this.internet;
    this.internetDugmesi.setAttribute('aria-checked', String(this.internet));
    if (this.sonuc) {
      const metin = this.metinGiris.value.trim();
      this.ara(metin ? { metin } : {}, false);
    }
  }

  // yeni: another image, so the old result goes; otherwise the same image
  // is searched again and its result stays until the new one is in.
  async ara(arguman, yeni) {
    this.goster();
    const no = ++this.aramaNo;
    this.hataGoster('');
    if (yeni) this.sonucGoster(null);
    this.durumEl.hidden = false;
    this.sonucEl.setAttribute('aria-busy', 'true');
    let y;
    try {
      y = await istek('bufont', { ...arguman, internet: this.internet });
    } catch (e) {
      y = { hata: e.message };
    }
    if (no !== this.aramaNo) return;
    this.durumEl.hidden = true;
    this.sonucEl.removeAttribute('aria-busy');
    if (!y || typeof y !== 'object') y = { hata: t('bfYanitYok') };
    if (typeof y.hata === 'string') {
      this.hataGoster(y.hata);
      return;
    }
    this.sonucGoster({
      metin: typeof y.metin === 'string' ? y.metin : '',
      kirpik: y.kirpik,
      kirpikSiki: y.kirpikSiki,
      adaylar: Array.isArray(y.adaylar)
        ? y.adaylar.filter((a) => Array.isArray(a) && Number.isInteger(a[0])).map(([id, puan]) => ({ id, puan: Number(puan) }))
        : [],
      web: webOku(y.web),
    });
  }

  async panoyaKopyala() {
    try {
      await istek('bfPanoya');
    } catch (e) {
      this.hataGoster(e.message);
    }
  }

  hataGoster(metin) {
    this.hataEl.textContent = metin;
    this.hataEl.hidden = !metin;
  }

  // ------------------------------------------------------------ drawing

  sonucGoster(s) {
    this.sonuc = s;
    this.bosEl.hidden = !!s;
    this.sonucEl.hidden = !s;
    this.panoyaDugmesi.hidden = !s;
    if (!s) {
      this.yuzListe.replaceChildren();
      this.webListe.replaceChildren();
      return;
    }
    this.metinGiris.value = s.metin;
    for (const [img, adres] of [[this.kirpikEl, s.kirpik], [this.sikiEl, s.kirpikSiki]]) {
      const var_ = resimVar(adres);
      img.closest('figure').hidden = !var_;
      if (var_) img.src = adres;
      else img.removeAttribute('src');
    }
    this.listeleriCiz();
  }

  // Lists are drawn anew from the state; the control that had the focus
  // gets it back through its data-odak key.
  listeleriCiz() {
    const s = this.sonuc;
    if (!s) return;
    const odak = document.activeElement && this.pencere.contains(document.activeElement) ? document.activeElement.dataset.odak : null;
    const k = this.kitaplik();
    const yuzler = s.adaylar.filter(({ id }) => k && Array.isArray(k.satirlar[id]) && k.satirlar[id][SILINDI] !== 1);
    this.yuzListe.replaceChildren(...(yuzler.length
      ? yuzler.map(({ id, puan }) => this.yuzSatiri(id, puan, 'yuz'))
      : [el('li', { class: 'bf-yok', text: t('bfYuzYok') })]));
    this.webListe.replaceChildren(...(s.web.length
      ? s.web.map((w, i) => this.webSatiri(w, i))
      : [el('li', { class: 'bf-yok', text: this.internet ? t('bfWebYok') : t('bfInternetKapali') })]));
    if (odak) {
      const e = this.pencere.querySelector(`[data-odak="${CSS.escape(odak)}"]`);
      if (e) e.focus();
    }
    this.onizlemeleriYaz();
  }

  // A library face: its preview in its own font, its name, its score when
  // it has one, and its switch.
  yuzSatiri(id, puan, yer) {
    const r = this.kitaplik().satirlar[id];
    const ad = `${r[AILE]} ${r[STIL]}`;
    return el('li', { class: 'bf-satir bf-yuz' },
      el('div', { class: 'onizleme bekliyor', dataset: { id } }),
      el('div', { class: 'bf-bilgi' },
        el('span', { class: 'bf-ad', text: ad }),
        puan === null ? null : el('span', { class: 'bf-puan', title: t('bfPuan'), text: yuzde(puan) })),
      el('button', {
        class: 'anahtar', role: 'switch', 'aria-checked': 'false',
        dataset: { id, eylem: 'anahtar', odak: `${yer}-${id}` },
      }, el('span', { class: 'anahtar-top' })));
  }

  webSatiri(w, i) {
    const sayfa = webSayfasi(w);
    const indirilebilir = !w.katalog;
    const li = el('li', { class: 'bf-satir bf-web', dataset: { w: i } },
      ...webSatiriBasi(w),
      el('div', { class: 'bf-eylemler' },
        sayfa ? el('button', { class: 'dugme-ince', dataset: { eylem: 'webAc', w: i, odak: `web-${i}-ac` }, text: t('bfSayfa'), 'aria-label': `${w.aile}: ${t('bfSayfa')}` }) : null,
        indirilebilir && w.indirme !== 'indi' && !w.yenidenSor ? el('button', {
          class: 'dugme-ince bf-indir',
          disabled: w.indirme === 'iniyor',
          // A family the library has is not offered as a plain download.
          dataset: { eylem: w.var && w.indirme !== 'iniyor' ? 'webYenidenSor' : 'webIndir', w: i, odak: `web-${i}-indir` },
          text: w.indirme === 'iniyor' ? t('bfIniyor') : w.var ? t('bfYenidenIndir') : t('bfIndir'),
          'aria-label': `${w.aile}: ${w.var ? t('bfYenidenIndir') : t('bfIndir')}`,
        }) : null));
    if (w.yenidenSor) {
      li.append(el('div', { class: 'bf-yeniden', role: 'group', 'aria-label': w.aile },
        el('span', { text: t('bfZatenVar') }),
        el('button', { class: 'dugme-ince', dataset: { eylem: 'webIndir', w: i, odak: `web-${i}-yeniden` }, text: t('bfYinedeIndir') }),
        el('button', { class: 'dugme-ince', dataset: { eylem: 'webYenidenVazgec', w: i, odak: `web-${i}-vazgec` }, text: t('vazgec') })));
    }
    if (w.indirme === 'iniyor') {
      const tr = w.tarama;
      const oran = tr && tr.toplam > 0 ? Math.min(1, tr.bitti / tr.toplam) : 0;
      li.append(el('div', { class: 'bf-indirme ilerleme' + (tr ? '' : ' belirsiz'), role: 'status' },
        el('div', { class: 'ilerleme-ust' },
          el('span', { class: 'ilerleme-ad', text: tr ? t('bfEkleniyor') : t('bfIniyor') }),
          el('span', { class: 'ilerleme-sayi', text: tr ? t('tarandi', tr.bitti, tr.toplam) : '' })),
        el('div', { class: 'ilerleme-cubuk' }, el('span', { style: `width:${(oran * 100).toFixed(1)}%` }))));
    } else if (w.indirme === 'hata') {
      li.append(el('div', { class: 'bf-hata', role: 'alert', text: w.hata }));
    } else if (w.indirme === 'indi') {
      const k = this.kitaplik();
      const idler = w.idler.filter((id) => k && Array.isArray(k.satirlar[id]) && k.satirlar[id][SILINDI] !== 1);
      li.append(el('div', { class: 'bf-indirilen' },
        el('div', { class: 'bf-indirilen-ust' },
          el('span', { role: 'status', text: t('bfIndi', idler.length) }),
          idler.length ? el('button', { class: 'dugme-ince', dataset: { eylem: 'hepsiniAc', w: i, odak: `web-${i}-hepsi` }, text: t('bfHepsiniAc') }) : null),
        el('ul', { class: 'bf-liste' }, idler.map((id) => this.yuzSatiri(id, null, `indi${i}`)))));
    }
    return li;
  }

  // Previews of the recognised text in each face, and the switches.
  onizlemeleriYaz() {
    const k = this.kitaplik();
    if (!k || !this.sonuc) return;
    const metin = this.sonuc.metin || this.metinGiris.value || t('onizlemeVarsayilan');
    for (const kap of this.pencere.querySelectorAll('.bf-yuz .onizleme')) {
      const id = Number(kap.dataset.id);
      onizlemeGoster(kap, {
        id,
        metin,
        boyut: kap.closest('.bf-indirilen') ? 22 : 30,
        yedek: metin,
        bozukBaslik: t('onizlemeYok'),
        surum: this.onizlemeSurumu(id),
        yer: 'b',
      });
    }
    this.anahtarlariYaz();
  }

  anahtarlariYaz() {
    const k = this.kitaplik();
    const etkin = this.etkin(), bekleyen = this.bekleyen();
    for (const sw of this.pencere.querySelectorAll('.bf-yuz .anahtar')) {
      const id = Number(sw.dataset.id);
      const acik = etkin.has(id);
      const r = k.satirlar[id];
      sw.setAttribute('aria-checked', String(acik));
      sw.title = acik ? t('kapat') : t('ac');
      sw.setAttribute('aria-label', `${r[AILE]} ${r[STIL]}: ${sw.title}`);
      sw.disabled = bekleyen.has(id);
      sw.closest('.bf-yuz').classList.toggle('etkin', acik);
    }
  }

  tiklandi(e) {
    const b = e.target.closest('[data-eylem]');
    if (!b || !this.sonuc) return;
    const eylem = b.dataset.eylem;
    if (eylem === 'anahtar') {
      const id = Number(b.dataset.id);
      if (this.etkin().has(id)) this.kapatIstek([id]);
      else this.acIstek([id]);
      return;
    }
    const w = this.sonuc.web[Number(b.dataset.w)];
    if (!w) return;
    if (eylem === 'webAc') {
      // No browser answering is said, not swallowed.
      istek('webAc', { adres: webSayfasi(w) })
        .then((y) => { if (y && typeof y.hata === 'string') this.hataGoster(y.hata); })
        .catch((h) => this.hataGoster(h.message));
    }
    else if (eylem === 'webIndir') this.indir(w);
    else if (eylem === 'webYenidenSor' || eylem === 'webYenidenVazgec') this.yenidenSor(w, eylem === 'webYenidenSor');
    else if (eylem === 'hepsiniAc') this.acIstek(w.idler.slice());
  }

  // ------------------------------------------------------------ downloads

  // Asks whether a family the library has should be downloaded again, or
  // takes the question back; the focus goes to the question's answer.
  yenidenSor(w, sor) {
    w.yenidenSor = sor;
    const i = this.sonuc.web.indexOf(w);
    this.listeleriCiz();
    const sonra = this.pencere.querySelector(`[data-odak="web-${i}-${sor ? 'yeniden' : 'indir'}"]`);
    if (sonra) sonra.focus();
  }

  async indir(w) {
    if (w.indirme === 'iniyor') return;
    w.yenidenSor = false;
    w.indirme = 'iniyor';
    w.tarama = null;
    w.hata = '';
    this.listeleriCiz();
    let y;
    try {
      y = await istek('webIndir', { aile: w.aile });
    } catch (e) {
      y = { hata: e.message };
    }
    if (!y || typeof y !== 'object') y = { hata: t('bfYanitYok') };
    const sonuc = this.sonuc;
    if (typeof y.hata === 'string') {
      w.indirme = 'hata';
      w.hata = y.hata;
    } else {
      w.indirme = 'indi';
      w.var = true;
      w.idler = Array.isArray(y.idler) ? y.idler.filter(Number.isInteger) : [];
    }
    // The reply carries the index after the rescan; taking it draws the
    // lists again (when this result is still the one shown).
    if (w.indirme === 'indi' && Array.isArray(y.fontlar)) this.dizinUygula(y);
    if (sonuc === this.sonuc) {
      this.listeleriCiz();
      // The download button is gone now: its row's next control takes the focus.
      const i = sonuc.web.indexOf(w);
      const sonra = this.pencere.querySelector(`[data-odak="web-${i}-hepsi"], [data-odak="web-${i}-indir"]`);
      if (sonra && !this.pencere.contains(document.activeElement)) sonra.focus();
    }
  }

  // Scan progress while a download waits for its rescan.
  tarama(c) {
    if (!this.sonuc) return;
    const bekleyen = this.sonuc.web.filter((w) => w.indirme === 'iniyor');
    if (!bekleyen.length) return;
    for (const w of bekleyen) w.tarama = c;
    this.listeleriCiz();
  }

  // ------------------------------------------------------------ the page's hooks

  // The index changed: ids may name other faces now.
  dizinDegisti() {
    this.metinleriYaz();
    if (!this.sonuc) return;
    this.listeleriCiz();
  }

  // The active set changed.
  etkinDegisti() {
    if (this.sonuc && this.kitaplik()) this.anahtarlariYaz();
  }
}
