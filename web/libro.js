// The page's entry: loads libro.wasm and opens the screen on it; then, once
// the first prompt is drawn, has the page kept for offline use.
import { compile, start } from './runtime.js';
import { notLoaded, openScreen } from './screen.js';
import { offerUpdate } from './update.js';

try {
    const module = await compile('libro.wasm');
    openScreen((reports) => start(module, reports));
} catch (error) {
    notLoaded(error.message);
}

// Kept offline after the first visit, where the browser can (a web server,
// not a file: address). Only after the next frame: a new worker fetches
// every file of the page, which would compete with the first prompt. A page
// opened out of sight draws no frame until it is shown.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const keep = () => {
        navigator.serviceWorker.register('service-worker.js').then(offerUpdate, () => {});
    };
    if (document.hidden) keep();
    else requestAnimationFrame(() => setTimeout(keep, 0));
}
