// Serves a folder over HTTP on the loopback address, at a port the system
// picks, as any static web server would: the page's tests and benchmark load
// it from there.
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};

// Resolves to the address of the folder's index.html and a function that
// stops the server, its open connections too. Each response carries the
// headers given besides its type: a static host's caching, for one. `delay`
// holds back the files it names, by milliseconds, as a slow network would:
// { 'libro.wasm': 1500 }.
export async function serve(folder, headers = {}, { delay = {} } = {}) {
    const server = createServer(async (request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = join(folder, path.endsWith('/') ? `${path}index.html` : path);
        const late = delay[path.slice(1)];
        if (late !== undefined) await new Promise((resolve) => setTimeout(resolve, late));
        try {
            const body = await readFile(file);
            const type = types[extname(file)] ?? 'application/octet-stream';
            response.writeHead(200, { 'Content-Type': type, ...headers });
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () =>
            new Promise((resolve) => {
                server.close(resolve);
                server.closeAllConnections();
            }),
    };
}

// Run as a program, it serves the folder given until stopped, and prints its
// address: node tests/web/serve.mjs build-wasi/web/libro-<version>-web
if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const { url } = await serve(process.argv[2] ?? '.');
    console.log(url);
}
