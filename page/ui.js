// Small building blocks of the interface: elements, icons, pop-up menus,
// dialogs and notices.

export function el(etiket, ozellik = {}, ...cocuklar) {
  const e = document.createElement(etiket);
  for (const [k, v] of Object.entries(ozellik)) {
    if (v === undefined || v === null || v === false) continue;
    if (k === 'class') e.className = v;
    else if (k === 'text') e.textContent = v;
    else if (k === 'html') e.innerHTML = v;
    else if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
    else if (k === 'dataset') Object.assign(e.dataset, v);
    else e.setAttribute(k, v === true ? '' : v);
  }
  for (const c of cocuklar.flat()) {
    if (c === null || c === undefined || c === false) continue;
    e.append(c instanceof Node ? c : document.createTextNode(String(c)));
  }
  return e;
}

const YOL = {
  ara: '<circle cx="11" cy="11" r="6.5"/><path d="m16 16 4.5 4.5"/>',
  yildiz: '<path d="m12 3.6 2.6 5.3 5.8.8-4.2 4.1 1 5.8-5.2-2.7-5.2 2.7 1-5.8-4.2-4.1 5.8-.8z"/>',
  ok: '<path d="m9 6 6 6-6 6"/>',
  klasor: '<path d="M3.5 7.5a2 2 0 0 1 2-2h4l2 2h7a2 2 0 0 1 2 2v7.5a2 2 0 0 1-2 2h-13a2 2 0 0 1-2-2z"/>',
  arti: '<path d="M12 5v14M5 12h14"/>',
  tara: '<path d="M20 11a8 8 0 0 0-14.3-4.9L4 8"/><path d="M4 4v4h4"/><path d="M4 13a8 8 0 0 0 14.3 4.9L20 16"/><path d="M20 20v-4h-4"/>',
  ayar: '<circle cx="12" cy="12" r="3"/><path d="M19.4 15a1.7 1.7 0 0 0 .3 1.8l.1.1a2 2 0 1 1-2.8 2.8l-.1-.1a1.7 1.7 0 0 0-1.8-.3 1.7 1.7 0 0 0-1 1.5V21a2 2 0 1 1-4 0v-.1a1.7 1.7 0 0 0-1.1-1.5 1.7 1.7 0 0 0-1.8.3l-.1.1a2 2 0 1 1-2.8-2.8l.1-.1a1.7 1.7 0 0 0 .3-1.8 1.7 1.7 0 0 0-1.5-1H3a2 2 0 1 1 0-4h.1a1.7 1.7 0 0 0 1.5-1.1 1.7 1.7 0 0 0-.3-1.8l-.1-.1a2 2 0 1 1 2.8-2.8l.1.1a1.7 1.7 0 0 0 1.8.3H9a1.7 1.7 0 0 0 1-1.5V3a2 2 0 1 1 4 0v.1a1.7 1.7 0 0 0 1 1.5 1.7 1.7 0 0 0 1.8-.3l.1-.1a2 2 0 1 1 2.8 2.8l-.1.1a1.7 1.7 0 0 0-.3 1.8V9a1.7 1.7 0 0 0 1.5 1H21a2 2 0 1 1 0 4h-.1a1.7 1.7 0 0 0-1.5 1z"/>',
  daha: '<circle cx="5.5" cy="12" r="1.3"/><circle cx="12" cy="12" r="1.3"/><circle cx="18.5" cy="12" r="1.3"/>',
  uyari: '<path d="M12 4 2.8 19.5h18.4z"/><path d="M12 10v4.5M12 17.2v.1"/>',
  saat: '<circle cx="12" cy="12" r="8.5"/><path d="M12 7.5V12l3 2"/>',
  harfler: '<path d="M4 19 9 5l5 14M5.8 14h6.4"/><path d="M15.5 12.5a3 3 0 1 1 0 6 3 3 0 0 1 0-6zM18.5 12v7"/>',
  acik: '<circle cx="12" cy="12" r="8.5"/><path d="m8.3 12.3 2.5 2.5 5-5.3"/>',
  etiket: '<path d="M3.5 12.2V5a1.5 1.5 0 0 1 1.5-1.5h7.2l8.3 8.3a1.5 1.5 0 0 1 0 2.1l-6.5 6.5a1.5 1.5 0 0 1-2.1 0z"/><circle cx="8" cy="8" r="1.3"/>',
  kapat: '<path d="M6 6l12 12M18 6 6 18"/>',
  belge: '<path d="M7 3.5h7l4.5 4.5v12.5H7z"/><path d="M14 3.5V8h4.5"/><path d="M12 11v6M9.5 14.5 12 17l2.5-2.5"/>',
  dosyaYok: '<path d="M7 3.5h7l4.5 4.5v12.5H7z"/><path d="M10 12.5l4 4M14 12.5l-4 4"/>',
  bilgi: '<circle cx="12" cy="12" r="8.5"/><path d="M12 11v5.5M12 7.8v.1"/>',
};

export function ikon(ad, sinif = '') {
  const s = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  s.setAttribute('viewBox', '0 0 24 24');
  s.setAttribute('class', 'ikon ' + sinif);
  s.setAttribute('aria-hidden', 'true');
  s.innerHTML = YOL[ad] || '';
  return s;
}

// Pop-up menu at an element or a point. ogeler: [{text, eylem, isaret,
// renk, tehlike, alt: [...]}, '-' for a separator].
let acikMenu = null;

export function menuKapat() {
  if (acikMenu) {
    acikMenu.remove();
    acikMenu = null;
  }
}

export function menuAc(hedef, ogeler) {
  menuKapat();
  ipucuKapat();
  const m = el('div', { class: 'menu', role: 'menu' });
  const doldur = (kap, liste) => {
    for (const o of liste) {
      if (o === '-') {
        kap.append(el('div', { class: 'menu-ayrac' }));
        continue;
      }
      if (o.baslik) {
        kap.append(el('div', { class: 'menu-baslik', text: o.baslik }));
        continue;
      }
      const b = el('button', {
        class: 'menu-oge' + (o.tehlike ? ' tehlike' : '') + (o.pasif ? ' pasif' : ''),
        role: o.isaret === undefined ? 'menuitem' : 'menuitemcheckbox',
        'aria-checked': o.isaret === undefined ? null : String(!!o.isaret),
        disabled: o.pasif,
      },
      o.isaret === undefined ? null : el('span', { class: 'menu-isaret', text: o.isaret ? '✓' : '' }),
      o.renk ? el('span', { class: 'nokta', style: `background:${o.renk}` }) : null,
      el('span', { class: 'menu-metin', text: o.text }));
      b.addEventListener('click', (e) => {
        e.stopPropagation();
        menuKapat();
        if (o.eylem) o.eylem();
      });
      kap.append(b);
    }
  };
  doldur(m, ogeler);
  // Over a modal dialog the rest of the page takes no input: a menu opened
  // from inside one goes into it.
  const kap = hedef instanceof Element ? hedef.closest('dialog[open]') : null;
  (kap || document.body).append(m);
  acikMenu = m;
  const r = hedef.getBoundingClientRect ? hedef.getBoundingClientRect() : { left: hedef.x, right: hedef.x, top: hedef.y, bottom: hedef.y };
  const mr = m.getBoundingClientRect();
  let x = r.right - mr.width;
  if (x < 8) x = Math.min(r.left, window.innerWidth - mr.width - 8);
  let y = r.bottom + 4;
  if (y + mr.height > window.innerHeight - 8) y = Math.max(8, r.top - mr.height - 4);
  m.style.left = Math.max(8, x) + 'px';
  m.style.top = y + 'px';
  const ilk = m.querySelector('.menu-oge:not([disabled])');
  if (ilk) ilk.focus();
}

document.addEventListener('mousedown', (e) => {
  if (acikMenu && !acikMenu.contains(e.target)) menuKapat();
}, true);
window.addEventListener('blur', menuKapat);

// Modal dialog. icerik: element(s); dugmeler: [{text, birincil, tehlike,
// eylem → false keeps the dialog open}]. Resolves when it closes.
export function pencere({ baslik, aciklama, icerik, dugmeler, sinif }) {
  ipucuKapat();
  return new Promise((coz) => {
    const d = el('dialog', { class: 'pencere ' + (sinif || '') });
    const form = el('form', { method: 'dialog' });
    form.append(el('h2', { text: baslik }));
    if (aciklama) form.append(el('p', { class: 'aciklama', text: aciklama }));
    if (icerik) form.append(el('div', { class: 'pencere-icerik' }, icerik));
    const alt = el('div', { class: 'pencere-alt' });
    let sonuc = null;
    for (const db of dugmeler || []) {
      const b = el('button', {
        type: db.birincil ? 'submit' : 'button',
        class: 'dugme' + (db.birincil ? ' birincil' : '') + (db.tehlike ? ' tehlike' : ''),
        text: db.text,
      });
      b.addEventListener('click', (e) => {
        e.preventDefault();
        const r = db.eylem ? db.eylem() : true;
        if (r === false) return;
        sonuc = 'deger' in db ? db.deger : true;
        d.close();
      });
      alt.append(b);
    }
    form.addEventListener('submit', (e) => {
      e.preventDefault();
      const b = dugmeler.find((x) => x.birincil);
      if (!b) return;
      if (b.eylem && b.eylem() === false) return;
      sonuc = 'deger' in b ? b.deger : true;
      d.close();
    });
    form.append(alt);
    d.append(form);
    d.addEventListener('close', () => {
      d.remove();
      coz(sonuc);
    });
    document.body.append(d);
    d.showModal();
    const odak = d.querySelector('input, select, .dugme.birincil');
    if (odak) odak.focus();
  });
}

// Notices in the corner: {baslik, satirlar, tur: 'bilgi'|'uyari'|'hata',
// sure (ms; 0 stays until closed), eylem: {text, fn} for a button that runs
// fn and closes the notice, grup: a name that grubuKapat closes them by,
// kapatMetni: the close button's label}.
export function bildir({ baslik, satirlar = [], tur = 'bilgi', sure = 4000, eylem, grup, kapatMetni = '×' }) {
  const kap = document.getElementById('bildirimler');
  const b = el('div', { class: 'bildirim ' + tur, role: tur === 'bilgi' ? 'status' : 'alert', dataset: grup ? { grup } : undefined },
    el('div', { class: 'bildirim-ikon' }, ikon(tur === 'bilgi' ? 'acik' : 'uyari')),
    el('div', { class: 'bildirim-govde' },
      baslik ? el('div', { class: 'bildirim-baslik', text: baslik }) : null,
      satirlar.map((s) => el('div', { class: 'bildirim-satir', text: s })),
      eylem ? el('button', { class: 'dugme-ince bildirim-eylem', text: eylem.text, onclick: () => { b.remove(); eylem.fn(); } }) : null),
    el('button', { class: 'bildirim-kapat', 'aria-label': kapatMetni, title: kapatMetni, onclick: () => b.remove() }, ikon('kapat')));
  kap.append(b);
  while (kap.children.length > 5) kap.firstChild.remove();
  if (sure) setTimeout(() => b.remove(), sure);
  return b;
}

// A modal dialog covers the rest of the page: the notices (activation
// clashes, a copied text) move into it while it is open, and back once it
// closes.
export function bildirimleriAl(pencere) {
  const b = document.getElementById('bildirimler');
  if (b) pencere.append(b);
}

function bildirimleriBirak(pencere) {
  const b = document.getElementById('bildirimler');
  if (!b || b.parentElement !== pencere) return;
  // Into the view's panel under it (the details over the comparison), if any.
  const alttaki = [...document.querySelectorAll('dialog[open]')].filter((d) => d !== pencere && d.id).at(-1);
  (alttaki || document.body).append(b);
}

// A modal dialog leaves the document once it has closed (so that the page's
// other dialogs are the only ones there) and hands the notices back; then
// `kapandi` runs. The close event comes after close(): a dialog opened again
// by then stays.
export function kapaninca(pencere, kapandi = () => {}) {
  pencere.addEventListener('close', () => {
    if (pencere.open) return;
    bildirimleriBirak(pencere);
    pencere.remove();
    kapandi();
  });
}

// Closes the notices of a group (an older report that a newer replaces).
export function grubuKapat(grup) {
  for (const b of document.querySelectorAll('#bildirimler .bildirim')) if (b.dataset.grup === grup) b.remove();
}

// Tooltips drawn by the page. The web view's own tooltips (from `title`)
// live in a window of their own: they stay above dialogs and menus opened
// under them and keep the text they had when they appeared, while a row's
// title changes under the pointer (a star set, a family switched on, a row
// reused by the list). So every `title` the page sets becomes `data-ipucu`
// at once, and the tooltip reads it while it is shown; it goes as soon as
// the pointer presses, a key is pressed, the page scrolls or a dialog or
// menu opens.
const IPUCU_GECIKMESI = 600; // ms of rest over an element before it shows

let ipucuHedef = null;
let ipucuZaman = 0;
let ipucuEl = null;

function titleTasi(e) {
  if (e.nodeType !== 1) return;
  if (e.hasAttribute('title')) {
    const metin = e.getAttribute('title');
    e.removeAttribute('title');
    if (metin) e.dataset.ipucu = metin;
    else delete e.dataset.ipucu;
  }
}

function ipucuKapat() {
  clearTimeout(ipucuZaman);
  ipucuHedef = null;
  if (ipucuEl) ipucuEl.hidden = true;
}

function ipucuGoster() {
  const h = ipucuHedef;
  if (!h || !h.isConnected || !h.dataset.ipucu || document.querySelector('dialog[open], .menu')) {
    ipucuKapat();
    return;
  }
  if (!ipucuEl) {
    ipucuEl = el('div', { id: 'ipucu', role: 'tooltip' });
    document.body.append(ipucuEl);
  }
  ipucuEl.textContent = h.dataset.ipucu;
  ipucuEl.hidden = false;
  const r = h.getBoundingClientRect();
  const b = ipucuEl.getBoundingClientRect();
  let y = r.bottom + 6;
  if (y + b.height > window.innerHeight - 4) y = r.top - b.height - 6;
  const x = Math.min(Math.max(4, r.left + r.width / 2 - b.width / 2), window.innerWidth - b.width - 4);
  ipucuEl.style.left = x + 'px';
  ipucuEl.style.top = Math.max(4, y) + 'px';
}

new MutationObserver((kayitlar) => {
  for (const k of kayitlar) {
    if (k.type === 'attributes') {
      titleTasi(k.target);
      if (k.target === ipucuHedef && ipucuEl && !ipucuEl.hidden) ipucuGoster();
    } else {
      for (const n of k.addedNodes) {
        if (n.nodeType !== 1) continue;
        titleTasi(n);
        for (const e of n.querySelectorAll('[title]')) titleTasi(e);
      }
    }
  }
}).observe(document.documentElement, { subtree: true, childList: true, attributes: true, attributeFilter: ['title', 'data-ipucu'] });
for (const e of document.querySelectorAll('[title]')) titleTasi(e);

document.addEventListener('pointerover', (e) => {
  const h = e.target instanceof Element ? e.target.closest('[data-ipucu]') : null;
  if (h === ipucuHedef) return;
  ipucuKapat();
  if (!h) return;
  ipucuHedef = h;
  ipucuZaman = setTimeout(ipucuGoster, IPUCU_GECIKMESI);
});
document.addEventListener('pointerleave', ipucuKapat);
for (const olay of ['pointerdown', 'keydown', 'wheel']) document.addEventListener(olay, ipucuKapat, true);
document.addEventListener('scroll', ipucuKapat, true);
window.addEventListener('blur', ipucuKapat);
