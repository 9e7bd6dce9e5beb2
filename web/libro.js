// Runs libro.wasm in the page and shows the dialogue as a terminal shows it.
//
// The page's libro.wasm is the program after binaryen's Asyncify, which lets
// it stop inside a call to the page and go on later from where it stopped.
// When the program reads and no line has been entered, it stops there and
// the page waits; the next line entered resumes it. So an entry costs the
// same after ten thousand lines as after none. Each read hands over one
// line, as a terminal does, so that each line is shown where the program
// read it, after the prompt that asked for it.

// The WASI calls libro.wasm makes, with their numbers for what they return.
const SUCCESS = 0;
const BAD_DESCRIPTOR = 8;
const NOT_SUPPORTED = 52;
const NOT_SEEKABLE = 70;

// Asyncify's state while the program stops (unwinds) and resumes (rewinds).
const UNWINDING = 1;
const REWINDING = 2;
// Where Asyncify keeps the stopped program's calls: a page of memory added
// for it. The program allocates nothing (it never grows its memory), so the
// page stays the page's own.
const WASM_PAGE = 65536;

// The longest the program runs before it lets the browser draw and answer,
// so that a long paste goes in slices and never freezes the page.
// Nor does it show more text than the browser lays out in a few
// milliseconds.
const SLICE_MS = 10;
const TEXT_PER_SLICE = 65536;

// Thrown by the program's exit.
class Exited {
    constructor(status) {
        this.status = status;
    }
}

const transcript = document.getElementById('transcript');
const form = document.getElementById('entry');
const field = document.getElementById('line');
const endButton = document.getElementById('end');
const copyButton = document.getElementById('copy');
const saveButton = document.getElementById('save');
const againButton = document.getElementById('again');
const status = document.getElementById('status');
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The keyboard for each prompt, from the list of rules, which the build
// writes from the program's own field table.
const keyboards = [...document.querySelectorAll('[data-prompt]')].map((rule) => ({
    prompt: rule.dataset.prompt,
    inputMode: rule.dataset.inputmode,
}));

let module = null;
// The running program: its instance and what it has not read yet.
let session = null;

// Where the transcript's parts go. The first parts go into the transcript
// itself; past them, each new batch goes into a box of its own, so that the
// browser lays out what is new, not all of a long session again. A box is
// begun only where a line ends, unless a line alone fills it.
const PARTS_PER_BOX = 500;
const TEXT_PER_BOX = 32768;
let box = transcript;
let boxParts = 0;
let boxText = 0;
let lineOpen = false;

// A part of the transcript: the program's output, what was typed, or the
// page's own word.
function show(kind, text) {
    if (text === '') return null;
    if ((boxParts >= PARTS_PER_BOX && !lineOpen) || boxText >= TEXT_PER_BOX) {
        box = document.createElement('div');
        transcript.append(box);
        boxParts = 0;
        boxText = 0;
    }
    const part = document.createElement('span');
    part.className = kind;
    part.textContent = text;
    box.append(part);
    boxParts += 1;
    boxText += text.length;
    lineOpen = !text.endsWith('\n');
    return part;
}

function clearTranscript() {
    transcript.replaceChildren();
    box = transcript;
    boxParts = 0;
    boxText = 0;
    lineOpen = false;
}

function setOpen(open) {
    field.disabled = !open;
    endButton.disabled = !open;
}

// The program's output from the banner before the record to its end, or
// null when it printed no record: from the second banner of the dialogue.
function recordRange(current) {
    if (current.recordStart === null) return null;
    const range = document.createRange();
    range.setStart(current.recordStart.part.firstChild, current.recordStart.offset);
    range.setEnd(current.lastOutput.firstChild, current.lastOutput.textContent.length);
    return range;
}

let record = null;

function finish(current, note) {
    show('note', note);
    setOpen(false);
    session = null;
    // The record stays until asked to go: the next Enter or Space copies it.
    record = recordRange(current);
    copyButton.disabled = record === null;
    saveButton.disabled = false;
    (copyButton.disabled ? saveButton : copyButton).focus();
}

// The page's answers to the program's WASI calls, for one session.
function systemCalls(current) {
    const bytes = (pointer, count) => new Uint8Array(current.memory.buffer, pointer, count);
    const words = () => new DataView(current.memory.buffer);
    // The buffers of a read or write: a count of (pointer, length) pairs.
    const buffers = (list, count) =>
        Array.from({ length: count }, (_, i) => [
            words().getUint32(list + 8 * i, true),
            words().getUint32(list + 8 * i + 4, true),
        ]);
    return {
        fd_read(fd, list, count, read) {
            if (fd !== 0) return BAD_DESCRIPTOR;
            const { exports } = current.instance;
            if (exports.asyncify_get_state() === REWINDING) exports.asyncify_stop_rewind();
            const waiting = current.next === current.lines.length && !current.ended;
            const sliceOver =
                performance.now() > current.deadline || current.shownText >= TEXT_PER_SLICE;
            if (waiting || sliceOver) {
                // Stops the program here; resuming it makes this call again.
                words().setUint32(current.stack, current.stack + 8, true);
                words().setUint32(current.stack + 4, current.stack + WASM_PAGE, true);
                exports.asyncify_start_unwind(current.stack);
                return SUCCESS;
            }
            if (current.next === current.lines.length) {
                words().setUint32(read, 0, true);
                return SUCCESS;
            }
            if (current.offset === 0) current.line = encoder.encode(current.lines[current.next]);
            const { line } = current;
            const from = current.offset;
            let taken = 0;
            for (const [pointer, room] of buffers(list, count)) {
                const part = line.subarray(current.offset, current.offset + room);
                bytes(pointer, part.length).set(part);
                current.offset += part.length;
                taken += part.length;
                if (current.offset === line.length) break;
            }
            // What is read is shown as it is read, after what the program
            // wrote before reading it: a long line in as many parts as reads.
            flush(current);
            const typed = current.typed.decode(line.subarray(from, current.offset), { stream: true });
            show('typed', typed);
            current.shownText += typed.length;
            if (current.offset === line.length) {
                // Read lines are let go, so that a long paste is not kept twice.
                current.lines[current.next] = null;
                current.next += 1;
                current.offset = 0;
            }
            words().setUint32(read, taken, true);
            return SUCCESS;
        },
        // Standard output and standard error go to one screen, as at a terminal.
        fd_write(fd, list, count, wrote) {
            if (fd !== 1 && fd !== 2) return BAD_DESCRIPTOR;
            let total = 0;
            for (const [pointer, size] of buffers(list, count)) {
                current.written.push(bytes(pointer, size).slice());
                total += size;
            }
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
}

// Shows what the program wrote since the last time, and sets the keyboard
// for the prompt it ends with (a prompt is written whole, at once). Output is written in whole prompts and
// records, never cut inside a character.
function flush(current) {
    if (current.written.length === 0) return;
    const text = decoder.decode(concat(current.written));
    current.written = [];
    const part = show('out', text);
    current.lastOutput = part;
    // The banners, counted as they pass: what was typed is not in the
    // output, so no entry can look like one.
    for (const banner of text.matchAll(/\*+ [^\n]* \*+\n/g)) {
        current.banners += 1;
        if (current.banners === 2) current.recordStart = { part, offset: banner.index };
    }
    // Set only when it changes: a change tells the system's keyboard, which
    // asks where the field is on the screen.
    const keyboard = keyboards.find(({ prompt }) => text.endsWith(prompt))?.inputMode ?? 'text';
    if (field.inputMode !== keyboard) field.inputMode = keyboard;
}

function concat(parts) {
    const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
        whole.set(part, at);
        at += part.length;
    }
    return whole;
}

// Runs the program until it waits for a line, ends, or has had its slice of
// time; in the last case it goes on at the browser's next turn.
function resume(current) {
    if (current !== session || current.running) return;
    const { exports } = current.instance;
    current.deadline = performance.now() + SLICE_MS;
    current.shownText = 0;
    current.running = true;
    if (current.stopped) exports.asyncify_start_rewind(current.stack);
    let exit = null;
    try {
        exports._start();
        if (exports.asyncify_get_state() === UNWINDING) {
            exports.asyncify_stop_unwind();
            current.stopped = true;
        } else {
            exit = 0;
        }
    } catch (stop) {
        if (!(stop instanceof Exited)) {
            flush(current);
            finish(current, `[libro si è fermato / libro stopped: ${stop.message}]\n`);
            return;
        }
        exit = stop.status;
    } finally {
        current.running = false;
    }
    flush(current);
    if (exit !== null) {
        finish(current, `[libro è uscito con stato ${exit} / libro exited with status ${exit}]\n`);
    } else if (current.next < current.lines.length || current.ended) {
        setTimeout(() => resume(current), 0);
    }
    keepInView();
}

// Scrolls the field into view once the browser lays out the page anyway,
// not at each entry: asking for where the field is would lay it out then.
let scrollAsked = false;
function keepInView() {
    if (scrollAsked) return;
    scrollAsked = true;
    requestAnimationFrame(() => {
        scrollAsked = false;
        field.scrollIntoView({ block: 'nearest' });
    });
}

function startSession() {
    const current = {
        instance: null,
        memory: null,
        stack: 0,
        lines: [],
        next: 0,
        line: null,
        offset: 0,
        ended: false,
        written: [],
        deadline: 0,
        shownText: 0,
        banners: 0,
        recordStart: null,
        lastOutput: null,
        // Decodes what is read, which may end inside a character.
        typed: new TextDecoder(),
        running: false,
        stopped: false,
    };
    current.instance = new WebAssembly.Instance(module, {
        wasi_snapshot_preview1: systemCalls(current),
    });
    current.memory = current.instance.exports.memory;
    current.stack = current.memory.grow(1) * WASM_PAGE;
    session = current;
    resume(current);
}

// Enters the lines given (a paste may hold more than a call takes arguments)
// and runs the program over them, at once or, after a paste, at the
// browser's next turn, so that the paste's own task stays short.
function enter(texts, { later = false } = {}) {
    if (session === null) return;
    for (const text of texts) session.lines.push(text);
    const current = session;
    if (later) setTimeout(() => resume(current), 0);
    else resume(current);
}

// As Ctrl-D at a terminal: what was typed is handed over without a line
// break, and on an empty line the input ends.
function ctrlD() {
    if (field.value !== '') {
        const text = field.value;
        field.value = '';
        enter([text]);
    } else if (session !== null) {
        session.ended = true;
        resume(session);
    }
}

function startAgain() {
    session = null;
    clearTranscript();
    field.value = '';
    status.textContent = '';
    record = null;
    copyButton.disabled = true;
    saveButton.disabled = true;
    setOpen(true);
    field.focus();
    startSession();
}

form.addEventListener('submit', (event) => {
    event.preventDefault();
    const text = field.value;
    field.value = '';
    enter([`${text}\n`]);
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
    enter(
        lines.map((line) => `${line}\n`),
        { later: true },
    );
});

// The button ends the input at once, as two Ctrl-D would after part of a line.
endButton.addEventListener('click', () => {
    if (field.value !== '') ctrlD();
    ctrlD();
    if (!field.disabled) field.focus();
});

// Copies the record as plain text; where the browser refuses, selects it for
// the user to copy.
copyButton.addEventListener('click', async () => {
    const range = record;
    try {
        await navigator.clipboard.writeText(range.toString());
        status.textContent = 'Scheda copiata / Record copied';
    } catch {
        const selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        status.textContent = 'Scheda selezionata: copiala con Ctrl-C / Record selected: copy it with Ctrl-C';
    }
});

// Downloads the whole transcript, as the screen shows it.
saveButton.addEventListener('click', () => {
    const file = new Blob([transcript.textContent], { type: 'text/plain;charset=utf-8' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = 'libro.txt';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
});

againButton.addEventListener('click', startAgain);

// Kept offline after the first visit, where the browser can (a web server,
// not a file: address).
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
}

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
