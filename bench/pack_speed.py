#!/usr/bin/env python3
"""Times real6-calc pack on decimal texts beside xxd -r -p on the same values in hexadecimal.

The values are 1,000,000 six-byte reals of random bytes with exponent bytes 1 to 255 (the same
on every run: the generator is seeded), written one a line by the tool's own dump in the
shortest form, the exact form and as hexfloats, and as 12 hexadecimal digits for xxd. Each run
packs every form once, each right after xxd -r -p on the hexadecimal lines, all writing to
/dev/null; the script prints the median seconds of each and its ratio to xxd's, side by side.
Before timing, each form must pack back to the original bytes. The release tool of the bench
build tree is used, built first.

    bench/pack_speed.py [runs]
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
TOOL = os.path.join(BUILD, "tools", "real6-calc")
VALUES = 1_000_000
FORMATS = ["shortest", "exact", "hexfloat"]


def build():
    subprocess.run(["cmake", "--preset", "bench"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "bench", "--target", "real6-calc"], cwd=ROOT,
                   check=True, stdout=subprocess.DEVNULL)


def write_values(path):
    generator = random.Random(16)
    data = bytearray()
    for _ in range(VALUES):
        data.append(generator.randint(1, 255))
        data += generator.randbytes(5)
    with open(path, "wb") as out:
        out.write(data)


def write_texts(values, fmt, path):
    """The value column of dump --format=fmt, one value a line."""
    dumped = subprocess.run([TOOL, "dump", f"--format={fmt}", values], stdout=subprocess.PIPE,
                            check=True).stdout
    with open(path, "wb") as out:
        out.write(b"\n".join(line.rsplit(b" ", 1)[-1] for line in dumped.splitlines()) + b"\n")


def seconds_of(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 9
    xxd = shutil.which("xxd")
    if xxd is None:
        sys.exit("xxd is needed as the baseline")
    build()
    with tempfile.TemporaryDirectory() as work:
        values = os.path.join(work, "values.bin")
        write_values(values)
        with open(values, "rb") as file:
            original = file.read()
        texts = {}
        for fmt in FORMATS + ["hex"]:
            texts[fmt] = os.path.join(work, f"{fmt}.txt")
            write_texts(values, fmt, texts[fmt])
        baseline = [xxd, "-r", "-p", texts["hex"]]
        for command in [baseline] + [[TOOL, "pack", texts[fmt]] for fmt in FORMATS]:
            if subprocess.run(command, stdout=subprocess.PIPE, check=True).stdout != original:
                sys.exit(f"{' '.join(command)} does not give the values back")
        ours = {fmt: [] for fmt in FORMATS}
        theirs = {fmt: [] for fmt in FORMATS}
        for _ in range(runs):
            for fmt in FORMATS:
                theirs[fmt].append(seconds_of(baseline))
                ours[fmt].append(seconds_of([TOOL, "pack", texts[fmt]]))
        print(f"pack of {VALUES} values beside xxd -r -p, median of {runs} runs:")
        print(f"{'form':<10} {'MB':>6} {'pack s':>8} {'xxd s':>8} {'ratio':>6}")
        for fmt in FORMATS:
            a, b = statistics.median(ours[fmt]), statistics.median(theirs[fmt])
            size = os.path.getsize(texts[fmt]) / 1e6
            print(f"{fmt:<10} {size:>6.1f} {a:>8.3f} {b:>8.3f} {a / b:>6.2f}")


if __name__ == "__main__":
    main()
