// Runs libro.wasm: answers its WASI calls and hands its input over line by
// line. It knows nothing of the page; what the program writes and reads, and
// that it waits or has ended, go to the callbacks of its caller.
//
// The page's libro.wasm is the program after binaryen's Asyncify, which lets
// it stop inside a call to the page and go on later from where it stopped.
// When the program reads and no line has been entered, it stops there and
// waits; the next line entered resumes it. So an entry costs the same after
// ten thousand lines as after none. Each read hands over one line, as a
// terminal does, so that each line is shown where the program read it,
// after the prompt that asked for it.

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
// page stays the runtime's own.
const WASM_PAGE = 65536;

// The longest the program runs before it lets the browser draw and answer,
// so that a long paste goes in slices and never freezes the page.
// Nor does it hand over more text than the browser lays out in a few
// milliseconds.
const SLICE_MS = 10;
const TEXT_PER_SLICE = 65536;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Thrown by the program's exit.
class Exited {
    constructor(status) {
        this.status = status;
    }
}

// Compiles the module while it downloads, where the server says it is
// WebAssembly (streaming requires it); from the whole file elsewhere.
export async function compile(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
    if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
        return WebAssembly.compileStreaming(response);
    }
    return WebAssembly.compile(await response.arrayBuffer());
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

// The answers to the program's WASI calls, for one run.
function systemCalls(run) {
    const bytes = (pointer, count) => new Uint8Array(run.memory.buffer, pointer, count);
    const words = () => new DataView(run.memory.buffer);
    // The buffers of a read or write: a count of (pointer, length) pairs.
    const buffers = (list, count) =>
        Array.from({ length: count }, (_, i) => [
            words().getUint32(list + 8 * i, true),
            words().getUint32(list + 8 * i + 4, true),
        ]);
    return {
        fd_read(fd, list, count, read) {
            if (fd !== 0) return BAD_DESCRIPTOR;
            const { exports } = run.instance;
            if (exports.asyncify_get_state() === REWINDING) exports.asyncify_stop_rewind();
            const waiting = run.next === run.lines.length && !run.ended;
            const sliceOver = performance.now() > run.deadline || run.readText >= TEXT_PER_SLICE;
            if (waiting || sliceOver) {
                // Stops the program here; resuming it makes this call again.
                run.waiting = waiting;
                words().setUint32(run.stack, run.stack + 8, true);
                words().setUint32(run.stack + 4, run.stack + WASM_PAGE, true);
                exports.asyncify_start_unwind(run.stack);
                return SUCCESS;
            }
            if (run.next === run.lines.length) {
                words().setUint32(read, 0, true);
                return SUCCESS;
            }
            if (run.offset === 0) run.line = encoder.encode(run.lines[run.next]);
            const { line } = run;
            const from = run.offset;
            let taken = 0;
            for (const [pointer, room] of buffers(list, count)) {
                const part = line.subarray(run.offset, run.offset + room);
                bytes(pointer, part.length).set(part);
                run.offset += part.length;
                taken += part.length;
                if (run.offset === line.length) break;
            }
            // What is read is reported as it is read, after what the program
            // wrote before reading it: a long line in as many parts as reads.
            flush(run);
            const text = run.typed.decode(line.subarray(from, run.offset), { stream: true });
            if (text !== '') run.on.input(text);
            run.readText += text.length;
            if (run.offset === line.length) {
                // Read lines are let go, so that a long paste is not kept twice.
                run.lines[run.next] = null;
                run.next += 1;
                run.offset = 0;
            }
            words().setUint32(read, taken, true);
            return SUCCESS;
        },
        // Standard output and standard error are one stream, as at a terminal.
        fd_write(fd, list, count, wrote) {
            if (fd !== 1 && fd !== 2) return BAD_DESCRIPTOR;
            let total = 0;
            for (const [pointer, size] of buffers(list, count)) {
                run.written.push(bytes(pointer, size).slice());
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

// Reports what the program wrote since the last time. It writes whole
// prompts and records, never cut inside a character.
function flush(run) {
    if (run.written.length === 0) return;
    const text = decoder.decode(concat(run.written));
    run.written = [];
    if (text !== '') run.on.output(text);
}

// Runs the program until it waits for a line, ends, or has had its slice of
// time; in the last case it goes on at the browser's next turn.
function resume(run) {
    if (run.over || run.running) return;
    const { exports } = run.instance;
    run.deadline = performance.now() + SLICE_MS;
    run.readText = 0;
    run.waiting = false;
    run.running = true;
    if (run.stopped) exports.asyncify_start_rewind(run.stack);
    let exit = null;
    let failure = null;
    try {
        exports._start();
        if (exports.asyncify_get_state() === UNWINDING) {
            exports.asyncify_stop_unwind();
            run.stopped = true;
        } else {
            exit = 0;
        }
    } catch (stop) {
        if (stop instanceof Exited) exit = stop.status;
        else failure = stop;
    } finally {
        run.running = false;
    }
    flush(run);
    if (failure !== null) {
        run.over = true;
        run.on.failed(failure.message);
    } else if (exit !== null) {
        run.over = true;
        run.on.exited(exit);
    } else if (run.waiting) {
        run.on.wanted();
    } else {
        setTimeout(() => resume(run), 0);
    }
}

// Starts the program, which runs until it first waits for input. The
// callbacks: output(text) for what it writes, input(text) for what it reads
// (a line, or a part of a long one), wanted() when it waits for a line,
// exited(status) or failed(message) at its end. Returns the run's controls:
// enter(lines, { later }) hands lines over (at the browser's next turn when
// later, so that a paste's own task stays short), end() ends the input, as
// Ctrl-D does at a terminal on an empty line, and stop() lets it go.
export function start(module, on) {
    const run = {
        on,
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
        readText: 0,
        // Decodes what is read, which may end inside a character.
        typed: new TextDecoder(),
        running: false,
        stopped: false,
        waiting: false,
        over: false,
    };
    run.instance = new WebAssembly.Instance(module, {
        wasi_snapshot_preview1: systemCalls(run),
    });
    run.memory = run.instance.exports.memory;
    run.stack = run.memory.grow(1) * WASM_PAGE;
    resume(run);
    return {
        enter(lines, { later = false } = {}) {
            for (const line of lines) run.lines.push(line);
            if (later) setTimeout(() => resume(run), 0);
            else resume(run);
        },
        end() {
            run.ended = true;
            resume(run);
        },
        stop() {
            run.over = true;
        },
    };
}
