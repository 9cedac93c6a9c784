// Requests whose failure the user is shown, and copying to the clipboard.

import { istek } from './kopru.js';
import { t } from './metin.js';
import { bildir } from './ui.js';

// cagir(yol, args) → reply object, or null after showing what went wrong.
export async function cagir(yol, argumanlar) {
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

export async function kopyala(metin) {
  if (await cagir('kopyala', { metin })) bildir({ satirlar: [t('kopyalandi')], sure: 1800 });
}
