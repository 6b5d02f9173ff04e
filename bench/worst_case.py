#!/usr/bin/env python3
"""Times the release program against the plain-integer baseline on the worst inputs.

Both are built in one build tree with the same compiler and flags; each input runs several
times, interleaved, and the script prints the medians, their ratio and the peak memory.
"""
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
PROGRAM = os.path.join(BUILD, "app", "trigroups")
BASELINE = os.path.join(BUILD, "bench", "trial_division_baseline")
INPUTS = ["65535 0 2147450880", "65536 1 1"]
SMALL = "0 0 0"


def build():
    subprocess.run(["cmake", "--preset", "bench"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "bench", "--target", "trigroups",
                    "trial_division_baseline"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def run_once(path, text):
    """Returns (seconds, exit status, peak resident set in KiB) of one run.

    GNU time starts the program from a small process of its own, so the peak that the kernel
    reports belongs to the program and not to this script's interpreter.
    """
    data = (text + "\r\n\r\n").encode()
    start = time.perf_counter()
    child = subprocess.run(["/usr/bin/time", "-f", "%M", path], input=data,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    seconds = time.perf_counter() - start
    peak = int(child.stderr.decode().strip().splitlines()[-1])
    return seconds, child.returncode, peak


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    build()
    _, _, small_rss = run_once(PROGRAM, SMALL)
    print(f"peak memory of trigroups on '{SMALL}': {small_rss} KiB")
    for text in INPUTS:
        ours, theirs, statuses, peak = [], [], set(), 0
        for _ in range(runs):
            seconds, status, rss = run_once(PROGRAM, text)
            ours.append(seconds)
            statuses.add(status)
            peak = max(peak, rss)
            theirs.append(run_once(BASELINE, text)[0])
        a, b = statistics.median(ours), statistics.median(theirs)
        print(f"input '{text}': trigroups {a:.3f} s (status {sorted(statuses)}), "
              f"baseline {b:.3f} s, ratio {a / b:.2f}, peak memory {peak} KiB")


if __name__ == "__main__":
    main()
