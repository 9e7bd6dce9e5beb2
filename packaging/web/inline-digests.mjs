// Copies the page's index.html from standard input to standard output with
// the digests of its stylesheet and its one script written in the page in
// its Content-Security-Policy, which allows those two alone: the page's one
// <style> and its one <script> without a src, as the browser hashes them.
//   node inline-digests.mjs < index.html > index.html
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';

const page = readFileSync(0, 'utf8');
const inline = [
    { marker: '@style_digest@', element: /<style>([\s\S]*?)<\/style>/g, name: '<style>' },
    { marker: '@script_digest@', element: /<script>([\s\S]*?)<\/script>/g, name: '<script>' },
];
let written = page;
for (const { marker, element, name } of inline) {
    const found = [...page.matchAll(element)];
    if (found.length !== 1 || !page.includes(marker)) {
        process.stderr.write(`inline-digests: the page must hold one ${name} and ${marker} in its policy\n`);
        process.exit(1);
    }
    const digest = createHash('sha256').update(found[0][1], 'utf8').digest('base64');
    written = written.replace(marker, digest);
}
process.stdout.write(written);
