// Lighthouse's audit of the page, in Debian's Chromium (CHROME_PATH, so that
// nothing is downloaded): its scores printed, accessibility and best
// practices required to be 100.
//   LIBRO_PAGE=<the page's folder> node --test tests/web/lighthouse.test.mjs
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { browsers, timeout } from './browsers.mjs';
import { serve } from './serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const pages = join(here, '..', '..', 'build-wasi', 'web');
const folder = process.env.LIBRO_PAGE ?? join(pages, readdirSync(pages)[0]);

test('Lighthouse: accessibility and best practices at 100', { timeout }, async (t) => {
    const server = await serve(folder);
    try {
        const { stdout } = await promisify(execFile)(
            join(here, 'node_modules', '.bin', 'lighthouse'),
            [
                server.url,
                '--output=json',
                '--quiet',
                `--chrome-flags=--headless=new ${browsers.chromium.args.join(' ')}`,
                '--only-categories=performance,accessibility,best-practices,seo',
            ],
            {
                env: { ...process.env, CHROME_PATH: browsers.chromium.executablePath },
                maxBuffer: 2 ** 28,
                // Ended with the test, its browser with it, should the test
                // run out of time.
                signal: t.signal,
            },
        );
        const { categories, audits } = JSON.parse(stdout);
        const scores = Object.values(categories).map(({ title, score }) => `${title} ${score * 100}`);
        t.diagnostic(`Lighthouse: ${scores.join(', ')}`);
        for (const category of ['accessibility', 'best-practices']) {
            const failed = categories[category].auditRefs
                .filter(({ id, weight }) => weight > 0 && audits[id].score !== 1)
                .map(({ id }) => `${id}: ${audits[id].title}`);
            assert.deepEqual(failed, [], `${category} ${categories[category].score * 100}`);
        }
    } finally {
        await server.close();
    }
});
