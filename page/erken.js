// Runs before the page's modules: sets the style and asks for the library
// index at once, so
// that the program builds and sends it while the modules still load.
// kutuphane.js takes the answer from window.ilkDizin (a promise of the reply
// text; it rejects as a request does).
(() => {
  // The desktop's style before anything paints; the user's own choice comes
  // with the index.
  const koyu = window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches;
  document.documentElement.dataset.gorunum = koyu ? 'koyu' : 'acik';
  const api = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.api;
  if (!api || typeof api.postMessage !== 'function') return;
  try {
    window.ilkDizin = Promise.resolve(api.postMessage({ yol: 'dizin' }));
    // Handled by kutuphane.js; until then a refusal is not "unhandled".
    window.ilkDizin.catch(() => {});
  } catch {
    window.ilkDizin = null;
  }
})();
