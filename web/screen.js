// The page's screen: the transcript as a terminal shows it, the field with
// the keyboard each prompt wants, and the controls (end of input, copy, save,
// start again). It drives a run of the program through the function given
// to it, and knows nothing of how the program is run. The field takes keys
// before the program runs: what is typed ahead is held for the program, as a
// terminal holds it; the lines entered before this module ran, the page
// itself held (index.html), and this module takes them over.

const transcript = document.getElementById('transcript');
const form = document.getElementById('entry');
const field = document.getElementById('line');
const endButton = document.getElementById('end');
const copyButton = document.getElementById('copy');
const saveButton = document.getElementById('save');
const againButton = document.getElementById('again');
const status = document.getElementById('status');

// The keyboard for each prompt, from the list of rules, which the build
// writes from the program's own field table.
const keyboards = [...document.querySelectorAll('[data-prompt]')].map((rule) => ({
    prompt: rule.dataset.prompt,
    inputMode: rule.dataset.inputmode,
}));

// Where the transcript's parts go. The first parts go into the transcript
// itself; past them, each new batch goes into a box of its own, so that the
// browser lays out what is new, not all of a long session again. A box is
// begun only where a line ends, unless a line alone fills it. Boxes are laid
// out inline, each a line of the transcript's width: a block would add a
// line break of its own to what a selection copies.
const PARTS_PER_BOX = 500;
const TEXT_PER_BOX = 32768;
let box = transcript;
let boxParts = 0;
let boxText = 0;
let lineOpen = false;

// A part of the transcript: the program's output, what was typed, or the
// page's own word.
function show(kind, text) {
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

// Also takes away the copy of the program's first output that the page
// comes with, so that the prompt is on screen before the program runs: the
// run prints the same text again, in the same task, so no frame shows the
// transcript empty.
function clearTranscript() {
    transcript.replaceChildren();
    box = transcript;
    boxParts = 0;
    boxText = 0;
    lineOpen = false;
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

function setOpen(open) {
    field.disabled = !open;
    endButton.disabled = !open;
}

// The running program's controls, and what its transcript holds so far.
let run = null;
let shown = null;
// Until the program first runs, what is entered waits here, in order, and
// whether the input was ended after it; null once the program has run.
let held = window.linesAhead.lines;
let heldEnd = false;
// The record of the last run that printed one, kept until asked to go.
let record = null;

// The program's output from the banner before the record to its end, or
// null when it printed no record: from the second banner of the dialogue.
function recordRange() {
    if (shown.recordStart === null) return null;
    const range = document.createRange();
    range.setStart(shown.recordStart.part.firstChild, shown.recordStart.offset);
    range.setEnd(shown.lastOutput.firstChild, shown.lastOutput.textContent.length);
    return range;
}

// The page's word on the end closes the transcript without a line break:
// a browser leaves a last line break out of what a selection copies, and
// Save writes what a selection copies.
function finish(note) {
    show('note', note);
    setOpen(false);
    run = null;
    // The next Enter or Space copies the record.
    record = recordRange();
    copyButton.disabled = record === null;
    saveButton.disabled = false;
    (copyButton.disabled ? saveButton : copyButton).focus();
    keepInView();
}

// What the screen does with what the program reports.
const reports = {
    output(text) {
        const part = show('out', text);
        shown.lastOutput = part;
        // The banners, counted as they pass: what was typed is not in the
        // output, so no entry can look like one.
        for (const banner of text.matchAll(/\*+ [^\n]* \*+\n/g)) {
            shown.banners += 1;
            if (shown.banners === 2) shown.recordStart = { part, offset: banner.index };
        }
        shown.lastText = text;
        keepInView();
    },
    input(text) {
        show('typed', text);
    },
    // The keyboard for the prompt the output ends with (a prompt is written
    // whole, at once). Set only when it changes: a change tells the system's
    // keyboard, which asks where the field is on the screen.
    wanted() {
        const { lastText } = shown;
        const keyboard =
            keyboards.find(({ prompt }) => lastText.endsWith(prompt))?.inputMode ?? 'text';
        if (field.inputMode !== keyboard) field.inputMode = keyboard;
    },
    exited(code) {
        finish(`[libro è uscito con stato ${code} / libro exited with status ${code}]`);
    },
    failed(message) {
        finish(`[libro si è fermato / libro stopped: ${message}]`);
    },
};

// Says how much is held for the program while it loads.
function showHeld() {
    const count = held.length;
    const one = count === 1;
    const italian = `Caricamento… ${count} ${one ? 'riga' : 'righe'} in attesa`;
    const english = `Loading… ${count} ${one ? 'line' : 'lines'} held`;
    status.textContent = heldEnd
        ? `${italian}, poi la fine dell'input / ${english}, then the end of input`
        : `${italian} / ${english}`;
}

// Hands lines over to the program, or holds them until it runs (a paste may
// hold more than a call takes arguments).
function enter(lines, options) {
    if (held === null) {
        run?.enter(lines, options);
        return;
    }
    for (const line of lines) held.push(line);
    showHeld();
}

// Nothing is read past the end of the input, so the field closes with it.
function endInput() {
    setOpen(false);
    if (held === null) {
        run?.end();
        return;
    }
    heldEnd = true;
    showHeld();
}

// As Ctrl-D at a terminal: what was typed is handed over without a line
// break, and on an empty line the input ends.
function ctrlD() {
    if (field.value !== '') {
        const text = field.value;
        field.value = '';
        enter([text]);
    } else {
        endInput();
    }
}

// From here on, Enter is this module's.
document.removeEventListener('submit', window.linesAhead);
if (held.length > 0) showHeld();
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

// Several lines pasted are entered in turn, at the browser's next turn;
// what follows the last line break stays in the field.
field.addEventListener('paste', (event) => {
    const text = event.clipboardData.getData('text/plain');
    if (!/[\r\n]/.test(text)) return;
    event.preventDefault();
    const { value, selectionStart, selectionEnd } = field;
    const whole = value.slice(0, selectionStart) + text + value.slice(selectionEnd);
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
});
endButton.disabled = false;

// Opens the screen on the program that `start(reports)` starts, and starts
// it with what was typed ahead; "Start again" starts it afresh.
export function openScreen(start) {
    function begin() {
        record = null;
        copyButton.disabled = true;
        saveButton.disabled = true;
        shown = { banners: 0, recordStart: null, lastOutput: null, lastText: '' };
        clearTranscript();
        run = start(reports);
    }

    function startAgain() {
        run?.stop();
        run = null;
        field.value = '';
        status.textContent = '';
        setOpen(true);
        begin();
        // Focused once the prompt is in: focusing lays the page out.
        field.focus();
    }

    // Copies the record as plain text; where the browser refuses, selects it
    // for the user to copy.
    copyButton.addEventListener('click', async () => {
        const range = record;
        try {
            await navigator.clipboard.writeText(range.toString());
            status.textContent = 'Scheda copiata / Record copied';
        } catch {
            const selection = window.getSelection();
            selection.removeAllRanges();
            selection.addRange(range);
            status.textContent =
                'Scheda selezionata: copiala con Ctrl-C / Record selected: copy it with Ctrl-C';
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
    againButton.disabled = false;

    // What was typed ahead stays: the lines held, the end of the input after
    // them, and the part of a line still in the field. The program may end
    // before it has read them all.
    status.textContent = '';
    const typedAhead = held;
    held = null;
    begin();
    enter(typedAhead);
    if (heldEnd) run?.end();
}

// Says that the program could not be loaded, and why, in place of its prompt.
export function notLoaded(message) {
    setOpen(false);
    clearTranscript();
    status.textContent = `libro.wasm non si carica / libro.wasm did not load: ${message}`;
}
