// Hooks for tests and diagnostics; read-only views of the page state.

import { gelenOnizlemeSayisi } from './onizleme.js';
import { S, $ } from './durum.js';
import { liste } from './gorunumler.js';

export const kancalar = {
  satirSayisi: () => liste.elemanSayisi(),
  hazirOnizleme: () => $('liste').querySelectorAll('.satir:not([hidden]) .onizleme.hazir').length,
  gelenOnizleme: gelenOnizlemeSayisi,
  ogeSayisi: () => S.turler.length,
  hazir: false,
  // What the page held when it first became visible: the first frame the
  // user sees shows that.
  ilkGorunus: null,
};

export function gorunusuYaz() {
  if (window.glifora.ilkGorunus || document.visibilityState !== 'visible') return;
  window.glifora.ilkGorunus = {
    satir: liste.elemanSayisi(),
    baslik: $('baslik').textContent,
    gorunum: document.documentElement.dataset.gorunum,
  };
}
