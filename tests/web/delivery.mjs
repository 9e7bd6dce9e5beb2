// The page as a web server delivers it, in a browser: offline once visited,
// opened with a query string too; a new release that reaches a returning
// visitor and an open page, leaving only its own cache; installed from a
// folder of a site, the app opening that folder's page.
//   LIBRO_PAGE=<the page's folder> LIBRO_NATIVE=<build-wasi/host/libro> node --test tests/web/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch, timeout } from './browsers.mjs';
import { perform, record, running, transcriptOf } from './page.mjs';
import { serve } from './serve.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const pages = join(root, 'build-wasi', 'web');
const folder = process.env.LIBRO_PAGE ?? join(pages, readdirSync(pages)[0]);
const native = process.env.LIBRO_NATIVE ?? join(root, 'build-wasi', 'host', 'libro');

// The page's folder is named for its release, as is the worker's cache.
const version = basename(folder).match(/^libro-(.+)-web$/)[1];
const cacheOf = (release) => `libro-${release}`;
// A later release, numbered as the next one would be.
const next = version.replace(/\d+$/, (last) => String(Number(last) + 1));
// The page's own modules, the worker aside.
const modules = readdirSync(folder).filter((file) => file.endsWith('.js') && file !== 'service-worker.js');
// Caching as a static host sends it (GitHub Pages' ten minutes): what the
// browser fetched once it may take from its own cache again.
const hostCaching = { 'Cache-Control': 'max-age=600' };

function scratch(t) {
    const dir = mkdtempSync(join(tmpdir(), 'libro-page-'));
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    return dir;
}

// Puts a release's files into `site`: this build's, or those of the release
// after it, the version changed where the files carry it and the page and
// its modules changed as a release changes them (here by a line naming it).
function publish(site, release) {
    cpSync(folder, site, { recursive: true });
    if (release === version) return;
    const rewrite = (file, change) =>
        writeFileSync(join(site, file), change(readFileSync(join(folder, file), 'utf8')));
    rewrite('service-worker.js', (text) => text.replaceAll(version, release));
    rewrite('index.html', (text) => text.replace('<head>', `<head>\n<!-- libro ${release} -->`));
    for (const module of modules) rewrite(module, (text) => `${text}// libro ${release}\n`);
}

// Whether a page shows the later release: its document, and the modules its
// worker serves.
function showsNext(page) {
    return page.evaluate(
        async (mark, names) => {
            const scripts = await Promise.all(names.map(async (name) => (await fetch(name)).text()));
            return {
                page: document.documentElement.outerHTML.includes(mark),
                modules: scripts.every((script) => script.includes(mark)),
            };
        },
        `libro ${next}`,
        modules,
    );
}

// Waits until the worker of the release `release` is installed, waiting or
// in charge.
function workerReady(page, release) {
    return page.waitForFunction(async (name) => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration?.installing === null && (await caches.has(name));
    }, {}, cacheOf(release));
}

export function testDelivery(name) {
    describe(`${name}: the page as a server delivers it`, () => {
        let browser;
        before(async () => {
            browser = await launch(name);
        });
        after(async () => {
            await browser?.close();
        });

        // A page that is closed when the test ends, however it ends.
        async function visit(t, url) {
            const page = await browser.newPage();
            t.after(() => page.close().catch(() => {}));
            page.setDefaultTimeout(30_000);
            await page.goto(url);
            await running(page);
            return page;
        }

        // Each test serves at an address of its own (a port), so that no
        // worker or cache of another test is there.
        async function served(t, site, headers) {
            const server = await serve(site, headers);
            t.after(() => server.close());
            return server;
        }

        test('offline after one visit, at its folder and as index.html?from=home', { timeout }, async (t) => {
            const server = await served(t, folder);
            const page = await visit(t, server.url);
            await page.evaluate(() => navigator.serviceWorker.ready);
            assert.deepEqual(await page.evaluate(() => caches.keys()), [cacheOf(version)]);
            await server.close();
            await page.reload();
            await running(page);
            // As links and installed apps often open it.
            await page.goto(`${server.url}index.html?from=home`);
            await running(page);
            await page.focus('#line');
            for (const line of record) await perform(page, line);
            await page.waitForSelector('#transcript .note');
            const program = (await transcriptOf(page))
                .filter((part) => part.kind === 'out')
                .map((part) => part.text)
                .join('');
            assert.equal(program, spawnSync(native, { input: record.join('') }).stdout.toString());
        });

        test('a new release served, shown at the next visit, only its cache left', { timeout }, async (t) => {
            const site = scratch(t);
            publish(site, version);
            const server = await served(t, site, hostCaching);
            const first = await visit(t, server.url);
            await first.evaluate(() => navigator.serviceWorker.ready);
            // An earlier page of this site may have named its cache otherwise.
            await first.evaluate(() => caches.open('offline'));
            await first.close();

            publish(site, next);
            const second = await visit(t, server.url);
            await workerReady(second, next);
            await second.close();
            const third = await visit(t, server.url);
            assert.deepEqual(await showsNext(third), { page: true, modules: true });
            assert.deepEqual(await third.evaluate(() => caches.keys()), [cacheOf(next)]);
        });

        test(
            'a page open when a new release comes offers it, and reloads when asked',
            { timeout },
            async (t) => {
                const site = scratch(t);
                publish(site, version);
                const server = await served(t, site, hostCaching);
                const open = await visit(t, server.url);
                await open.evaluate(() => navigator.serviceWorker.ready);
                await open.focus('#line');
                await perform(open, '88-04\n');

                // Another visit finds the new release, as the browser looks for
                // one at each.
                publish(site, next);
                await workerReady(await visit(t, server.url), next);
                // Back at the open page, as a browser lays out and takes
                // clicks in the tab in front alone.
                await open.bringToFront();
                const offered = () => document.querySelector('#update button')?.checkVisibility();
                await open.waitForFunction(offered, { polling: 100 });
                // Nothing reloaded by itself, in the middle of a record.
                const typed = (await transcriptOf(open)).filter((part) => part.kind === 'typed');
                assert.deepEqual(typed.map((part) => part.text), ['88-04\n']);
                await Promise.all([open.waitForNavigation(), open.click('#update button')]);
                await running(open);
                assert.deepEqual(await showsNext(open), { page: true, modules: true });
                assert.deepEqual(await open.evaluate(() => caches.keys()), [cacheOf(next)]);
            },
        );

        test('installed from a folder of a site, the app opens and keeps to it', { timeout }, async (t) => {
            const site = scratch(t);
            symlinkSync(folder, join(site, 'libro'));
            const server = await served(t, site);
            const address = `${server.url}libro/`;
            const page = await visit(t, address);
            // Resolved against the manifest's own address, as the browser does.
            const app = await page.evaluate(async () => {
                const manifest = document.querySelector('link[rel="manifest"]').href;
                const { start_url: start, scope } = await (await fetch(manifest)).json();
                return { start: new URL(start, manifest).href, scope: new URL(scope, manifest).href };
            });
            assert.deepEqual(app, { start: address, scope: address });
            const opened = await visit(t, app.start);
            assert.equal(await opened.$eval('h1', (heading) => heading.textContent), 'libro');
        });
    });
}
