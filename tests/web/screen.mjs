// The page's screen in a browser: the whole transcript selected and copied
// through the browser's own selection gives what Save writes, at the lengths
// where the transcript is laid out in more and more boxes (a box begins
// after 500 parts, or inside a line of more than 32 KiB).
//   LIBRO_PAGE=<the page's folder> LIBRO_NATIVE=<build/libro> node --test tests/web/
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch } from './browsers.mjs';
import { CTRL_D, paste, perform, running } from './page.mjs';
import { serve } from './serve.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const pages = join(root, 'build-wasi', 'web');
const folder = process.env.LIBRO_PAGE ?? join(pages, readdirSync(pages)[0]);

// Each ISBN too long adds two parts (the entry and the prompt again) to the
// first prompt's one.
const wrongIsbns = (count) => '12345678901\n'.repeat(count);
const cases = [
    { name: 'after 501 parts', input: wrongIsbns(250) },
    { name: 'after 1,001 parts', input: wrongIsbns(500) },
    { name: 'after 10,001 parts', input: wrongIsbns(5_000) },
    { name: 'with a title of 70,000 bytes', input: `88-04\n${'t'.repeat(70_000)}\n` },
];

async function chord(page, key) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
}

export function testScreen(name) {
    describe(`${name}: the screen`, () => {
        let browser;
        let server;
        before(async () => {
            server = await serve(folder);
            browser = await launch(name);
        });
        after(async () => {
            await browser?.close();
            await server?.close();
        });

        for (const { name: title, input } of cases) {
            test(`selected and copied, the transcript is what Save writes, ${title}`, async () => {
                const page = await browser.newPage();
                page.setDefaultTimeout(60_000);
                try {
                    await page.goto(server.url);
                    await running(page);
                    await page.focus('#line');
                    await perform(page, paste(input));
                    await page.waitForFunction(
                        (length) =>
                            [...document.querySelectorAll('#transcript .typed')]
                                .map((part) => part.textContent.length)
                                .reduce((sum, part) => sum + part, 0) === length,
                        {},
                        input.length,
                    );
                    await perform(page, CTRL_D);
                    await page.waitForSelector('#transcript .note');

                    await page.evaluate(() => {
                        const makeURL = URL.createObjectURL;
                        URL.createObjectURL = (file) => {
                            window.savedFile = file;
                            return makeURL(file);
                        };
                        HTMLAnchorElement.prototype.click = () => {};
                    });
                    await page.click('#save');
                    const saved = await page.evaluate(() => window.savedFile.text());

                    const selected = await page.evaluate(() => {
                        const range = document.createRange();
                        range.selectNodeContents(document.getElementById('transcript'));
                        const selection = window.getSelection();
                        selection.removeAllRanges();
                        selection.addRange(range);
                        return selection.toString();
                    });
                    await chord(page, 'c');
                    await page.evaluate(() => {
                        const target = document.createElement('textarea');
                        target.id = 'pasted';
                        document.body.append(target);
                        target.focus();
                    });
                    await chord(page, 'v');
                    const copied = await page.$eval('#pasted', (area) => area.value);

                    assert.ok(saved.length > input.length, 'what was entered is not all saved');
                    assert.equal(selected, saved, 'the selection differs from what Save writes');
                    assert.equal(copied, saved, 'what was copied differs from what Save writes');
                } finally {
                    await page.close();
                }
            });
        }
    });
}
