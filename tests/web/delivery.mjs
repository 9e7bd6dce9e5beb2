// The page as a web server delivers it, in a browser, over HTTP and over
// HTTPS (a throwaway certificate the browser is told to accept): offline
// once visited, opened with a query string too; a new release, and a fix
// under the same version, that reach a returning visitor and an open page,
// leaving only its own cache of the page's, another app's and another
// copy's of the page (in another folder) too; a page opened while the new
// release installs offering it; installed from a folder of a site, the app
// opening that folder's page.
//   LIBRO_PAGE=<the page's folder> LIBRO_NATIVE=<build-wasi/host/libro> node --test tests/web/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { runInNewContext } from 'node:vm';

import { launch, pageForTest, timeout } from './browsers.mjs';
import { perform, record, running, transcriptOf } from './page.mjs';
import { servedForTest } from './serve.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const pages = join(root, 'build-wasi', 'web');
const folder = process.env.LIBRO_PAGE ?? join(pages, readdirSync(pages)[0]);
const native = process.env.LIBRO_NATIVE ?? join(root, 'build-wasi', 'host', 'libro');
const cmake = process.env.CMAKE ?? 'cmake';

// The page's folder is named for its release.
const version = basename(folder).match(/^libro-(.+)-web$/)[1];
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

// The worker a site serves, run as far as its names for a scope (the
// address of the folder it is served from): the cache it fills and the
// files it keeps, as the build wrote them.
function workerOf(site, scope) {
    const text = readFileSync(join(site, 'service-worker.js'), 'utf8');
    const self = { registration: { scope }, addEventListener() {} };
    return runInNewContext(`${text}\n({ cachePrefix, cacheName, files })`, { self });
}
const cacheIn = (site, scope) => workerOf(site, scope).cacheName;
const { cachePrefix, files } = workerOf(folder, 'http://127.0.0.1/');
const kept = files.filter((file) => file !== './');
// The names of the caches of the releases before the scope was in them.
const unscopedCaches = [`${cachePrefix}${version}`, `${cachePrefix}${version}-0123456789abcdef`];

// Releases after this build's, each a line naming it in the files it
// changes, as a release changes them: the next version, the page and every
// module changed; and a fix under this version, one module changed.
const nextRelease = { release: next, mark: `libro ${next}`, changed: ['index.html', ...modules] };
const fix = { release: version, mark: `libro ${version}, fixed`, changed: ['screen.js'] };

// Puts this build's files into `site`, or those of a later release, its
// worker then written by the build's own step.
function publish(site, later) {
    cpSync(folder, site, { recursive: true });
    if (later === undefined) return;
    for (const file of later.changed) {
        const text = readFileSync(join(folder, file), 'utf8');
        const marked =
            file === 'index.html'
                ? text.replace('<head>', `<head>\n<!-- ${later.mark} -->`)
                : `${text}// ${later.mark}\n`;
        writeFileSync(join(site, file), marked);
    }
    const written = spawnSync(cmake, [
        `-DTEMPLATE=${join(root, 'packaging', 'web', 'service-worker.js.in')}`,
        `-DOUTPUT=${join(site, 'service-worker.js')}`,
        `-DPROJECT_VERSION=${later.release}`,
        `-DFILES=${kept.map((file) => join(site, file)).join(';')}`,
        '-P',
        join(root, 'packaging', 'web', 'service-worker.cmake'),
    ]);
    assert.equal(written.status, 0, `writing the worker: ${written.stderr}`);
}

// Whether a page shows a later release: its document where the release
// changed it, and the modules its worker serves.
function shows(page, later) {
    return page.evaluate(
        async (mark, changed) => {
            const texts = await Promise.all(
                changed.map(async (file) =>
                    file === 'index.html'
                        ? document.documentElement.outerHTML
                        : (await fetch(file)).text(),
                ),
            );
            return texts.every((text) => text.includes(mark));
        },
        later.mark,
        later.changed,
    );
}

// Waits until the worker that fills `cache` is installed: it waits, as the
// page is one of the release before.
function workerReady(page, cache) {
    return page.waitForFunction(async (name) => {
        const registration = await navigator.serviceWorker.getRegistration();
        return Boolean(registration?.waiting) && (await caches.has(name));
    }, {}, cache);
}

// Waits until the page's worker is active: a page that registers none fails
// at the page's own timeout, where navigator.serviceWorker.ready would never
// resolve.
export const workerActive = (page) =>
    page.waitForFunction(async () => Boolean((await navigator.serviceWorker.getRegistration())?.active));

// A whole record typed: the program's output, as the transcript shows it,
// must be what the native build prints.
export async function typeRecord(page) {
    await page.focus('#line');
    for (const line of record) await perform(page, line);
    await page.waitForSelector('#transcript .note');
    const program = (await transcriptOf(page))
        .filter((part) => part.kind === 'out')
        .map((part) => part.text)
        .join('');
    assert.equal(program, spawnSync(native, { input: record.join('') }).stdout.toString());
}

const sortedCaches = (page) => page.evaluate(async () => (await caches.keys()).sort());

// A certificate for the loopback address, made on the spot, for a day.
function certificate(dir) {
    const [key, cert] = [join(dir, 'key.pem'), join(dir, 'cert.pem')];
    const made = spawnSync('openssl', [
        'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
        '-keyout', key, '-out', cert, '-days', '1', '-subj', '/CN=127.0.0.1',
        '-addext', 'subjectAltName=IP:127.0.0.1',
    ]);
    assert.equal(made.status, 0, `openssl: ${made.error ?? made.stderr}`);
    return { key: readFileSync(key), cert: readFileSync(cert) };
}

// Browsers give a worker to a page from HTTPS, or from this machine over
// HTTP; the page must take it on both.
const schemes = ['http', 'https'];

function testDeliveryOver(name, scheme) {
    describe(`${name}: the page as a server delivers it, over ${scheme}`, () => {
        let browser;
        let tls;
        before(async () => {
            if (scheme === 'https') {
                const dir = mkdtempSync(join(tmpdir(), 'libro-certificate-'));
                try {
                    tls = certificate(dir);
                } finally {
                    rmSync(dir, { recursive: true, force: true });
                }
            }
            browser = await launch(name, { acceptInsecureCerts: scheme === 'https' });
        });
        after(async () => {
            await browser?.close();
        });

        // The page at `url`, its program running.
        async function visit(t, url) {
            const page = await pageForTest(t, browser);
            await page.goto(url);
            await running(page);
            return page;
        }

        // Each test serves at an address of its own (a port), so that no
        // worker or cache of another test is there.
        const served = (t, site, options = {}) => servedForTest(t, site, { ...options, tls });

        // Waits until the worker that waited is in charge of the page at
        // `scope`, as it is once no page of the release before is open: the
        // browser hears of a page closed a little after it is gone. Watched
        // from a page of the site outside that folder, which no worker of
        // the page's controls, so that the watching opens no page of the
        // release before.
        async function inCharge(t, site, server, scope) {
            writeFileSync(join(site, 'watch.html'), '<!doctype html><title>watch</title>\n');
            const watcher = await pageForTest(t, browser);
            await watcher.goto(`${server.url}watch.html`);
            await watcher.waitForFunction(
                async (address) => {
                    const registration = await navigator.serviceWorker.getRegistration(address);
                    return registration?.waiting === null && registration.active !== null;
                },
                { polling: 100 },
                scope,
            );
            await watcher.close();
        }

        test('offline after one visit, at its folder and as index.html?from=home', { timeout }, async (t) => {
            const server = await served(t, folder);
            const page = await visit(t, server.url);
            await workerActive(page);
            assert.deepEqual(await page.evaluate(() => caches.keys()), [cacheIn(folder, server.url)]);
            await server.close();
            await page.reload();
            await running(page);
            // As links and installed apps often open it.
            await page.goto(`${server.url}index.html?from=home`);
            await running(page);
            await typeRecord(page);
        });

        // The next version, and a fix under this one: either reaches a
        // visitor who has the page already, at the visit after its worker
        // is ready and the page that found it closed. Of the caches, the
        // page's own of the releases before go (the names before the scope
        // was in them included), another app's stays.
        const releases = [['a new release', nextRelease], ['a fix under the same version', fix]];
        for (const [title, later] of releases) {
            test(`${title} served, shown at the next visit, others' caches kept`, { timeout }, async (t) => {
                const site = scratch(t);
                const files = join(site, 'libro');
                publish(files, undefined);
                const server = await served(t, site, { headers: hostCaching });
                const url = `${server.url}libro/`;
                const first = await visit(t, url);
                await workerActive(first);
                await first.evaluate(async (names) => {
                    for (const name of names) await caches.open(name);
                }, [...unscopedCaches, 'another-app']);
                await first.close();

                publish(files, later);
                const cache = cacheIn(files, url);
                assert.notEqual(cache, cacheIn(folder, url), 'the new files fill the same cache');
                const second = await visit(t, url);
                await workerReady(second, cache);
                await second.close();
                await inCharge(t, site, server, url);
                const third = await visit(t, url);
                assert.ok(await shows(third, later), `the visit after shows no ${later.mark}`);
                assert.deepEqual(await sortedCaches(third), ['another-app', cache].sort());
            });
        }

        // Two copies of the page in two folders of one site, a release and
        // a preview: each an app of its own, whose update leaves the
        // other's cache.
        test('two copies in two folders, one updated, the other\'s cache kept', { timeout }, async (t) => {
            const site = scratch(t);
            const server = await served(t, site, { headers: hostCaching });
            const [release, preview] = ['release', 'preview'].map((name) => ({
                files: join(site, name),
                url: `${server.url}${name}/`,
            }));
            for (const copy of [release, preview]) {
                publish(copy.files, undefined);
                const page = await visit(t, copy.url);
                await workerActive(page);
                await page.close();
            }

            publish(preview.files, nextRelease);
            const cache = cacheIn(preview.files, preview.url);
            const finder = await visit(t, preview.url);
            await workerReady(finder, cache);
            await finder.close();
            await inCharge(t, site, server, preview.url);
            const updated = await visit(t, preview.url);
            assert.ok(await shows(updated, nextRelease), 'the preview shows no new release');
            const releaseCache = cacheIn(release.files, release.url);
            assert.deepEqual(await sortedCaches(updated), [releaseCache, cache].sort());
        });

        test(
            'a page open when a new release comes offers it, and reloads when asked',
            { timeout },
            async (t) => {
                const site = scratch(t);
                publish(site, undefined);
                const server = await served(t, site, { headers: hostCaching });
                const open = await visit(t, server.url);
                await workerActive(open);
                await open.focus('#line');
                await perform(open, '88-04\n');

                // Another visit finds the new release, as the browser looks
                // for one at each.
                publish(site, nextRelease);
                const cache = cacheIn(site, server.url);
                await workerReady(await visit(t, server.url), cache);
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
                assert.ok(await shows(open, nextRelease), 'the page reloaded into the old release');
                assert.deepEqual(await open.evaluate(() => caches.keys()), [cache]);
            },
        );

        // A new release slow to come (its module, here): a page that
        // registers its worker while the new one still installs hears
        // nothing more of it (register() answers once that install is
        // over, in both browsers), and must offer it all the same.
        test('a page that registers while a slow new release installs offers it', { timeout }, async (t) => {
            const site = scratch(t);
            publish(site, undefined);
            const server = await served(t, site, { delay: { 'libro.wasm': 3000 } });
            const first = await visit(t, server.url);
            await workerActive(first);
            await first.close();

            publish(site, nextRelease);
            const finder = await visit(t, server.url);
            await finder.waitForFunction(
                async () => (await navigator.serviceWorker.getRegistration())?.installing !== null,
                { polling: 50 },
            );
            const page = await pageForTest(t, browser);
            // Whether the new worker still installed when the page
            // registered its own.
            await page.evaluateOnNewDocument(() => {
                const register = ServiceWorkerContainer.prototype.register;
                ServiceWorkerContainer.prototype.register = async function (...args) {
                    const found = await navigator.serviceWorker.getRegistration();
                    window.installingAtRegister = found?.installing !== null;
                    return register.apply(this, args);
                };
            });
            await page.goto(server.url);
            await running(page);
            await page.waitForFunction(() => window.installingAtRegister !== undefined);
            assert.equal(
                await page.evaluate(() => window.installingAtRegister),
                true,
                'the new release had installed before the page registered its worker',
            );
            const offered = () => document.querySelector('#update button')?.checkVisibility();
            await page.waitForFunction(offered, { polling: 100 });
        });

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

export function testDelivery(name) {
    for (const scheme of schemes) testDeliveryOver(name, scheme);
}
