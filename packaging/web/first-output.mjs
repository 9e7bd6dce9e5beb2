// Copies the page's index.html from standard input to standard output with
// what the program prints before it first reads (its banner and first
// prompt) in the transcript, where the page marks it: so the prompt is on
// screen with the page's first paint, before the module has even loaded.
// The text is the page's own libro.wasm's, run by the page's own runtime
// until it waits for a line; once the page starts the program, the run's
// output takes its place.
//   node first-output.mjs libro.wasm < index.html > index.html
import { readFileSync } from 'node:fs';

import { start } from '../../web/runtime.js';

const marker = '<!-- what the program prints before it first reads, written by the build -->';

const escaped = (text) =>
    text.replace(/[&<>]/g, (character) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;' })[character]);

// Everything the program writes until it first waits for a line.
function firstOutput(module) {
    return new Promise((resolve, reject) => {
        let text = '';
        start(module, {
            output(part) {
                text += part;
            },
            input() {},
            wanted() {
                resolve(text);
            },
            exited(status) {
                reject(new Error(`libro.wasm exited with status ${status} before it read`));
            },
            failed(message) {
                reject(new Error(`libro.wasm stopped before it read: ${message}`));
            },
        });
    });
}

const fail = (message) => {
    process.stderr.write(`first-output: ${message}\n`);
    process.exit(1);
};

const page = readFileSync(0, 'utf8');
if (!page.includes(marker)) fail('the page on standard input does not mark where the output goes');
let text;
try {
    text = await firstOutput(await WebAssembly.compile(readFileSync(process.argv[2])));
} catch (error) {
    fail(error.message);
}
process.stdout.write(page.replace(marker, () => `<span class="out">${escaped(text)}</span>`));
