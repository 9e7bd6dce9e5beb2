// Measures the WebAssembly build and its page, and only reports:
//   the size of libro.wasm;
//   the time from the page's load to its first prompt, in each browser;
//   the time one entry takes in a dialogue of 20 lines, the whole re-run;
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
// 15 ISBNs too long, then a record up to its price: the program runs over
// all 20 lines, then waits for the pages.
const twenty = [...Array(15).fill('12345678901'), ...record.split('\n').slice(0, 5)];

// Notes, from before the page's own script runs, when the first prompt is
// shown and how long after each Enter the transcript changes.
function watch() {
    window.measured = { firstPrompt: null, entries: [] };
    let pressed = null;
    document.addEventListener(
        'keydown',
        (event) => {
            if (event.key === 'Enter') pressed = performance.now();
        },
        true,
    );
    new MutationObserver(() => {
        const now = performance.now();
        const prompted = document.body?.innerText.includes('Inserisci Isbn: ');
        if (window.measured.firstPrompt === null && prompted) window.measured.firstPrompt = now;
        if (pressed !== null) {
            window.measured.entries.push(now - pressed);
            pressed = null;
        }
    }).observe(document, { subtree: true, childList: true, characterData: true });
}

async function inBrowser(name, url) {
    // Firefox rounds its clock to the millisecond, unless told otherwise.
    const browser = await launch(name, {
        extraPrefsFirefox: { 'privacy.reduceTimerPrecision': false },
    });
    const firstPrompt = [];
    const entry = [];
    for (let i = 0; i < runs; i += 1) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(watch);
        await page.goto(url);
        await page.waitForSelector('#transcript > span');
        await page.focus('#line');
        for (const line of twenty) {
            await page.keyboard.type(line);
            await page.keyboard.press('Enter');
        }
        await page.waitForFunction(
            (count) => document.querySelectorAll('#transcript > .typed').length === count,
            {},
            twenty.length,
        );
        const measured = await page.evaluate(() => window.measured);
        firstPrompt.push(measured.firstPrompt);
        entry.push(measured.entries.at(-1));
        await page.close();
    }
    await browser.close();
    return { firstPrompt: median(firstPrompt), entry: median(entry) };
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

const bytes = readFileSync(wasm);
console.log(`libro.wasm: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
// The page is served by a process of its own, so that driving the browser
// does not slow the server down.
const server = spawn(process.execPath, [join(root, 'web', 'tests', 'serve.mjs'), folder], {
    stdio: ['ignore', 'pipe', 'inherit'],
});
const [address] = await once(server.stdout, 'data');
for (const name of Object.keys(browsers)) {
    const { firstPrompt, entry } = await inBrowser(name, address.toString().trim());
    console.log(`${name}: first prompt ${ms(firstPrompt)} after load, 20th entry ${ms(entry)}`);
}
server.kill();
console.log(`one record: native ${ms(timed(native, []))}, node ${ms(timed(runner, [wasm]))}`);
