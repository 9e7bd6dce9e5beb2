// Copies the page's index.html from standard input to standard output with
// the digest of its stylesheet in its Content-Security-Policy, which allows
// that stylesheet alone: the page's one <style>, as the browser hashes it.
//   node style-digest.mjs < index.html > index.html
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';

const marker = '@style_digest@';

const page = readFileSync(0, 'utf8');
const styles = [...page.matchAll(/<style>([\s\S]*?)<\/style>/g)];
if (styles.length !== 1 || !page.includes(marker)) {
    process.stderr.write(`style-digest: the page must hold one <style> and ${marker} in its policy\n`);
    process.exit(1);
}
const digest = createHash('sha256').update(styles[0][1], 'utf8').digest('base64');
process.stdout.write(page.replace(marker, digest));
