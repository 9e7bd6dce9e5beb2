// The page's entry: has the page kept for offline use, loads libro.wasm and
// opens the screen on it.
import { compile, start } from './runtime.js';
import { notLoaded, openScreen } from './screen.js';
import { offerUpdate } from './update.js';

// Kept offline after the first visit, where the browser can (a web server,
// not a file: address).
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').then(offerUpdate, () => {});
}

try {
    const module = await compile('libro.wasm');
    openScreen((reports) => start(module, reports));
} catch (error) {
    notLoaded(error.message);
}
