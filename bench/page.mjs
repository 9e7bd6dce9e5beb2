// Measures the WebAssembly build and its page, and only reports:
//   the size of libro.wasm, and of the page's, after Asyncify;
//   the first prompt on screen and the field open, cold (a fresh profile each
//   load), beside a floor page whose HTML holds only that prompt and a field;
//   when the page's own script runs (Enter is taken from the first paint,
//   by the script in the page), and when the program runs; and the first
//   prompt offline (the page kept by its service worker, the server
//   stopped), in each browser;
//   the time of an entry (Enter until the next prompt is shown) after 0,
//   1,000 and 10,000 earlier lines, in each browser;
//   one record run natively and under node's WASI.
// Medians of several runs, with the middle half of them. After `cmake --workflow --preset wasi`, the
// README's first command and `npm ci` in tests/web/:
//   [LIBRO_PAGE=<the page's folder>] node bench/page.mjs [RUNS]   (default: 15)
import { spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { browsers, launch } from '../tests/web/browsers.mjs';
import { paste, perform, running } from '../tests/web/page.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const runs = Number(process.argv[2] ?? 15);
const pages = join(root, 'build-wasi', 'web');
const folder = process.env.LIBRO_PAGE ?? join(pages, readdirSync(pages)[0]);
const wasm = join(root, 'build-wasi', 'libro.wasm');
const native = join(root, 'build', 'libro');
const runner = join(root, 'tools', 'run-under-node.mjs');

const sorted = (values) => [...values].sort((a, b) => a - b);
const quantile = (values, q) => sorted(values)[Math.floor((values.length - 1) * q)];
const median = (values) => quantile(values, 0.5);
const ms = (value) => `${value.toFixed(value < 10 ? 2 : 0)} ms`;
// A median and the middle half of the values about it.
const spread = (values) =>
    `${ms(median(values))} (${quantile(values, 0.25).toFixed(0)}-${quantile(values, 0.75).toFixed(0)})`;

const record = '88-04\nIl nome della rosa\nUmberto Eco\nBompiani\n12,50\n503\n';
const earlier = [0, 1_000, 10_000];
// What the program prints before it first reads: the floor page holds it.
const firstOutput = spawnSync(native, { input: '' }).stdout.toString().split('\n').slice(0, 2);
const prompt = firstOutput[1];

// Notes, from before the page's own script runs: the frame after the first
// prompt is in the document, and after the field is open (what is seen);
// the moment the end button opens, as the page's own script has run; the
// frame after "Start again" opens, as the program runs. The floor page has
// the first two alone. Text, not innerText, so that
// watching lays nothing out.
function watch(text) {
    const open = (id) => document.getElementById(id)?.disabled === false;
    const marks = {
        prompt: { holds: () => document.body?.textContent.includes(text), seen: true },
        field: { holds: () => open('line'), seen: true },
        script: { holds: () => open('end'), seen: false },
        running: { holds: () => open('again'), seen: true },
    };
    window.marks = {};
    const observer = new MutationObserver(() => {
        for (const [name, { holds, seen }] of Object.entries(marks)) {
            if (!(name in window.marks) && holds()) {
                window.marks[name] = null;
                const note = () => {
                    window.marks[name] = performance.now();
                };
                if (seen) requestAnimationFrame(note);
                else note();
            }
        }
        if (Object.keys(window.marks).length === Object.keys(marks).length) observer.disconnect();
    });
    observer.observe(document, {
        subtree: true,
        childList: true,
        characterData: true,
        attributes: true,
    });
}

// A server of its own, in a process of its own, so that driving the browser
// does not slow it down.
async function server(served) {
    const child = spawn(process.execPath, [join(root, 'tests', 'web', 'serve.mjs'), served], {
        stdio: ['ignore', 'pipe', 'inherit'],
    });
    const [address] = await once(child.stdout, 'data');
    const stop = async () => {
        child.kill();
        await once(child, 'exit');
    };
    return { url: address.toString().trim(), stop };
}

// Firefox rounds its clock to the millisecond, unless told otherwise.
const launchTimed = (name) =>
    launch(name, { extraPrefsFirefox: { 'privacy.reduceTimerPrecision': false } });

// The times of a load's marks; the floor page's are its first two.
async function load(browser, url) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watch, prompt);
    await page.goto(url);
    await page.waitForFunction(() => {
        const wanted = document.getElementById('again') === null ? 2 : 4;
        const { marks } = window;
        return Object.values(marks).filter((time) => time !== null).length === wanted;
    });
    return { page, marks: await page.evaluate(() => window.marks) };
}

// Cold: each load in a fresh browser with a fresh profile; then, in the
// page's browser, the page again once its worker keeps it, from a stopped
// server.
async function loads(name, floorFolder) {
    const cold = [];
    const floor = [];
    const offline = [];
    for (let i = 0; i < runs; i += 1) {
        const floorServer = await server(floorFolder);
        let browser = await launchTimed(name);
        floor.push((await load(browser, floorServer.url)).marks);
        await browser.close();
        await floorServer.stop();

        const own = await server(folder);
        browser = await launchTimed(name);
        const visit = await load(browser, own.url);
        cold.push(visit.marks);
        await visit.page.evaluate(() => navigator.serviceWorker.ready);
        await visit.page.close();
        await own.stop();
        offline.push((await load(browser, own.url)).marks.prompt);
        await browser.close();
    }
    // Each mark's times, over the runs.
    const times = (marks) => Object.fromEntries(
        Object.keys(marks[0]).map((name) => [name, marks.map((mark) => mark[name])]),
    );
    return { cold: times(cold), floor: times(floor), offline };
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

async function entryTimes(name) {
    const own = await server(folder);
    const browser = await launchTimed(name);
    const entry = [];
    for (const count of earlier) {
        const page = await browser.newPage();
        page.setDefaultTimeout(120_000);
        await page.goto(own.url);
        await running(page);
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
    await own.stop();
    return entry;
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
const floorFolder = mkdtempSync(join(tmpdir(), 'libro-floor-'));
writeFileSync(
    join(floorFolder, 'index.html'),
    `<!DOCTYPE html>\n<html lang="it">\n<meta charset="utf-8">\n<title>libro</title>\n` +
        `<pre>${firstOutput.join('\n')}</pre>\n<input id="line" type="text" autofocus>\n`,
);
try {
    for (const name of Object.keys(browsers)) {
        const { cold, floor, offline } = await loads(name, floorFolder);
        const beside = (mark) =>
            `${spread(cold[mark])}, the floor page's ${spread(floor[mark])}, ` +
            `${(median(cold[mark]) / median(floor[mark])).toFixed(2)}x`;
        console.log(`${name}, cold: the first prompt ${beside('prompt')}`);
        console.log(`${name}, cold: the field open ${beside('field')}`);
        console.log(
            `${name}, cold: the page's own script running at ${spread(cold.script)}, the program running at ` +
                `${spread(cold.running)}; offline, the first prompt ${spread(offline)}`,
        );
        const after = (await entryTimes(name)).map((time, i) => `${earlier[i]}: ${ms(time)}`);
        console.log(`${name}: an entry after lines ${after.join(', ')}`);
    }
} finally {
    rmSync(floorFolder, { recursive: true, force: true });
}
console.log(`one record: native ${ms(timed(native, []))}, node ${ms(timed(runner, [wasm]))}`);
