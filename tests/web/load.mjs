// How the page loads its program, in a browser: compiled while it downloads
// where the server says the module is WebAssembly, as servers do, and from
// the whole file where it does not; a module that does not come said to be
// missing, and why, on an empty transcript; from a file: address. All of it
// under the page's Content-Security-Policy, with no violation of it, and the
// policy refusing what is not the page's own.
//   LIBRO_PAGE=<the page's folder> LIBRO_NATIVE=<build-wasi/host/libro> node --test tests/web/
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launch, pageForTest, timeout } from './browsers.mjs';
import { typeRecord, workerActive } from './delivery.mjs';
import { running } from './page.mjs';
import { servedForTest } from './serve.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const pages = join(root, 'build-wasi', 'web');
const folder = process.env.LIBRO_PAGE ?? join(pages, readdirSync(pages)[0]);

// In the page, from its start: each violation of its policy, and which of
// WebAssembly's compilers it called.
function watch() {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
        window.violations.push(`${event.effectiveDirective} refused ${event.blockedURI}`);
    });
    window.compiledBy = [];
    for (const name of ['compile', 'compileStreaming']) {
        const compiler = WebAssembly[name];
        WebAssembly[name] = function (...args) {
            window.compiledBy.push(name);
            return compiler.apply(this, args);
        };
    }
}
const violations = (page) => page.evaluate(() => window.violations);

const statusOf = (page) => page.$eval('#status', (status) => status.textContent);
const transcriptText = (page) => page.$eval('#transcript', (transcript) => transcript.textContent);

// As servers serve it, which the other page tests see too, and as a server
// that knows no .wasm does.
const compilePaths = [
    { served: 'as servers serve it', types: {}, compiledBy: 'compileStreaming' },
    {
        served: 'as application/octet-stream',
        types: { '.wasm': 'application/octet-stream' },
        compiledBy: 'compile',
    },
];

export function testLoad(name) {
    describe(`${name}: the page loads its program`, () => {
        let browser;
        before(async () => {
            browser = await launch(name);
        });
        after(async () => {
            await browser?.close();
        });

        async function open(t, url) {
            const page = await pageForTest(t, browser);
            await page.evaluateOnNewDocument(watch);
            await page.goto(url);
            return page;
        }

        for (const { served: how, types, compiledBy } of compilePaths) {
            test(`libro.wasm ${how}: ${compiledBy}, a record, its worker`, { timeout }, async (t) => {
                const server = await servedForTest(t, folder, { types });
                const page = await open(t, server.url);
                await running(page);
                await typeRecord(page);
                await workerActive(page);
                assert.deepEqual(await page.evaluate(() => window.compiledBy), [compiledBy]);
                assert.deepEqual(await violations(page), []);
            });
        }

        test('libro.wasm not found: the status says so and why, no prompt', { timeout }, async (t) => {
            const site = mkdtempSync(join(tmpdir(), 'libro-page-'));
            t.after(() => rmSync(site, { recursive: true, force: true }));
            cpSync(folder, site, { recursive: true, filter: (file) => !file.endsWith('libro.wasm') });
            const server = await servedForTest(t, site);
            const page = await open(t, server.url);
            await page.waitForFunction(() =>
                /did not load/.test(document.getElementById('status').textContent),
            );
            assert.match(await statusOf(page), /libro\.wasm did not load: 404 Not Found$/);
            assert.equal(await transcriptText(page), '');
            assert.equal(await page.$eval('#line', (field) => field.disabled), true);
            assert.deepEqual(await violations(page), []);
        });

        // Chromium loads no module from a file: address; Firefox does.
        test('from a file: address', { timeout }, async (t) => {
            const page = await open(t, pathToFileURL(join(folder, 'index.html')).href);
            if (name === 'chromium') {
                await page.waitForFunction(() =>
                    /server web/.test(document.getElementById('status').textContent),
                );
                assert.equal(await transcriptText(page), '');
                // Nothing would take what the field and its buttons are given.
                const open = await page.$$eval('#entry input, #entry button', (controls) =>
                    controls.filter((control) => !control.disabled).map((control) => control.id),
                );
                assert.deepEqual(open, []);
            } else {
                await running(page);
                await typeRecord(page);
            }
            assert.deepEqual(await violations(page), []);
        });

        test('the policy refuses a script, a style and a fetch from elsewhere', { timeout }, async (t) => {
            const server = await servedForTest(t, folder);
            const elsewhere = await servedForTest(t, folder);
            const page = await open(t, server.url);
            await running(page);
            const refused = await page.evaluate(async (other) => {
                const script = document.createElement('script');
                script.textContent = 'window.inlineRan = true;';
                document.head.append(script);
                const heading = document.querySelector('h1');
                heading.setAttribute('style', 'display: none');
                const fetched = await fetch(other, { mode: 'no-cors' }).then(
                    () => true,
                    () => false,
                );
                return {
                    script: window.inlineRan !== true,
                    style: getComputedStyle(heading).display !== 'none',
                    fetch: !fetched,
                };
            }, elsewhere.url);
            assert.deepEqual(refused, { script: true, style: true, fetch: true });
            const directives = (await violations(page)).map((violation) => violation.split(' ')[0]);
            assert.deepEqual(directives.sort(), ['connect-src', 'script-src-elem', 'style-src-attr']);
        });
    });
}
