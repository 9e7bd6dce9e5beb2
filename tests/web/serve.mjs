// Serves a folder on the loopback address, at a port the system picks, as
// any static web server would: the page's tests and benchmark load it from
// there.
import { readFile } from 'node:fs/promises';
import { createServer as createHttpServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { extname, join, normalize } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

// As servers send them; `libro.wasm` as `application/wasm`, which the page
// needs to compile the module while it downloads.
const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};

// Resolves to the address of the folder's index.html and a function that
// stops the server, its open connections too. The options:
//   headers: sent with each response besides its type (a static host's
//     caching, for one);
//   types: types by a file's extension, over the usual ones
//     ({ '.wasm': 'application/octet-stream' }, as an older server sends it);
//   delay: milliseconds to wait before answering, by the path asked for
//     ({ 'libro.wasm': 1500 }, a module slow to come);
//   tls: { key, cert }, to serve over HTTPS.
export async function serve(folder, { headers = {}, types: ownTypes = {}, delay = {}, tls } = {}) {
    const served = { ...types, ...ownTypes };
    const answer = async (request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = join(folder, path.endsWith('/') ? `${path}index.html` : path);
        const late = delay[path.slice(1)];
        if (late !== undefined) await sleep(late);
        try {
            const body = await readFile(file);
            const type = served[extname(file)] ?? 'application/octet-stream';
            response.writeHead(200, { 'Content-Type': type, ...headers });
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    };
    const server = tls === undefined ? createHttpServer(answer) : createHttpsServer(tls, answer);
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const scheme = tls === undefined ? 'http' : 'https';
    return {
        url: `${scheme}://127.0.0.1:${server.address().port}/`,
        close: () =>
            new Promise((resolve) => {
                server.close(resolve);
                server.closeAllConnections();
            }),
    };
}

// Serves a folder for one test, until it ends.
export async function servedForTest(t, folder, options) {
    const server = await serve(folder, options);
    t.after(() => server.close());
    return server;
}

// Run as a program, it serves the folder given over HTTP until stopped, and
// prints its address; each --delay PATH=MS answers PATH that much later:
//   node tests/web/serve.mjs [--delay libro.wasm=1500] build-wasi/web/libro-<version>-web
if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const { values, positionals } = parseArgs({
        options: { delay: { type: 'string', multiple: true, default: [] } },
        allowPositionals: true,
    });
    const delay = Object.fromEntries(
        values.delay.map((late) => {
            const [, path, ms] = late.match(/^(.+)=(\d+)$/) ?? [];
            if (path === undefined) throw new Error(`--delay ${late}: not PATH=MS`);
            return [path, Number(ms)];
        }),
    );
    const { url } = await serve(positionals[0] ?? '.', { delay });
    console.log(url);
}
