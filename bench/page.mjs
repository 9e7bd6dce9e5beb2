// Measures the WebAssembly build and its page, and only reports:
//   the size of libro.wasm, and of the page's, after Asyncify;
//   the time from the page's load to its first prompt, in each browser;
//   the time of an entry (Enter until the next prompt is shown) after 0,
//   1,000 and 10,000 earlier lines, in each browser;
//   one record run natively and under node's WASI.
// Medians of several runs. After `cmake --workflow --preset wasi`, the
// README's first command and `npm ci` in tests/web/:
//   node bench/page.mjs [RUNS]   (default: 15)
import { spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { browsers, launch } from '../tests/web/browsers.mjs';
import { paste, perform } from '../tests/web/page.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const runs = Number(process.argv[2] ?? 15);
const pages = join(root, 'build-wasi', 'web');
const folder = join(pages, readdirSync(pages)[0]);
const wasm = join(root, 'build-wasi', 'libro.wasm');
const native = join(root, 'build', 'libro');
const runner = join(root, 'tools', 'run-under-node.mjs');

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(value < 10 ? 2 : 0)} ms`;

const record = '88-04\nIl nome della rosa\nUmberto Eco\nBompiani\n12,50\n503\n';
const earlier = [0, 1_000, 10_000];

// Notes, from before the page's own script runs, when the first prompt is
// shown.
function watch() {
    window.firstPrompt = null;
    new MutationObserver(() => {
        const prompted = document.body?.innerText.includes('Inserisci Isbn: ');
        if (window.firstPrompt === null && prompted) window.firstPrompt = performance.now();
    }).observe(document, { subtree: true, childList: true, characterData: true });
}

// The time of each of `count` entries of an ISBN too long, from Enter until
// the program has asked again and the page shows it.
function entries(count) {
    const field = document.getElementById('line');
    const form = document.getElementById('entry');
    return Array.from({ length: count }, () => {
        field.value = '12345678901';
        const start = performance.now();
        form.requestSubmit();
        return performance.now() - start;
    });
}

async function inBrowser(name, url) {
    // Firefox rounds its clock to the millisecond, unless told otherwise.
    const browser = await launch(name, {
        extraPrefsFirefox: { 'privacy.reduceTimerPrecision': false },
    });
    const firstPrompt = [];
    for (let i = 0; i < runs; i += 1) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(watch);
        await page.goto(url);
        await page.waitForSelector('#transcript > span');
        firstPrompt.push(await page.evaluate(() => window.firstPrompt));
        await page.close();
    }
    const entry = [];
    for (const count of earlier) {
        const page = await browser.newPage();
        page.setDefaultTimeout(120_000);
        await page.goto(url);
        await page.waitForSelector('#transcript > span');
        await page.focus('#line');
        if (count > 0) await perform(page, paste('12345678901\n'.repeat(count)));
        await page.waitForFunction(
            (lines) => document.querySelectorAll('#transcript .typed').length === lines,
            {},
            count,
        );
        entry.push(median(await page.evaluate(entries, runs)));
        await page.close();
    }
    await browser.close();
    return { firstPrompt: median(firstPrompt), entry };
}

function timed(command, args) {
    const times = [];
    for (let i = 0; i < runs; i += 1) {
        const start = process.hrtime.bigint();
        const run = spawnSync(command, args, { input: record });
        times.push(Number(process.hrtime.bigint() - start) / 1e6);
        if (run.status !== 0) throw new Error(`${command} failed: ${run.stderr}`);
    }
    return median(times);
}

const size = (file) => {
    const bytes = readFileSync(file);
    return `${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`;
};
console.log(`libro.wasm: ${size(wasm)}; the page's: ${size(join(folder, 'libro.wasm'))}`);
// The page is served by a process of its own, so that driving the browser
// does not slow the server down.
const server = spawn(process.execPath, [join(root, 'tests', 'web', 'serve.mjs'), folder], {
    stdio: ['ignore', 'pipe', 'inherit'],
});
const [address] = await once(server.stdout, 'data');
for (const name of Object.keys(browsers)) {
    const { firstPrompt, entry } = await inBrowser(name, address.toString().trim());
    const after = entry.map((time, i) => `${earlier[i]}: ${ms(time)}`).join(', ');
    console.log(`${name}: first prompt ${ms(firstPrompt)} after load; an entry after lines ${after}`);
}
server.kill();
console.log(`one record: native ${ms(timed(native, []))}, node ${ms(timed(runner, [wasm]))}`);
