// Dragging rows of the list onto a collection in the sidebar. Done with
// pointer events inside the page rather than the web's drag and drop: the
// window takes drags from outside for documents and images, and a drag
// that never leaves the page needs none of that. A drag starts once the
// pointer has moved a few pixels with the button down on a row (not on
// its buttons); Escape or letting go elsewhere drops nothing.

import { el } from './ui.js';

const ESIK = 6; // pixels before a press becomes a drag

// liste: the list's element; tasinan(satirEl) → {adlar, etiket} for the
// row's families or null; birak(hedefEl, adlar) adds them to the collection
// whose sidebar item [data-koleksiyon] they were dropped on.
export function surukleKur({ liste, tasinan, birak }) {
  let bas = null; // {x, y, satir}
  let suruklenen = null; // {adlar, hayalet, hedef}

  const hedefBul = (x, y) => {
    const e = document.elementFromPoint(x, y);
    return e ? e.closest('[data-koleksiyon]') : null;
  };

  const bitir = () => {
    bas = null;
    if (!suruklenen) return;
    suruklenen.hayalet.remove();
    if (suruklenen.hedef) suruklenen.hedef.classList.remove('birak-hedef');
    document.body.classList.remove('surukleniyor');
    suruklenen = null;
  };

  liste.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey) return;
    const satir = e.target.closest('.satir');
    if (!satir || e.target.closest('button, input, select, a')) return;
    bas = { x: e.clientX, y: e.clientY, satir };
  });

  document.addEventListener('pointermove', (e) => {
    if (!bas) return;
    if (!suruklenen) {
      if (Math.hypot(e.clientX - bas.x, e.clientY - bas.y) < ESIK) return;
      const t = tasinan(bas.satir);
      if (!t || !t.adlar.length) {
        bas = null;
        return;
      }
      suruklenen = { adlar: t.adlar, hayalet: el('div', { class: 'surukle-hayalet', text: t.etiket }), hedef: null };
      // Letting go outside the window still ends the drag.
      try {
        liste.setPointerCapture(e.pointerId);
      } catch {
        // The pointer is gone already; its pointerup or pointercancel ends it.
      }
      document.body.append(suruklenen.hayalet);
      document.body.classList.add('surukleniyor');
    }
    suruklenen.hayalet.style.transform = `translate(${e.clientX + 12}px, ${e.clientY + 8}px)`;
    const hedef = hedefBul(e.clientX, e.clientY);
    if (hedef !== suruklenen.hedef) {
      if (suruklenen.hedef) suruklenen.hedef.classList.remove('birak-hedef');
      if (hedef) hedef.classList.add('birak-hedef');
      suruklenen.hedef = hedef;
    }
  });

  document.addEventListener('pointerup', (e) => {
    if (!suruklenen) {
      bas = null;
      return;
    }
    const { adlar } = suruklenen;
    const hedef = hedefBul(e.clientX, e.clientY);
    bitir();
    // The click that ends a drag is no click on the row under it.
    const yut = (c) => { c.stopPropagation(); c.preventDefault(); };
    window.addEventListener('click', yut, { capture: true, once: true });
    setTimeout(() => window.removeEventListener('click', yut, { capture: true }), 0);
    if (hedef) birak(hedef, adlar);
  });

  // A press on a row that may become a drag selects no text on the way.
  document.addEventListener('selectstart', (e) => {
    if (bas) e.preventDefault();
  });
  document.addEventListener('pointercancel', bitir);
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && suruklenen) {
      e.stopPropagation();
      bitir();
    }
  }, true);
}
