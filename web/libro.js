// Runs libro.wasm in the page and shows the dialogue as a terminal shows it.
//
// A browser cannot make a WebAssembly call wait for a key. So the program is
// run afresh each time a line is entered, with every line entered so far as
// its standard input, and stopped at its first read past them. It is
// deterministic: each run repeats the one before and goes one line further,
// and what it wrote beyond the last run is shown. Each read hands over one
// line, as a terminal does, so that the output can be cut where each line was
// read and the line shown there, after the prompt that asked for it.

// The WASI calls libro.wasm makes, with their numbers for what they return.
const SUCCESS = 0;
const BAD_DESCRIPTOR = 8;
const NOT_SUPPORTED = 52;
const NOT_SEEKABLE = 70;

// Thrown by a read past the lines entered, and by the program's exit.
class Waiting {}
class Exited {
    constructor(status) {
        this.status = status;
    }
}

// One run of the program over `chunks` (the bytes of each line or part of a
// line handed over), with the input ended after them or still open. Returns
// all it wrote, where the output stood when each chunk began to be read,
// and its exit status (null while it waits). Lines pasted beyond the end of
// the record are never read, and never shown.
function run(module, chunks, ended) {
    const written = [];
    let length = 0;
    const starts = [];
    let chunk = 0;
    let offset = 0;
    let memory = null;
    const bytes = (pointer, count) => new Uint8Array(memory.buffer, pointer, count);
    const words = () => new DataView(memory.buffer);
    // The buffers of a read or write: a count of (pointer, length) pairs.
    const buffers = (list, count) =>
        Array.from({ length: count }, (_, i) => [
            words().getUint32(list + 8 * i, true),
            words().getUint32(list + 8 * i + 4, true),
        ]);
    const calls = {
        fd_read(fd, list, count, read) {
            if (fd !== 0) return BAD_DESCRIPTOR;
            if (chunk === chunks.length) {
                if (!ended) throw new Waiting();
                words().setUint32(read, 0, true);
                return SUCCESS;
            }
            if (offset === 0) starts.push(length);
            const line = chunks[chunk];
            let taken = 0;
            for (const [pointer, room] of buffers(list, count)) {
                const part = line.subarray(offset, offset + room);
                bytes(pointer, part.length).set(part);
                offset += part.length;
                taken += part.length;
                if (offset === line.length) break;
            }
            if (offset === line.length) {
                chunk += 1;
                offset = 0;
            }
            words().setUint32(read, taken, true);
            return SUCCESS;
        },
        // Standard output and standard error go to one screen, as at a terminal.
        fd_write(fd, list, count, wrote) {
            if (fd !== 1 && fd !== 2) return BAD_DESCRIPTOR;
            let total = 0;
            for (const [pointer, size] of buffers(list, count)) {
                written.push(bytes(pointer, size).slice());
                total += size;
            }
            length += total;
            words().setUint32(wrote, total, true);
            return SUCCESS;
        },
        // A terminal has no offset to go back to.
        fd_seek: () => NOT_SEEKABLE,
        fd_close: () => SUCCESS,
        // Asked only of a stream that says it is not ready, which these never do.
        poll_oneoff: () => NOT_SUPPORTED,
        proc_exit(status) {
            throw new Exited(status);
        },
    };
    const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: calls });
    memory = instance.exports.memory;
    let status = null;
    try {
        instance.exports._start();
        status = 0;
    } catch (stop) {
        if (stop instanceof Exited) status = stop.status;
        else if (!(stop instanceof Waiting)) throw stop;
    }
    const output = new Uint8Array(length);
    let at = 0;
    for (const part of written) {
        output.set(part, at);
        at += part.length;
    }
    return { output, starts, status };
}

const transcript = document.getElementById('transcript');
const form = document.getElementById('entry');
const field = document.getElementById('line');
const endButton = document.getElementById('end');
const againButton = document.getElementById('again');
const status = document.getElementById('status');
const encoder = new TextEncoder();
const decoder = new TextDecoder();

let module = null;
let chunks = [];
let ended = false;
let shownChunks = 0;
let shownBytes = 0;

// A part of the transcript: the program's output, what was typed, or the
// page's own word.
function show(kind, text) {
    if (text === '') return;
    const part = document.createElement('span');
    part.className = kind;
    part.textContent = text;
    transcript.append(part);
}

function setOpen(open) {
    field.disabled = !open;
    endButton.disabled = !open;
}

// Runs the program over everything entered and shows what is new.
function advance() {
    let result;
    try {
        result = run(module, chunks, ended);
    } catch (error) {
        show('note', `[libro si è fermato / libro stopped: ${error.message}]\n`);
        setOpen(false);
        againButton.focus();
        return;
    }
    const { output, starts } = result;
    for (let i = shownChunks; i < starts.length; i += 1) {
        // Output is written in whole prompts and records, never cut inside a character.
        show('out', decoder.decode(output.subarray(shownBytes, starts[i])));
        show('typed', decoder.decode(chunks[i]));
        shownBytes = starts[i];
    }
    shownChunks = starts.length;
    show('out', decoder.decode(output.subarray(shownBytes)));
    shownBytes = output.length;
    if (result.status !== null) {
        const code = result.status;
        show('note', `[libro è uscito con stato ${code} / libro exited with status ${code}]\n`);
        setOpen(false);
        againButton.focus();
    }
    field.scrollIntoView({ block: 'nearest' });
}

function enter(...texts) {
    chunks.push(...texts.map((text) => encoder.encode(text)));
    advance();
}

// As Ctrl-D at a terminal: what was typed is handed over without a line
// break, and on an empty line the input ends.
function ctrlD() {
    if (field.value !== '') {
        const text = field.value;
        field.value = '';
        enter(text);
    } else {
        ended = true;
        advance();
    }
}

function startAgain() {
    chunks = [];
    ended = false;
    shownChunks = 0;
    shownBytes = 0;
    transcript.replaceChildren();
    field.value = '';
    setOpen(true);
    field.focus();
    advance();
}

form.addEventListener('submit', (event) => {
    event.preventDefault();
    const text = field.value;
    field.value = '';
    enter(`${text}\n`);
});

field.addEventListener('keydown', (event) => {
    if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === 'd') {
        event.preventDefault();
        ctrlD();
    }
});

// Several lines pasted are entered in turn; what follows the last line break
// stays in the field.
field.addEventListener('paste', (event) => {
    const text = event.clipboardData.getData('text/plain');
    if (!/[\r\n]/.test(text)) return;
    event.preventDefault();
    const whole =
        field.value.slice(0, field.selectionStart) + text + field.value.slice(field.selectionEnd);
    const lines = whole.split(/\r?\n/);
    field.value = lines.pop();
    enter(...lines.map((line) => `${line}\n`));
});

// The button ends the input at once, as two Ctrl-D would after part of a line.
endButton.addEventListener('click', () => {
    if (field.value !== '') ctrlD();
    if (!endButton.disabled) ctrlD();
    if (!field.disabled) field.focus();
});

againButton.addEventListener('click', startAgain);

try {
    const response = await fetch('libro.wasm');
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
    module = await WebAssembly.compile(await response.arrayBuffer());
    status.textContent = '';
    againButton.disabled = false;
    startAgain();
} catch (error) {
    status.textContent = `libro.wasm non si carica / libro.wasm did not load: ${error.message}`;
}
