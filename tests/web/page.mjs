// The page in a browser, driven from the keyboard key by key: what the
// program wrote, as the transcript shows it, must be the very bytes the
// native build prints for the same input, and each entry must be shown after
// the prompt that asked for it. Each browser's tests are a file of their own
// (chromium.test.mjs, firefox.test.mjs), so that the two run side by side:
//   LIBRO_PAGE=<the page's folder> LIBRO_NATIVE=<build-wasi/host/libro> node --test tests/web/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch, pageForTest, timeout } from './browsers.mjs';
import { serve, servedForTest } from './serve.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const pages = join(root, 'build-wasi', 'web');
const folder = process.env.LIBRO_PAGE ?? join(pages, readdirSync(pages)[0]);
const native = process.env.LIBRO_NATIVE ?? join(root, 'build-wasi', 'host', 'libro');

// The program's field table, read from src/book.h so that the cases follow
// it: a field's prompt, the name its record line gives it and, for a text
// field, its limit in bytes; and the numbers kept.
const table = readFileSync(join(root, 'src', 'book.h'), 'utf8');
const tableLine = (pattern, what) => {
    const line = table.match(pattern);
    if (!line) throw new Error(`src/book.h: no line of the field table gives ${what}`);
    return line;
};
const fieldOf = (field) => {
    const [, prompt, limit, label] = tableLine(
        new RegExp(`Field\\s+${field}\\s*\\{\\s*"([^"]*)",\\s*(?:(\\d+),\\s*)?"([^":]*):`),
        `the ${field} field`,
    );
    return { prompt, limit: Number(limit), label };
};
export const promptOf = (field) => fieldOf(field).prompt;
const limitOf = (field) => fieldOf(field).limit;
const numberOf = (name) => Number(tableLine(new RegExp(`\\s${name}\\s*=\\s*([0-9.]+)F?\\s*;`), name)[1]);
// An ISBN of digits one byte too long for its field, which asks for it again.
export const tooLongIsbn = Array.from({ length: limitOf('isbn') + 1 }, (_, i) => (i + 1) % 10).join('');
// The letter as many times as fit the field (ASCII bytes filling the rest),
// and once more, which does not fit.
const atLimit = (letter, field) => {
    const size = Buffer.byteLength(letter);
    const limit = limitOf(field);
    return letter.repeat(Math.floor(limit / size)) + 'a'.repeat(limit % size);
};
const pastLimit = (letter, field) =>
    letter.repeat(Math.floor(limitOf(field) / Buffer.byteLength(letter)) + 1);

// Until the program runs and waits for a line: the page comes with its first
// prompt already on screen and its field open, and opens "Start again" once
// the program runs.
export const running = (page) => page.waitForSelector('#again:enabled');
// Until the page's script takes what is typed, holding it for the program:
// it opens the end button.
const takingKeys = (page) => page.waitForSelector('#end:enabled');

// What a case does, one step after another: a string is typed key by key,
// and Enter pressed where it ends in a line break; the rest are these.
export const CTRL_D = { keys: 'Ctrl-D' };
const END_BUTTON = { keys: 'Tab to the end button, Space' };
const START_AGAIN = { keys: 'Tab to the restart button, Enter' };
export const paste = (text) => ({ paste: text });
// The field's value set at once, then Enter: typing 70,000 keys takes minutes.
const entered = (text) => ({ set: text });
// Waits for the program's exit and checks its status, before the next step.
const exited = (status) => ({ exited: status });

// The bytes the program reads for the steps, as at a terminal: Ctrl-D hands
// over what is in the field, or ends the input when the field is empty.
export function inputOf(steps) {
    let input = '';
    let field = '';
    for (const step of steps) {
        if (typeof step === 'string') {
            field += step;
            if (field.endsWith('\n')) {
                input += field;
                field = '';
            }
        } else if (step === CTRL_D || step === END_BUTTON) {
            input += field;
            field = '';
        } else if (step === START_AGAIN) {
            input = '';
            field = '';
        } else if (step.set !== undefined) {
            input += `${step.set}\n`;
            field = '';
        } else if (step.exited !== undefined) {
            // Nothing is read.
        } else {
            const lines = (field + step.paste).split(/\r?\n/);
            field = lines.pop();
            input += lines.map((line) => `${line}\n`).join('');
        }
    }
    return Buffer.from(input);
}

async function chord(page, key) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
}

export async function perform(page, step) {
    if (typeof step === 'string') {
        const [text, enter] = step.endsWith('\n') ? [step.slice(0, -1), true] : [step, false];
        await page.keyboard.type(text);
        if (enter) await page.keyboard.press('Enter');
    } else if (step === CTRL_D) {
        await chord(page, 'd');
    } else if (step === END_BUTTON) {
        await page.keyboard.press('Tab');
        await page.keyboard.press(' ');
    } else if (step === START_AGAIN) {
        // Once the program has ended the focus is on the record's buttons,
        // before the restart button.
        await page.keyboard.press('Tab');
        while ((await page.evaluate(() => document.activeElement.id)) !== 'again') {
            await page.keyboard.press('Tab');
        }
        await page.keyboard.press('Enter');
    } else if (step.set !== undefined) {
        await page.$eval('#line', (field, text) => {
            field.value = text;
        }, step.set);
        await page.keyboard.press('Enter');
    } else if (step.exited !== undefined) {
        const note = await page.waitForSelector('#transcript .note');
        const text = await note.evaluate((element) => element.textContent);
        assert.match(text, new RegExp(`stato ${step.exited} / .* status ${step.exited}\\]`));
    } else {
        // Copied from a scratch text area with Ctrl-C, then pasted into the
        // field with Ctrl-V, through the browser's own clipboard.
        await page.evaluate((text) => {
            const source = document.createElement('textarea');
            source.id = 'clipboard-source';
            source.value = text;
            document.body.append(source);
            source.select();
        }, step.paste);
        await chord(page, 'c');
        await page.evaluate(() => {
            document.getElementById('clipboard-source').remove();
            const field = document.getElementById('line');
            field.focus();
            field.setSelectionRange(field.value.length, field.value.length);
        });
        await chord(page, 'v');
    }
}

export const reading = '************* Lettura dati del record ***************\n';
export const writing = '************* Scrittura dati del record ***************\n';
export const record = [
    '88-04\n', 'Il nome della rosa\n', 'Umberto Eco\n', 'Bompiani\n', '12.50\n', '503\n',
];

// What the screen shows: the prompt of each field asked, in turn, and what
// was typed after it; then the record printed back, when there is one.
const fields = ['isbn', 'title', 'author', 'publisher', 'price', 'pages'];
const asRecord = (lines) => fields.map((field, i) => [field, lines[i]]);
const printedOf = (kept) =>
    `${writing}${fields.map((field, i) => `${fieldOf(field).label}: ${kept[i]}\n`).join('')}\n`;
const screenOf = (asked, kept) =>
    reading +
    asked.map(([field, typed]) => `${promptOf(field)}${typed}`).join('') +
    (kept ? printedOf(kept) : '');
const keptRecord = ['88-04', 'Il nome della rosa', 'Umberto Eco', 'Bompiani', '12.50', '503'];
const recordScreen = screenOf(asRecord(record), keptRecord);
const endAfterPartScreen = screenOf([['isbn', '88-04\n'], ['title', 'Titolo'], ['author', '\n']]);

const cases = [
    { name: 'a whole record, each entry after its prompt', steps: record, screen: recordScreen },
    {
        name: 'every field asked again',
        steps: [
            '\n', `${'1'.repeat(limitOf('isbn') + 1)}\n`, '88-04\n',
            '\n', `${'t'.repeat(limitOf('title') + 1)}\n`, 'Titolo\n',
            '\n', 'Autore\n',
            '\n', 'Casa\n',
            `${numberOf('price_above')}\n`, 'abc\n', `${(numberOf('price_most') + 0.01).toFixed(2)}\n`,
            '\n', '1.234,56\n', '12.5\n',
            `${numberOf('pages_least') - 1}\n`, 'x\n', `${numberOf('pages_most') + 1}\n`, '300\n',
        ],
    },
    { name: 'a decimal comma', steps: ['88-04\n', 'T\n', 'A\n', 'C\n', '12,50\n', '300\n'] },
    {
        name: 'UTF-8 at the length limits, counted in bytes',
        steps: [
            `${pastLimit('è', 'isbn')}\n`, `${atLimit('è', 'isbn')}\n`,
            `${pastLimit('€', 'title')}\n`, `${atLimit('€', 'title')}\n`,
            `${pastLimit('è', 'author')}\n`, `${atLimit('è', 'author')}\n`,
            `${pastLimit('😀', 'publisher')}\n`, `${atLimit('😀', 'publisher')}\n`,
            '9,99\n', '1\n',
        ],
    },
    { name: 'end of input at the first prompt', steps: [CTRL_D] },
    {
        name: 'end of input before the record, after part of a line',
        steps: ['88-04\n', 'Titolo', CTRL_D, CTRL_D],
        screen: endAfterPartScreen,
    },
    { name: 'end of input by the button', steps: ['88-04\n', 'Titolo\n', 'Umberto', END_BUTTON] },
    { name: 'a paste of a whole record', steps: [paste(record.join(''))] },
    {
        name: 'a paste of lines and a part, finished by typing',
        steps: [paste('88-04\r\nTitolo\r\nAut'), 'ore\n', paste('Casa\n12,50 300\nmore\n')],
    },
    {
        name: 'end of input at the first prompt, then start again and a whole record',
        steps: [CTRL_D, exited(1), START_AGAIN, ...record],
    },
    {
        name: 'part of an ISBN typed, the rest and a title pasted at the caret',
        steps: ['88', paste('-04\nTitolo\n'), ...record.slice(2)],
        screen: screenOf(asRecord(['88-04\n', 'Titolo\n', ...record.slice(2)]), [
            '88-04', 'Titolo', ...keptRecord.slice(2),
        ]),
    },
    {
        name: 'titles of 70,000 bytes, one entered and one pasted, then a record',
        steps: [
            '88-04\n', entered('t'.repeat(70_000)), paste(`${'p'.repeat(70_000)}\n`),
            ...record.slice(1),
        ],
    },
    {
        name: 'start again, before the end and after it',
        steps: ['88-04\n', 'Titolo\n', START_AGAIN, ...record, START_AGAIN, '1\n', 'T\n', CTRL_D],
    },
];

// Typed ahead, while the module is still on its way: held, and given to the
// program in order once it runs. `held` is what the page says it holds: the
// entries, and whether the end of the input follows them.
const slowModule = { 'libro.wasm': 1500 };
const typedAhead = [
    {
        name: 'a whole record typed at once',
        steps: record,
        held: '6 lines held',
        screen: recordScreen,
    },
    {
        name: 'a whole record, then the end of input',
        steps: [...record, CTRL_D],
        held: '6 lines held, then the end of input',
        screen: recordScreen,
    },
    {
        name: 'a record with a rejected entry',
        steps: [`${tooLongIsbn}\n`, ...record],
        held: '7 lines held',
        screen: screenOf([['isbn', `${tooLongIsbn}\n`], ...asRecord(record)], keptRecord),
    },
    {
        name: 'end of input after lines and part of a line',
        steps: ['88-04\n', 'Titolo', CTRL_D, CTRL_D],
        held: '2 lines held, then the end of input',
        screen: endAfterPartScreen,
    },
    {
        name: 'end of input by the button after part of a line',
        steps: ['Umberto', END_BUTTON],
        held: '1 line held, then the end of input',
    },
    {
        name: 'a paste of lines and a part, finished by typing',
        steps: [paste('88-04\nTitolo\nAu'), 'tore\n', ...record.slice(3)],
        held: '6 lines held',
    },
];

const textOf = (parts) => parts.map((part) => part.text).join('');

// The parts of the transcript: the program's, what was typed, the page's.
export function transcriptOf(page) {
    return page.$$eval('#transcript span', (parts) =>
        parts.map((part) => ({ kind: part.className, text: part.textContent })),
    );
}

export function testPage(name) {
    describe(name, () => {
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

        // What the page shows for the steps, held to what the program prints.
        async function check(page, steps, screen) {
            const expected = spawnSync(native, { input: inputOf(steps) });
            const parts = await transcriptOf(page);
            const program = textOf(parts.filter((part) => part.kind === 'out'));
            assert.ok(Buffer.from(program).equals(expected.stdout), 'the output differs');
            const note = parts.at(-1);
            assert.equal(note.kind, 'note');
            const code = expected.status;
            assert.match(note.text, new RegExp(`stato ${code} / .* status ${code}\\]`));
            // An entry follows the prompt it answered, or an entry that
            // brought no prompt (a blank line where a number is asked).
            parts.forEach((part, i) => {
                if (part.kind === 'typed' && parts[i - 1].kind !== 'typed') {
                    assert.match(parts[i - 1].text, /: $/, `entry ${i} follows no prompt`);
                }
            });
            // Each line read is shown once, in the order read.
            const typed = textOf(parts.filter((part) => part.kind === 'typed'));
            assert.ok(inputOf(steps).toString().startsWith(typed), 'the entries shown differ');
            if (screen !== undefined) {
                assert.equal(textOf(parts.filter((part) => part.kind !== 'note')), screen);
            }
        }

        for (const { name: title, steps, screen } of cases) {
            test(title, { timeout }, async () => {
                const page = await browser.newPage();
                page.setDefaultTimeout(10_000);
                const elsewhere = [];
                page.on('request', (request) => {
                    const url = request.url();
                    const own = url.startsWith(server.url) || url.startsWith('data:');
                    if (!own) elsewhere.push(url);
                });
                await page.goto(server.url);
                await running(page);
                await page.focus('#line');
                for (const step of steps) await perform(page, step);
                await page.waitForSelector('#transcript .note');
                await check(page, steps, screen);
                assert.deepEqual(elsewhere, [], 'the page loaded something from elsewhere');
                await page.close();
            });
        }

        describe('typed ahead, with the module served late', () => {
            let lateServer;
            before(async () => {
                lateServer = await serve(folder, { delay: slowModule });
            });
            after(() => lateServer?.close());

            // Each in a context of its own: a worker that kept the module
            // would serve it at once.
            for (const { name: title, steps, held, screen } of typedAhead) {
                test(title, { timeout }, async (t) => {
                    const context = await browser.createBrowserContext();
                    t.after(() => context.close());
                    const page = await context.newPage();
                    page.setDefaultTimeout(10_000);
                    await page.goto(lateServer.url);
                    await takingKeys(page);
                    await page.focus('#line');
                    for (const step of steps) await perform(page, step);
                    // All typed before the program ran: nothing read yet.
                    const early = await page.evaluate(() => ({
                        running: !document.getElementById('again').disabled,
                        typed: document.querySelectorAll('#transcript .typed').length,
                        fieldOpen: !document.getElementById('line').disabled,
                        status: document.getElementById('status').textContent,
                    }));
                    assert.deepEqual(
                        { running: early.running, typed: early.typed },
                        { running: false, typed: 0 },
                        'the program ran before the typing ended',
                    );
                    const ended = steps.at(-1) === CTRL_D || steps.at(-1) === END_BUTTON;
                    assert.equal(early.fieldOpen, !ended, 'the field is open past the end of input');
                    assert.ok(early.status.endsWith(` / Loading… ${held}`), early.status);
                    await page.waitForSelector('#transcript .note');
                    await check(page, steps, screen);
                });
            }
        });

        // Before the page's script runs, a line entered is held by the page
        // itself, and read in its place.
        test('a line entered before the page script runs, read in its place', { timeout }, async (t) => {
            const lateScript = await servedForTest(t, folder, { delay: { 'libro.js': 1500 } });
            const page = await pageForTest(t, browser);
            // Loaded once the script has run, so not waited for.
            const loaded = page.goto(lateScript.url);
            await page.waitForSelector('#line');
            await page.focus('#line');
            await perform(page, '88-04\n');
            assert.equal(await page.$eval('#end', (button) => button.disabled), true, 'the script ran first');
            await loaded;
            await running(page);
            assert.equal(page.url(), lateScript.url);
            for (const step of record.slice(1)) await perform(page, step);
            await page.waitForSelector('#transcript .note');
            await check(page, record, recordScreen);
        });

        test('a labelled field, a live transcript, keyboard focus, a phone width', { timeout }, async () => {
            const page = await browser.newPage();
            await page.setViewport({ width: 360, height: 640 });
            await page.goto(server.url);
            await running(page);
            const facts = await page.evaluate(() => ({
                label: document.querySelector('label[for="line"]')?.textContent,
                live: document.getElementById('transcript').getAttribute('aria-live'),
                focused: document.activeElement.id,
                sideways: document.documentElement.scrollWidth > window.innerWidth,
                languages: [...document.querySelectorAll('[lang]')].map((element) => element.lang),
            }));
            assert.equal(facts.label, 'Risposta / Answer');
            assert.equal(facts.live, 'polite');
            assert.equal(facts.focused, 'line');
            assert.equal(facts.sideways, false);
            assert.ok(facts.languages.includes('it') && facts.languages.includes('en'));
            await page.close();
        });

        // The page as served shows the prompt before the program runs, and
        // its field open; once it runs, the program's own output stands in
        // the prompt's place, once.
        test('the first prompt and an open field come with the page, the prompt as the program prints it', { timeout }, async () => {
            const page = await browser.newPage();
            await page.goto(server.url);
            await running(page);
            const served = await page.evaluate(async () => {
                const html = await (await fetch('index.html', { cache: 'no-store' })).text();
                const served = new DOMParser().parseFromString(html, 'text/html');
                return {
                    prompt: served.getElementById('transcript').textContent,
                    fieldOpen: !served.getElementById('line').disabled,
                };
            });
            const parts = await transcriptOf(page);
            assert.deepEqual(parts.map((part) => part.kind), ['out']);
            assert.equal(served.prompt, parts[0].text);
            const printed = spawnSync(native, { input: '' }).stdout.toString();
            assert.ok(
                served.prompt !== '' && printed.startsWith(served.prompt),
                `${served.prompt} is not what libro prints`,
            );
            assert.ok(served.fieldOpen, 'the field comes closed');
            await page.close();
        });
    });
}
