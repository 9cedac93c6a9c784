// The details of a face, in a panel over the library view: its names, file
// and coverage ("yuzBilgi"); its sample with OpenType features turned on
// and off and variable axes moved (the preview host's "oz" and "ek"), and a
// waterfall of sizes; every glyph (gliflar.js); and the faces like it
// (benzer.js). Opened from a row by a click or Enter; Escape closes it and
// the list gets the focus back.

import { istek } from './kopru.js';
import { t, dilKodu, sayi, yaziAdi, dilAdlari } from './metin.js';
import { AILE, STIL, PS, TR, EKSIK, kendiOrnegi } from './dizin.js';
import { onizlemeGoster } from './onizleme.js';
import { el, ikon, bildirimleriAl, kapaninca } from './ui.js';
import { GlifIzgarasi } from './gliflar.js';
import { Benzerler } from './benzer.js';
import { anahtarYap, yuzAdi } from './satirlar.js';

const SEKMELER = ['genel', 'ornek', 'glifler', 'benzer'];
const SELALE = [12, 16, 24, 32, 48, 72, 96];
const ORNEK_BOYUT = 48;
const BILGI_ONBELLEK = 24;

// Features a shaper applies unless told otherwise: their toggles start on.
const VARSAYILAN_OZ = new Set([
  'abvf', 'abvm', 'abvs', 'akhn', 'blwf', 'blwm', 'blws', 'calt', 'ccmp', 'cfar', 'cjct', 'clig',
  'curs', 'dist', 'fin2', 'fin3', 'fina', 'half', 'haln', 'init', 'isol', 'kern', 'liga', 'ljmo',
  'locl', 'mark', 'med2', 'medi', 'mkmk', 'mset', 'nukt', 'pref', 'pres', 'pstf', 'psts', 'rclt',
  'rkrf', 'rlig', 'rphf', 'rvrn', 'stch', 'tjmo', 'vjmo',
]);
const OZ_SINIRI = 32, EK_SINIRI = 16;

const dize = (x) => (typeof x === 'string' && x.trim() ? x : '');
const sayiMi = (x) => typeof x === 'number' && Number.isFinite(x);
const webAdresi = (x) => (dize(x) && /^https?:\/\/\S+$/i.test(x.trim()) ? x.trim() : '');

// The "bilgi" of a reply with every field checked: what is missing or of
// the wrong kind is left out.
function bilgiOku(b) {
  if (!b || typeof b !== 'object') return null;
  const v = {};
  for (const k of ['aile', 'stil', 'tamAd', 'ps', 'tipAile', 'tipStil', 'surum', 'tasarimci', 'uretici', 'satici',
    'telif', 'lisans', 'aciklama', 'yol', 'bicim', 'tr', 'eksik']) v[k] = dize(b[k]);
  v.tasarimciAdres = webAdresi(b.tasarimciAdres);
  v.lisansAdres = webAdresi(b.lisansAdres);
  for (const k of ['koleksiyonSirasi', 'boyut', 'glifSayisi', 'birimEm']) v[k] = Number.isInteger(b[k]) && b[k] >= 0 ? b[k] : null;
  v.degisken = b.degisken === true;
  const liste = (x, f) => (Array.isArray(x) ? x.map(f).filter(Boolean) : []);
  v.yazilar = liste(b.yazilar, (y) => (y && dize(y.kod) ? { kod: y.kod, ad: dize(y.ad) || y.kod, sayi: Number(y.sayi) || 0 } : null));
  v.bloklar = liste(b.bloklar, (y) => (y && dize(y.ad) ? { ad: y.ad, sayi: Number(y.sayi) || 0 } : null));
  v.diller = liste(b.diller, (d) => dize(d));
  v.ozellikler = [...new Set(liste(b.ozellikler, (o) => (typeof o === 'string' && /^[\x20-\x7e]{4}$/.test(o) ? o : null)))];
  v.eksenler = liste(b.eksenler, (e) => (e && /^[\x20-\x7e]{4}$/.test(e.etiket) && sayiMi(e.en) && sayiMi(e.cok) && e.en <= e.cok
    ? { etiket: e.etiket, ad: dize(e.ad) || e.etiket.trim(), en: e.en, cok: e.cok, varsayilan: sayiMi(e.varsayilan) ? Math.min(e.cok, Math.max(e.en, e.varsayilan)) : e.en }
    : null));
  v.ornekler = liste(b.ornekler, (o) => (o && dize(o.ad) && o.koordinatlar && typeof o.koordinatlar === 'object'
    ? { ad: o.ad, koordinatlar: Object.fromEntries(Object.entries(o.koordinatlar).filter(([, d]) => sayiMi(d))) }
    : null));
  return v;
}

function boyutYaz(bayt) {
  const mb = bayt >= 1e6;
  return new Intl.NumberFormat(dilKodu() === 'en' ? 'en-US' : 'tr-TR', { style: 'unit', unit: mb ? 'megabyte' : 'kilobyte', maximumFractionDigits: 1 })
    .format(mb ? bayt / 1e6 : bayt / 1e3);
}

function eksenDegeri(d) {
  return String(Math.round(d * 1000) / 1000);
}

export class Ayrinti {
  // uyg: the page's shared services (gorunumler.js).
  constructor(uyg) {
    this.uyg = uyg;
    this.id = -1;
    this.bilgi = null; // the checked "bilgi", or {hata}
    this.onbellek = new Map(); // id → {surum, bilgi}
    this.sekme = 'genel';
    this.oz = new Map(); // feature tag → on/off where it differs from the default
    this.ek = new Map(); // axis tag → value where it differs from the default
    this.metin = '';
    this.donus = null;
    this.izgara = new GlifIzgarasi({
      istek: (yol, a) => istek(yol, a).catch(() => null),
      kopyala: (m) => this.uyg.kopyala(m),
    });
    this.benzerler = new Benzerler(uyg, (id) => this.goster(id, 'genel'));
    this.kur();
  }

  kur() {
    this.baslik = el('h2', { id: 'ay-baslik' });
    this.stilSecim = el('select', { class: 'secim', id: 'ay-stil' });
    this.stilSecim.addEventListener('change', () => this.goster(Number(this.stilSecim.value), this.sekme));
    this.rozetler = el('span', { class: 'rozetler' });
    this.anahtar = anahtarYap({});
    this.anahtar.addEventListener('click', () => {
      if (this.id < 0) return;
      if (this.uyg.etkin().has(this.id)) this.uyg.kapat([this.id]);
      else this.uyg.ac([this.id]);
    });
    this.koleksiyonDugmesi = el('button', { class: 'dugme-ince', id: 'ay-koleksiyon', onclick: (e) => this.uyg.koleksiyonMenusu(e.currentTarget, this.id) });
    this.kapatDugmesi = el('button', { class: 'ikon-dugme', id: 'ay-kapat', onclick: () => this.kapat() }, ikon('kapat'));
    this.sekmeler = el('div', { class: 'ay-sekmeler', role: 'tablist' });
    this.paneller = {};
    for (const s of SEKMELER) {
      this.sekmeler.append(el('button', {
        class: 'ay-sekme', role: 'tab', id: `ay-sekme-${s}`, 'aria-controls': `ay-${s}`, dataset: { sekme: s },
        onclick: () => this.sekmeSec(s),
      }));
      this.paneller[s] = el('div', { class: `ay-panel ay-${s}`, id: `ay-${s}`, role: 'tabpanel', 'aria-labelledby': `ay-sekme-${s}`, hidden: true });
    }
    this.sekmeler.addEventListener('keydown', (e) => {
      const i = SEKMELER.indexOf(this.sekme);
      const j = e.key === 'ArrowRight' ? i + 1 : e.key === 'ArrowLeft' ? i - 1 : e.key === 'Home' ? 0 : e.key === 'End' ? SEKMELER.length - 1 : null;
      if (j === null) return;
      e.preventDefault();
      const s = SEKMELER[(j + SEKMELER.length) % SEKMELER.length];
      this.sekmeSec(s);
      this.sekmeler.querySelector(`[data-sekme="${s}"]`).focus();
    });
    this.paneller.glifler.append(this.izgara.kok);
    this.paneller.benzer.append(this.benzerler.kok);

    const d = el('dialog', { class: 'pencere ayrinti', id: 'ayrinti', 'aria-labelledby': 'ay-baslik' },
      el('div', { class: 'ay-cerceve' },
        el('header', { class: 'ay-ust' },
          el('div', { class: 'ay-ad' }, this.baslik, this.stilSecim),
          this.rozetler,
          el('span', { class: 'bosluk' }),
          this.koleksiyonDugmesi,
          this.anahtar,
          this.kapatDugmesi),
        this.sekmeler,
        el('div', { class: 'ay-govde' }, ...SEKMELER.map((s) => this.paneller[s]))));
    // Closed, the panel leaves the document (so that the page's other
    // dialogs are the only ones there) and the list has the focus again.
    kapaninca(d, () => {
      this.id = -1;
      // The atlases go with the panel.
      this.izgara.goster(-1, 0);
      const donus = this.donus;
      this.donus = null;
      if (donus) donus();
    });
    this.pencere = d;
  }

  acik() {
    return this.pencere.open;
  }

  // Opens the panel on face id at tab `sekme`; `donus` runs once it closes
  // (the list takes the focus back).
  ac(id, { sekme = 'genel', donus = null } = {}) {
    this.donus = donus;
    this.oz.clear();
    this.ek.clear();
    this.metin = '';
    if (!this.pencere.open) {
      document.body.append(this.pencere);
      this.pencere.showModal();
      bildirimleriAl(this.pencere);
    }
    this.goster(id, sekme);
    this.sekmeler.querySelector(`[data-sekme="${this.sekme}"]`).focus();
  }

  kapat() {
    if (this.pencere.open) this.pencere.close();
  }

  // Shows face id (another style of the family, a similar face).
  async goster(id, sekme) {
    const k = this.uyg.kitaplik();
    const r = k && k.satirlar[id];
    if (!r) return;
    const yeniYuz = id !== this.id;
    this.id = id;
    if (yeniYuz) {
      this.ek.clear();
      this.bilgi = null;
    }
    this.ustYaz();
    this.sekmeSec(sekme, false);
    if (!yeniYuz && this.bilgi) return;
    const surum = this.uyg.onizlemeSurumu(id);
    const kayit = this.onbellek.get(id);
    let bilgi = kayit && kayit.surum === surum ? kayit.bilgi : null;
    if (!bilgi) {
      this.panelleriYaz();
      let y;
      try {
        y = await istek('yuzBilgi', { id });
      } catch (e) {
        y = { hata: e.message };
      }
      if (!y || typeof y !== 'object') y = { hata: t('bfYanitYok') };
      bilgi = typeof y.hata === 'string' ? { hata: y.hata } : bilgiOku(y.bilgi) || { hata: t('yanitOkunamadi') };
      if (!bilgi.hata) {
        this.onbellek.delete(id);
        this.onbellek.set(id, { surum, bilgi });
        if (this.onbellek.size > BILGI_ONBELLEK) this.onbellek.delete(this.onbellek.keys().next().value);
      }
    }
    if (this.id !== id) return;
    this.bilgi = bilgi;
    this.panelleriYaz();
  }

  // The header: the face's family and style (a choice among the family's
  // styles), its badges, its switch.
  ustYaz() {
    const k = this.uyg.kitaplik();
    const f = k.yuzAile[this.id];
    const a = f >= 0 ? k.aileler[f] : null;
    this.baslik.textContent = a ? a.ad : k.satirlar[this.id][AILE];
    const yuzler = a ? a.yuzler : [this.id];
    this.stilSecim.replaceChildren(...yuzler.map((id) => el('option', { value: id, selected: id === this.id, text: k.stiller[id] })));
    this.stilSecim.disabled = yuzler.length < 2;
    this.stilSecim.setAttribute('aria-label', t('stil'));
    const r = k.satirlar[this.id];
    this.rozetler.replaceChildren(...this.uyg.rozetler(r));
    this.koleksiyonDugmesi.replaceChildren(ikon('etiket'), el('span', { text: t('koleksiyonaEkle') }));
    this.kapatDugmesi.title = t('kapatDugme');
    this.kapatDugmesi.setAttribute('aria-label', t('kapatDugme'));
    this.izgara.kaydirici.setAttribute('aria-label', t('glifler'));
    for (const b of this.sekmeler.children) b.textContent = t('sekme_' + b.dataset.sekme);
    this.anahtarYaz();
  }

  anahtarYaz() {
    if (this.id < 0) return;
    const acik = this.uyg.etkin().has(this.id);
    const sw = this.anahtar;
    sw.setAttribute('aria-checked', String(acik));
    sw.title = acik ? t('kapat') : t('ac');
    sw.setAttribute('aria-label', `${yuzAdi(this.uyg.kitaplik(), this.id)}: ${sw.title}`);
    sw.disabled = this.uyg.bekleyen().has(this.id);
  }

  sekmeSec(s, yaz = true) {
    if (!SEKMELER.includes(s)) s = 'genel';
    this.sekme = s;
    for (const b of this.sekmeler.children) {
      const secili = b.dataset.sekme === s;
      b.setAttribute('aria-selected', String(secili));
      b.tabIndex = secili ? 0 : -1;
    }
    for (const [ad, p] of Object.entries(this.paneller)) p.hidden = ad !== s;
    if (yaz) this.panelleriYaz();
  }

  // Fills the tab shown; the others are filled when they are chosen.
  // `odak` picks the control that has the focus once it is drawn anew.
  panelleriYaz(odak = '') {
    const b = this.bilgi;
    const p = this.paneller[this.sekme];
    if (this.sekme === 'benzer') {
      this.benzerler.goster(this.id);
      return;
    }
    if (!b || b.hata) {
      const durum = el('div', { class: b ? 'bf-hata' : 'ay-yukleniyor', role: b ? 'alert' : 'status', text: b ? b.hata : t('ayYukleniyor') });
      if (this.sekme === 'glifler') this.izgara.goster(-1, 0);
      p.replaceChildren(...(this.sekme === 'glifler' ? [durum, this.izgara.kok] : [durum]));
      return;
    }
    if (this.sekme === 'genel') p.replaceChildren(...this.genel(b));
    else if (this.sekme === 'ornek') p.replaceChildren(...this.ornek(b));
    else if (this.sekme === 'glifler') {
      p.replaceChildren(this.izgara.kok);
      if (this.izgara.id !== this.id) this.izgara.goster(this.id, b.glifSayisi || 0);
    }
    this.onizlemeleriYaz();
    const e = odak && p.querySelector(odak);
    if (e) e.focus();
  }

  // ------------------------------------------------------------ overview

  genel(b) {
    const adres = (metin, url) => el('span', {}, metin || url, url && metin !== url
      ? el('button', { class: 'baglanti', dataset: { adres: url }, text: url, onclick: () => this.uyg.cagir('webAc', { adres: url }) })
      : null);
    const bolum = (baslik, satirlar) => {
      const dolu = satirlar.filter(([, v]) => v !== '' && v !== null && v !== undefined);
      if (!dolu.length) return null;
      return el('section', { class: 'ay-bolum' },
        el('h3', { text: t(baslik) }),
        el('dl', { class: 'ay-alanlar' }, ...dolu.flatMap(([k, v]) => [el('dt', { text: t(k) }), el('dd', { dataset: { alan: k } }, v)])));
    };
    const bicim = [b.bicim, b.degisken ? t('degisken') : '', b.koleksiyonSirasi !== null ? t('koleksiyonSirasi', b.koleksiyonSirasi + 1) : '']
      .filter(Boolean).join(' · ');
    const dosya = b.yol ? el('span', { class: 'ay-yol' },
      el('span', { class: 'ay-yol-metin', text: b.yol }),
      el('button', { class: 'dugme-ince', id: 'ay-goster', text: t('dosyayiGoster'), onclick: () => this.uyg.cagir('goster', { id: this.id }) })) : '';
    const dilAd = dilAdlari();
    const r = this.uyg.kitaplik().satirlar[this.id];
    const tr = b.tr || r[TR];
    return [
      el('div', { class: 'onizleme ay-ornek-satir', dataset: { boyut: 40, yer: 'a' } }),
      bolum('bolumAdlar', [
        ['alanAile', b.aile], ['alanStil', b.stil], ['alanTamAd', b.tamAd], ['alanPs', b.ps || r[PS]],
        ['alanTipAile', b.tipAile], ['alanTipStil', b.tipStil],
      ]),
      bolum('bolumYapan', [
        ['alanSurum', b.surum], ['alanTasarimci', b.tasarimci || b.tasarimciAdres ? adres(b.tasarimci, b.tasarimciAdres) : ''],
        ['alanUretici', b.uretici], ['alanSatici', b.satici],
      ]),
      bolum('bolumDosya', [
        ['alanYol', dosya], ['alanBicim', bicim], ['alanBoyut', b.boyut !== null ? boyutYaz(b.boyut) : ''],
        ['alanGlifSayisi', b.glifSayisi !== null ? sayi(b.glifSayisi) : ''], ['alanBirimEm', b.birimEm !== null ? String(b.birimEm) : ''],
      ]),
      bolum('bolumKapsam', [
        ['alanTurkce', tr ? el('span', { class: 'ay-tr' }, this.uyg.trRozet(tr, b.eksik || r[EKSIK]),
          el('span', { text: tr === 'tam' ? t('trTamAciklama') : t('eksikHarfler', b.eksik || r[EKSIK] || '—') })) : ''],
        ['alanYazilar', b.yazilar.length ? el('ul', { class: 'ay-cipler' }, b.yazilar.map((y) => el('li', { title: y.kod },
          el('span', { text: yaziAdi(y.kod) === y.kod ? y.ad : yaziAdi(y.kod) }), el('span', { class: 'ay-sayi', text: sayi(y.sayi) })))) : ''],
        ['alanBloklar', b.bloklar.length ? el('ul', { class: 'ay-cipler' }, b.bloklar.map((y) => el('li', {},
          el('span', { text: y.ad }), el('span', { class: 'ay-sayi', text: sayi(y.sayi) })))) : ''],
        ['alanDiller', b.diller.length ? b.diller.map(dilAd).join(', ') : ''],
      ]),
      bolum('bolumLisans', [
        ['alanTelif', b.telif], ['alanLisans', b.lisans || b.lisansAdres ? adres(b.lisans, b.lisansAdres) : ''], ['alanAciklama', b.aciklama],
      ]),
    ].filter(Boolean);
  }

  // ------------------------------------------------------------ sample

  ornekMetni() {
    if (this.metin) return this.metin;
    const o = kendiOrnegi(this.uyg.kitaplik().satirlar[this.id]);
    return o ? o.metin : this.uyg.onizlemeMetni();
  }

  ozDizesi() {
    const parcalar = [];
    for (const [etiket, acik] of this.oz) {
      if (acik === VARSAYILAN_OZ.has(etiket)) continue;
      parcalar.push((acik ? '' : '-') + encodeURIComponent(etiket));
    }
    return parcalar.slice(0, OZ_SINIRI).join(',');
  }

  ekDizesi() {
    const b = this.bilgi;
    if (!b || b.hata) return '';
    const parcalar = [];
    for (const e of b.eksenler) {
      const d = this.ek.get(e.etiket);
      if (d === undefined || d === e.varsayilan) continue;
      parcalar.push(`${encodeURIComponent(e.etiket)}:${eksenDegeri(d)}`);
    }
    return parcalar.slice(0, EK_SINIRI).join(',');
  }

  ornek(b) {
    const giris = el('input', {
      type: 'text', class: 'metin-giris ay-metin', id: 'ay-metin', spellcheck: 'false', value: this.ornekMetni(), 'aria-label': t('onizlemeIpucu'),
    });
    giris.addEventListener('input', () => {
      this.metin = giris.value;
      this.onizlemeleriYaz();
    });
    const ozler = el('div', { class: 'ay-ozler', role: 'group', 'aria-label': t('bolumOzellikler') },
      b.ozellikler.map((o) => {
        const acik = this.oz.has(o) ? this.oz.get(o) : VARSAYILAN_OZ.has(o);
        return el('button', {
          class: 'ay-oz', 'aria-pressed': String(acik), dataset: { oz: o }, text: o,
          onclick: (e) => {
            const simdi = e.currentTarget.getAttribute('aria-pressed') !== 'true';
            e.currentTarget.setAttribute('aria-pressed', String(simdi));
            this.oz.set(o, simdi);
            this.onizlemeleriYaz();
          },
        });
      }));
    const eksenler = b.eksenler.map((e) => {
      const deger = this.ek.has(e.etiket) ? this.ek.get(e.etiket) : e.varsayilan;
      const cikti = el('output', { text: eksenDegeri(deger) });
      const surgu = el('input', {
        type: 'range', min: e.en, max: e.cok, step: e.cok - e.en > 20 ? 1 : 0.01, value: deger, dataset: { eksen: e.etiket },
        'aria-label': `${e.ad} (${e.etiket.trim()})`,
      });
      surgu.addEventListener('input', () => {
        this.ek.set(e.etiket, Number(surgu.value));
        cikti.textContent = eksenDegeri(Number(surgu.value));
        this.onizlemeleriYaz();
      });
      return el('label', { class: 'ay-eksen' },
        el('span', { class: 'ay-eksen-ad', text: `${e.ad} (${e.etiket.trim()})` }),
        el('span', { class: 'ay-eksen-sinir', text: eksenDegeri(e.en) }), surgu, el('span', { class: 'ay-eksen-sinir', text: eksenDegeri(e.cok) }),
        cikti);
    });
    const ornekler = b.ornekler.map((o) => el('button', {
      class: 'dugme-ince', dataset: { ornek: o.ad }, text: o.ad,
      onclick: () => {
        for (const e of b.eksenler) this.ek.set(e.etiket, e.etiket in o.koordinatlar ? Math.min(e.cok, Math.max(e.en, o.koordinatlar[e.etiket])) : e.varsayilan);
        this.panelleriYaz(`[data-ornek="${CSS.escape(o.ad)}"]`);
      },
    }));
    const sifirla = el('button', {
      class: 'dugme-ince', id: 'ay-sifirla', text: t('sifirla'),
      onclick: () => {
        this.oz.clear();
        this.ek.clear();
        this.panelleriYaz('#ay-sifirla');
      },
    });
    return [
      el('div', { class: 'ay-metin-satir' }, giris, (b.ozellikler.length || b.eksenler.length) ? sifirla : null),
      el('div', { class: 'onizleme ay-ornek-satir', dataset: { boyut: ORNEK_BOYUT, yer: 'a' } }),
      b.ozellikler.length ? el('section', { class: 'ay-bolum' }, el('h3', { text: t('bolumOzellikler') }), ozler) : null,
      b.eksenler.length ? el('section', { class: 'ay-bolum' },
        el('h3', { text: t('bolumEksenler') }), ...eksenler,
        ornekler.length ? el('div', { class: 'ay-ornekler', role: 'group', 'aria-label': t('adliOrnekler') }, el('span', { text: t('adliOrnekler') }), ...ornekler) : null) : null,
      el('section', { class: 'ay-bolum ay-selale' }, el('h3', { text: t('bolumSelale') }),
        ...SELALE.map((boyut) => el('div', { class: 'ay-selale-satir' },
          el('span', { class: 'ay-selale-boyut', text: `${boyut} px` }),
          el('div', { class: 'onizleme ay-ornek-satir', dataset: { boyut, yer: `a${boyut}` } })))),
    ].filter(Boolean);
  }

  // Every preview of the tab shown: the sample (its own text, or the
  // face's own-script sample) with the chosen features and coordinates.
  // Each size is a view of its own to the program, so that no line
  // supersedes another.
  onizlemeleriYaz() {
    if (this.id < 0) return;
    const k = this.uyg.kitaplik();
    const metin = this.ornekMetni();
    const oz = this.ozDizesi(), ek = this.ekDizesi();
    for (const kap of this.paneller[this.sekme].querySelectorAll('.ay-ornek-satir')) {
      onizlemeGoster(kap, {
        id: this.id,
        metin,
        boyut: Number(kap.dataset.boyut),
        yedek: `${k.satirlar[this.id][AILE]} ${k.satirlar[this.id][STIL]}`,
        bozukBaslik: t('onizlemeYok'),
        surum: this.uyg.onizlemeSurumu(this.id),
        yer: kap.dataset.yer,
        oz,
        ek,
      });
    }
  }

  // ------------------------------------------------------------ the page's hooks

  etkinDegisti() {
    if (this.pencere.open) {
      this.anahtarYaz();
      this.benzerler.etkinDegisti();
    }
  }

  dizinDegisti() {
    this.onbellek.clear();
    this.benzerler.dizinDegisti();
    if (!this.pencere.open) return;
    const k = this.uyg.kitaplik();
    if (!k || !k.satirlar[this.id] || k.yuzAile[this.id] < 0) {
      this.kapat();
      return;
    }
    const id = this.id;
    this.id = -1;
    this.izgara.id = -1;
    this.goster(id, this.sekme);
  }
}
