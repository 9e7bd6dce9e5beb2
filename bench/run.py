#!/usr/bin/env python3
"""Times libro on large piped inputs against the line-scanning floor.

Each workload is written to a temporary directory and fed to libro on
standard input from the file, with standard output to /dev/null. For each,
the median wall time over several runs, the throughput and the peak resident
set are printed, with the same for `wc -l` on the same file and the ratio of
the two times. What one ordinary record costs, the start-up, is
build/bench/spawn_bench's to measure: these runs start through Python, whose
own cost would hide it.

    bench/run.py [path/to/libro] [--runs N]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1 << 20
GNU_TIME = "/usr/bin/time"
TEXTS = b"Titolo\nAutore\nCasa\n"
RECORD = b"88-04\n" + TEXTS + b"12.5\n300\n"


def write_repeated(path, head, unit, count, tail):
    """head, then unit count times, then tail, written in large blocks."""
    with open(path, "wb") as out:
        out.write(head)
        per_block = max(1, MIB // len(unit))
        block = unit * per_block
        for _ in range(count // per_block):
            out.write(block)
        out.write(unit * (count % per_block))
        out.write(tail)


WORKLOADS = [
    # name, description, writer, floor command
    ("a", "one 1 GiB line at the ISBN prompt",
     lambda p: write_repeated(p, b"", b"x" * MIB, 1024, b"\n" + RECORD), ["wc", "-l"]),
    ("b", "10 million empty lines at the title prompt",
     lambda p: write_repeated(p, b"88-04\n", b"\n", 10_000_000, TEXTS + b"12.5\n300\n"), ["wc", "-l"]),
    ("c", "5 million non-numeral lines at the price prompt",
     lambda p: write_repeated(p, b"88-04\n" + TEXTS, b"abc\n", 5_000_000, b"12.5\n300\n"), ["wc", "-l"]),
    ("d", "10 million rejected numerals on one line at the pages prompt",
     lambda p: write_repeated(p, b"88-04\n" + TEXTS + b"12.5\n", b"0 ", 10_000_000, b"300\n"),
     ["wc", "-l"]),
]


def run_once(command, path):
    """Wall seconds and exit status of one run."""
    with open(path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        start = time.perf_counter()
        status = subprocess.call(command, stdin=stdin, stdout=stdout)
        return time.perf_counter() - start, status


def peak_rss(command, path):
    """Peak resident set in KiB, as GNU time reports it; None without it."""
    if not os.access(GNU_TIME, os.X_OK):
        return None
    with open(path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        report = subprocess.run([GNU_TIME, "-f", "%M"] + command, stdin=stdin, stdout=stdout,
                                stderr=subprocess.PIPE, text=True, check=False).stderr
    return int(report.split()[-1])


def measure(command, path, runs):
    results = [run_once(command, path) for _ in range(runs)]
    return statistics.median(r[0] for r in results), peak_rss(command, path), {r[1] for r in results}


def kib(value):
    return "n/a" if value is None else f"{value} KiB"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "libro")
    parser.add_argument("libro", nargs="?", default=default)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    libro = os.path.abspath(args.libro)
    if not os.access(libro, os.X_OK):
        sys.exit(f"no program at {libro}: build it first (cmake --workflow --preset build)")

    print(f"{'':2} {'input':>10} {'libro':>9} {'MiB/s':>8} {'peak RSS':>10}   "
          f"{'floor':>9} {'peak RSS':>10} {'ratio':>7}  workload")
    with tempfile.TemporaryDirectory(prefix="libro-bench-") as directory:
        for name, description, write, floor in WORKLOADS:
            path = os.path.join(directory, name)
            write(path)
            size = os.path.getsize(path)
            seconds, rss, statuses = measure([libro], path, args.runs)
            floor_seconds, floor_rss, _ = measure(floor, path, args.runs)
            os.remove(path)
            note = "" if statuses == {0} else f"  (exit status {sorted(statuses)})"
            print(f"{name:2} {size / MIB:8.1f} MiB {seconds * 1000:7.1f} ms {size / MIB / seconds:8.0f} "
                  f"{kib(rss):>10}   {floor_seconds * 1000:7.1f} ms {kib(floor_rss):>10} "
                  f"{seconds / floor_seconds:6.2f}x  {description} vs {' '.join(floor)}{note}",
                  flush=True)


if __name__ == "__main__":
    main()
