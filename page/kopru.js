// The page's only way to the program: one message channel named "api".
// Each request is an object whose "yol" names it; the reply is JSON text.

import { t } from './metin.js';

export class KopruHatasi extends Error {}

function kanal() {
  const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.api;
  if (!h || typeof h.postMessage !== 'function') throw new KopruHatasi(t('kanalYok'));
  return h;
}

// istek(yol, arguments) → the parsed reply object. A channel failure (the
// program refused the request) rejects with its text; a reply that carries
// "hata" is a normal reply and left to the caller.
export async function istek(yol, argumanlar = {}) {
  let yanit;
  try {
    yanit = await kanal().postMessage({ ...argumanlar, yol });
  } catch (e) {
    throw new KopruHatasi(e && e.message ? e.message : String(e));
  }
  if (typeof yanit === 'string') {
    try {
      return JSON.parse(yanit);
    } catch {
      throw new KopruHatasi(t('yanitOkunamadi'));
    }
  }
  if (yanit && typeof yanit === 'object') return yanit;
  throw new KopruHatasi(t('bfYanitYok'));
}
