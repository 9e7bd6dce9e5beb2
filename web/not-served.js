// Says that the page needs a web server where libro.js does not load:
// Chromium loads no module from a file: address. An ordinary script, as it
// must run where a module does not; deferred, so that it holds back no
// first paint and runs before libro.js would, in time to hear it fail.
// The field and its buttons close, as nothing would take what they are given.
document.querySelector('script[src="libro.js"]').addEventListener('error', () => {
    for (const control of document.getElementById('entry').elements) control.disabled = true;
    document.getElementById('transcript').replaceChildren();
    document.getElementById('status').textContent =
        'libro.js non si carica: apri la pagina da un server web / ' +
        'libro.js did not load: open the page from a web server';
});
