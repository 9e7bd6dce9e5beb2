#!/usr/bin/env -S node --no-warnings
// Runs a WASI program under node, as qemu-user runs another architecture's:
//   run-under-node.mjs PROGRAM.wasm [ARGUMENT...]
// Its standard streams, arguments and environment are this process's, and
// its exit status is this one's. It sees no file but an empty folder of its
// own at /tmp, made for the run and removed after it, where the tests make
// their scratch files. (--no-warnings: node calls its WASI experimental,
// on standard error, which the tests require to stay empty.)
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const scratch = mkdtempSync(join(tmpdir(), 'wasi-'));
try {
    const wasi = new WASI({
        version: 'preview1',
        args: [program, ...args],
        env: process.env,
        preopens: { '/tmp': scratch },
        returnOnExit: true,
    });
    const module = await WebAssembly.compile(readFileSync(program));
    const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
    process.exitCode = wasi.start(instance);
} finally {
    rmSync(scratch, { recursive: true, force: true });
}
