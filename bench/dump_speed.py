#!/usr/bin/env python3
"""Times real6-calc dump beside xxd -p -c6 on the same file of six-byte values.

The file holds 1,000,000 values of random bytes with exponent bytes 1 to 255 (the same file on
every run: the generator is seeded). Each format of dump runs several times, alternating with
xxd, both writing to /dev/null; the script prints the medians, their ratio and the peak memory
of dump. The release tool of the bench build tree is used, built first.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from calc_values import TOOL, VALUES, build, write_values

FORMATS = ["shortest", "exact", "hexfloat", "hex"]


def run_once(command):
    """Seconds and peak resident set (KiB, from GNU time) of one run, output to /dev/null."""
    start = time.perf_counter()
    child = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, check=True)
    seconds = time.perf_counter() - start
    return seconds, int(child.stderr.decode().strip().splitlines()[-1])


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    xxd = shutil.which("xxd")
    if xxd is None:
        sys.exit("xxd is needed as the baseline")
    build()
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "values.bin")
        write_values(path)
        baseline = [xxd, "-p", "-c6", path]
        for fmt in FORMATS:
            ours, theirs, peak = [], [], 0
            for _ in range(runs):
                seconds, rss = run_once([TOOL, "dump", f"--format={fmt}", path])
                ours.append(seconds)
                peak = max(peak, rss)
                theirs.append(run_once(baseline)[0])
            a, b = statistics.median(ours), statistics.median(theirs)
            print(f"dump --format={fmt} of {VALUES} values: {a:.3f} s, xxd -p -c6 {b:.3f} s, "
                  f"ratio {a / b:.2f}, peak memory {peak} KiB")


if __name__ == "__main__":
    main()
