#!/usr/bin/env python3
"""Times the program reading 100 MB through a pipe beside the same input from a file, on Linux
and as the Windows program under wine, and prints each time and the ratio pipe / file.

Builds the release program for Linux (build/release) and for Windows (build/windows), writes
the input once to a temporary file (two lines of 50 MB of blanks, the first ending in 5 4 7, so
that both read statements read 50 MB), keeps one wineserver for the whole measurement, and runs
each program on the file and through a pipe that `cat` writes, in turn, several times; each
figure is the median. Every run must give the same answers.

    bench/pipe_beside_file.py [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from wine_programs import LINUX, WINDOWS, WINE, WINE_ENV, build, wine_server

HALF = 50 * 1000 * 1000
ANSWERS = b"31\r\nnumarul 1 grupa 4"


def write_input(path):
    blanks = b" " * (1 << 20)
    with open(path, "wb") as file:
        for _ in range(2):
            for _ in range(HALF // len(blanks)):
                file.write(blanks)
            file.write(b" " * (HALF % len(blanks)))
            file.write(b"5 4 7\r\n" if file.tell() < 2 * HALF else b"\r\n")


def seconds_of(command, env, path, through_a_pipe):
    start = time.perf_counter()
    with open(path, "rb") as file:
        if through_a_pipe:
            writer = subprocess.Popen(["cat"], stdin=file, stdout=subprocess.PIPE)
            run = subprocess.run(command, stdin=writer.stdout, env=env, capture_output=True,
                                 check=False)
            writer.stdout.close()
            writer.wait()
        else:
            run = subprocess.run(command, stdin=file, env=env, capture_output=True, check=False)
    seconds = time.perf_counter() - start
    if run.returncode != 0 or run.stdout != ANSWERS:
        sys.exit(f"{command[-1]} gave status {run.returncode} and {run.stdout[:80]!r}")
    return seconds


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    build()
    programs = {"linux": ([LINUX], os.environ),
                "windows under wine": (WINE + [WINDOWS], WINE_ENV)}
    with wine_server(), tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "input")
        write_input(path)
        times = {(name, pipe): [] for name in programs for pipe in (False, True)}
        for _ in range(runs):
            for name, (command, env) in programs.items():
                for pipe in (False, True):
                    times[(name, pipe)].append(seconds_of(command, env, path, pipe))
    print(f"{2 * HALF // 1000000} MB, median of {runs} runs each")
    print(f"{'program':<20} {'file':>9} {'pipe':>9} {'pipe / file':>12}")
    for name in programs:
        file_seconds = statistics.median(times[(name, False)])
        pipe_seconds = statistics.median(times[(name, True)])
        print(f"{name:<20} {file_seconds:8.3f}s {pipe_seconds:8.3f}s "
              f"{pipe_seconds / file_seconds:12.2f}")


if __name__ == "__main__":
    main()
