// The page as an app, in a browser: the record kept after the program ends,
// copied and saved; the page installable; the keyboard for each prompt; the
// rules; a long paste; no accessibility fault that axe-core finds. Also
// prints what an entry costs after 10,000 lines.
//   LIBRO_PAGE=<the page's folder> LIBRO_NATIVE=<build-wasi/host/libro> node --test tests/web/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';

import { darkScheme, launch, timeout } from './browsers.mjs';
import { workerActive } from './delivery.mjs';
import { paste, perform, promptOf, record, running, tooLongIsbn, transcriptOf, writing } from './page.mjs';
import { serve } from './serve.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const pages = join(root, 'build-wasi', 'web');
const folder = process.env.LIBRO_PAGE ?? join(pages, readdirSync(pages)[0]);
const native = process.env.LIBRO_NATIVE ?? join(root, 'build-wasi', 'host', 'libro');
const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The numbers a rule states, in order, written with a decimal comma or point.
const numbersOf = (text) =>
    text.match(/\d+(?:[.,]\d+)?/g).map((numeral) => Number(numeral.replace(',', '.')));
// Entries at the bounds a rule of each keyboard states: text from `least` to
// `most` bytes, a price above `above` and at most `most`, whole pages from
// `least` to `most`.
const entriesAt = {
    text: ([least, most]) => ({
        taken: ['x'.repeat(least), 'x'.repeat(most)],
        refused: ['x'.repeat(least - 1), 'x'.repeat(most + 1)],
    }),
    decimal: ([above, most]) => ({
        taken: [(above + 0.01).toFixed(2), String(most)],
        refused: [String(above), (most + 0.01).toFixed(2)],
    }),
    numeric: ([least, most]) => ({
        taken: [String(least), String(most)],
        refused: [String(least - 1), String(most + 1)],
    }),
};
// In the page: the contrast of the transcript's edge (its border, or its
// background where it has none) with the page's background.
function transcriptContrast() {
    const color = (element, property) => {
        const value = getComputedStyle(element)[property];
        const [red, green, blue, alpha = 1] = value.match(/[\d.]+/g).map(Number);
        return alpha === 0 ? null : [red, green, blue];
    };
    const canvas = document.createElement('div');
    canvas.style.background = 'Canvas';
    document.body.append(canvas);
    const page =
        color(document.body, 'backgroundColor') ??
        color(document.documentElement, 'backgroundColor') ??
        color(canvas, 'backgroundColor');
    canvas.remove();
    const box = document.getElementById('transcript');
    const bordered = parseFloat(getComputedStyle(box).borderTopWidth) > 0;
    const edge = color(box, bordered ? 'borderTopColor' : 'backgroundColor');
    const luminance = (rgb) => {
        const [r, g, b] = rgb.map((channel) => {
            const c = channel / 255;
            return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [lighter, darker] = [luminance(page), luminance(edge)].sort((a, b) => b - a);
    return (lighter + 0.05) / (darker + 0.05);
}
const focused = (page) => page.evaluate(() => document.activeElement.id);

async function typeLines(page, lines) {
    for (const line of lines) await perform(page, line);
}

// Pastes text into the field through the browser's clipboard, at the caret.
async function pasteText(page, text) {
    await perform(page, paste(text));
}

export function testApp(name) {
    describe(`${name}: the page as an app`, () => {
        let browser;
        let server;
        before(async () => {
            server = await serve(folder);
            // Firefox rounds its clock to the millisecond, unless told otherwise.
            browser = await launch(name, {
                extraPrefsFirefox: { 'privacy.reduceTimerPrecision': false },
            });
            // Chromium asks for the clipboard's permission; Firefox lets a
            // click write to it.
            if (name === 'chromium') {
                await browser
                    .defaultBrowserContext()
                    .overridePermissions(server.url, ['clipboard-read', 'clipboard-sanitized-write']);
            }
        });
        after(async () => {
            await browser?.close();
            await server?.close();
        });

        async function open(url = server.url) {
            const page = await browser.newPage();
            page.setDefaultTimeout(60_000);
            await page.goto(url);
            await running(page);
            await page.focus('#line');
            return page;
        }

        test('the record kept after Enter and Space, and copied', { timeout }, async () => {
            const page = await open();
            await typeLines(page, record);
            await page.waitForSelector('#transcript .note');
            const expected = spawnSync(native, { input: record.join('') }).stdout.toString();
            const printed = expected.slice(expected.indexOf(writing));
            assert.equal(await focused(page), 'copy');
            const before = await page.$eval('#transcript', (element) => element.textContent);

            // Copy through the clipboard, and paste it back into a text area.
            await page.keyboard.press('Enter');
            await page.waitForFunction(() => /copiata/.test(document.getElementById('status').textContent));
            await page.keyboard.press(' ');
            assert.equal(await page.$eval('#transcript', (element) => element.textContent), before);
            assert.equal(await focused(page), 'copy');
            await page.evaluate(() => {
                const target = document.createElement('textarea');
                target.id = 'pasted';
                document.body.append(target);
                target.focus();
            });
            await page.keyboard.down('Control');
            await page.keyboard.press('v');
            await page.keyboard.up('Control');
            const copied = await page.$eval('#pasted', (area) => area.value);
            assert.equal(copied, printed);
            await page.$eval('#pasted', (area) => area.remove());

            // Where the browser refuses the clipboard, the record is selected.
            await page.evaluate(() => {
                navigator.clipboard.writeText = () => Promise.reject(new Error('refused'));
            });
            await page.focus('#copy');
            await page.keyboard.press('Enter');
            await page.waitForFunction(() => /selezionata/.test(document.getElementById('status').textContent));
            assert.equal(await page.evaluate(() => window.getSelection().toString()), printed);

            await page.close();
        });

        test('Save downloads the whole transcript, as libro.txt', { timeout }, async (t) => {
            const downloads = mkdtempSync(join(tmpdir(), 'libro-downloads-'));
            t.after(() => rmSync(downloads, { recursive: true, force: true }));
            const context = await browser.createBrowserContext({
                downloadBehavior: { policy: 'allow', downloadPath: downloads },
            });
            t.after(() => context.close());
            const page = await context.newPage();
            page.setDefaultTimeout(60_000);
            await page.goto(server.url);
            await running(page);
            await page.focus('#line');
            await typeLines(page, record);
            await page.waitForSelector('#transcript .note');
            const shown = await page.$eval('#transcript', (element) => element.textContent);
            await page.focus('#save');
            await page.keyboard.press('Enter');
            // The browser writes into a file of another name, then renames it.
            const done = () => readdirSync(downloads).join() === 'libro.txt';
            for (let tries = 0; !done() && tries < 100; tries += 1) await delay(100);
            assert.deepEqual(readdirSync(downloads), ['libro.txt']);
            assert.equal(readFileSync(join(downloads, 'libro.txt'), 'utf8'), shown);
        });

        test('the keyboard for each prompt, from what the program prints', { timeout }, async () => {
            const page = await open();
            const form = await page.$$eval('#entry input', (inputs) => inputs.map((input) => input.type));
            assert.deepEqual(form, ['text']);
            assert.equal(await page.$eval('[role="log"]', (log) => log.id), 'transcript');
            const seen = [];
            const note = async () => {
                const screen = (await transcriptOf(page)).map((part) => part.text).join('');
                const prompt = screen.slice(screen.lastIndexOf('\n') + 1);
                seen.push([prompt, await page.$eval('#line', (field) => field.inputMode)]);
            };
            await note();
            for (const line of ['88-04\n', 'Titolo\n', 'Autore\n', 'Casa\n', 'abc\n', '12,50\n']) {
                await perform(page, line);
                await note();
            }
            assert.deepEqual(seen, [
                [promptOf('isbn'), 'text'],
                [promptOf('title'), 'text'],
                [promptOf('author'), 'text'],
                [promptOf('publisher'), 'text'],
                [promptOf('price'), 'decimal'],
                [promptOf('price'), 'decimal'],
                [promptOf('pages'), 'numeric'],
            ]);
            await page.close();
        });

        test('each rule in both languages as the program keeps it; a description', { timeout }, async () => {
            const page = await open();
            const rules = await page.$$eval('#rules [data-prompt]', (items) =>
                items.map((item) => {
                    const english = item.querySelector('[lang="en"]').textContent;
                    return {
                        prompt: item.dataset.prompt,
                        keyboard: item.dataset.inputmode,
                        italian: item.textContent.replace(english, ''),
                        english,
                    };
                }),
            );
            assert.equal(rules.length, 6);
            // Each field's stated bounds are where the program starts to ask
            // again, the fields before it filled with entries it takes.
            const filled = [];
            for (const { prompt, keyboard, italian, english } of rules) {
                const stated = numbersOf(english);
                assert.deepEqual(numbersOf(italian), stated, `${prompt}the two languages differ`);
                const { taken, refused } = entriesAt[keyboard](stated);
                const asked = (entry) =>
                    spawnSync(native, { input: [...filled, entry, ''].join('\n') })
                        .stdout.toString()
                        .split(prompt).length - 1;
                for (const entry of taken) assert.equal(asked(entry), 1, `${prompt}${entry} is kept`);
                for (const entry of refused) assert.equal(asked(entry), 2, `${prompt}${entry} is refused`);
                filled.push(taken[0]);
            }
            const [isbn] = numbersOf(rules[0].english).slice(1);
            const section = await page.$eval('#rules', (element) => element.textContent);
            assert.ok(section.includes(`ISBN di 13 cifre non entra nel campo di ${isbn} caratteri`));
            assert.ok(section.includes(`13-digit ISBN does not fit the ${isbn}-character field`));
            // Italian writes a decimal comma.
            const [, most] = numbersOf(rules[4].english);
            assert.ok(rules[4].italian.includes(String(most).replace('.', ',')), rules[4].italian);
            const description = await page.$eval('meta[name="description"]', (meta) => meta.content);
            assert.ok(description.length > 50);
            await page.close();
        });

        test('a paste of 1 MiB, in slices, losing no byte', { timeout }, async (t) => {
            const page = await open();
            // Long tasks from the paste on, where the browser reports them
            // (Chromium): those of the copy before it are the test's own.
            await page.evaluate(() => {
                window.longest = 0;
                let pasted = Infinity;
                document.addEventListener('paste', () => {
                    pasted = performance.now();
                }, true);
                if (PerformanceObserver.supportedEntryTypes.includes('longtask')) {
                    new PerformanceObserver((list) => {
                        for (const entry of list.getEntries()) {
                            if (entry.startTime + entry.duration < pasted) continue;
                            window.longest = Math.max(window.longest, entry.duration);
                        }
                    }).observe({ type: 'longtask' });
                }
            });
            const wrong = `${tooLongIsbn}\n`.repeat(Math.ceil(2 ** 20 / (tooLongIsbn.length + 1)));
            const input = `${wrong}${'x'.repeat(70_000)}\n${record.join('')}`;
            await pasteText(page, input);
            // The paste is entered over several turns of the browser.
            const shownAtOnce = await page.$$eval('#transcript .typed', (parts) => parts.length);
            assert.ok(shownAtOnce < input.split('\n').length - 1, 'the paste went in at once');
            await page.waitForSelector('#transcript .note', { timeout: 120_000 });
            // Joined in the page: 175,000 parts are too many to hand over one by one.
            const shown = await page.evaluate(() => {
                const text = (kind) =>
                    [...document.querySelectorAll(`#transcript .${kind}`)]
                        .map((part) => part.textContent)
                        .join('');
                return { out: text('out'), typed: text('typed') };
            });
            const expected = spawnSync(native, { input, maxBuffer: 2 ** 26 });
            assert.ok(Buffer.from(shown.out).equals(expected.stdout), 'the output differs');
            assert.ok(shown.typed === input, 'the entries shown differ');
            const longest = await page.evaluate(() => window.longest);
            if (longest > 0) t.diagnostic(`${name}: the longest task of a 1 MiB paste took ${longest} ms`);
            await page.close();
        });

        test('what an entry costs after 10,000 lines (printed, not judged)', { timeout }, async (t) => {
            const page = await open();
            await pasteText(page, `${tooLongIsbn}\n`.repeat(10_000));
            await page.waitForFunction(
                () => document.querySelectorAll('#transcript .typed').length === 10_000,
                { timeout: 120_000 },
            );
            const times = await page.evaluate((entry) => {
                const field = document.getElementById('line');
                const form = document.getElementById('entry');
                return Array.from({ length: 5 }, () => {
                    field.value = entry;
                    const start = performance.now();
                    form.requestSubmit();
                    return performance.now() - start;
                });
            }, tooLongIsbn);
            const median = times.sort((a, b) => a - b)[2];
            t.diagnostic(`${name}: an entry after 10,000 lines took ${median.toFixed(2)} ms`);
            await page.close();
        });

        test('light and dark: no axe-core fault, the transcript set off the page', { timeout }, async (t) => {
            const inDark = await launch(name, darkScheme[name]);
            t.after(() => inDark.close());
            for (const [scheme, inBrowser] of [['light', browser], ['dark', inDark]]) {
                const page = await inBrowser.newPage();
                page.setDefaultTimeout(60_000);
                await page.goto(server.url);
                await running(page);
                const dark = await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches);
                assert.equal(dark, scheme === 'dark');
                const audit = async () => {
                    await page.evaluate(axe);
                    const { violations } = await page.evaluate(() => window.axe.run());
                    return violations.map((violation) => `${scheme}: ${violation.id}: ${violation.help}`);
                };
                assert.deepEqual(await audit(), []);
                // A boundary stands out at 3:1 (WCAG's contrast for what is not text).
                const contrast = await page.evaluate(transcriptContrast);
                assert.ok(contrast >= 3, `${scheme}: the transcript merges into the page (${contrast})`);
                await page.focus('#line');
                await typeLines(page, record);
                await page.waitForSelector('#transcript .note');
                assert.deepEqual(await audit(), []);
                await page.close();
            }
        });

        if (name === 'chromium') {
            test('installable: no installability error', { timeout }, async () => {
                const page = await open();
                await workerActive(page);
                const session = await page.createCDPSession();
                const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
                assert.deepEqual(installabilityErrors, []);
                await page.close();
            });
        }
    });
}
