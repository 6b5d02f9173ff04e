#!/usr/bin/env python3
"""Times the release program against plain-integer baselines on its worst inputs.

Everything is built in one build tree with the same compiler and flags; each input runs several
times, interleaved with its baseline, and the script prints the medians, their ratio, the time
per trial pass and the peak memory. The first answer's inputs run with the kernel that the
program picks on this CPU beside the plain `x % j` program and beside the previous AVX2 kernel
(forced, where the CPU has it), and again with each kernel forced; the group search's input runs
beside the same loop in plain 32-bit integers.
"""
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
PROGRAM = os.path.join(BUILD, "app", "trigroups")
BENCH = os.path.join(BUILD, "bench")
TRIAL_BASELINE = os.path.join(BENCH, "trial_division_baseline")
GROUP_BASELINE = os.path.join(BENCH, "group_search_baseline")
KERNEL_REPORT = os.path.join(BENCH, "divisor_kernel_report")
KERNELS = ["scalar", "sse41", "avx2"]
PREVIOUS = "avx2Previous"  # the AVX2 kernel before the one-compare test and the shared loads
FIRST_ANSWER_INPUTS = ["65535 0 2147450880", "65536 1 1"]
GROUP_INPUT = "0 0 2147483647"
SMALL = "0 0 0"
# The trial divisions of T(2) .. T(65535), the same for both first-answer inputs.
TRIAL_PASSES = 1518401948
UNSUPPORTED = 3  # the forced program's status when this CPU lacks its kernel


def build():
    subprocess.run(["cmake", "--preset", "bench"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    targets = ["trigroups", "trial_division_baseline", "group_search_baseline",
               "divisor_kernel_report"] + [f"trigroups_forced_{k}" for k in KERNELS + [PREVIOUS]]
    subprocess.run(["cmake", "--build", "--preset", "bench", "--target"] + targets, cwd=ROOT,
                   check=True, stdout=subprocess.DEVNULL)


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


def compare(label, program, baseline, text, runs, passes=None, baseline_label="baseline"):
    ours, theirs, statuses, peak = [], [], set(), 0
    for _ in range(runs):
        seconds, status, rss = run_once(program, text)
        ours.append(seconds)
        statuses.add(status)
        peak = max(peak, rss)
        theirs.append(run_once(baseline, text)[0])
    a, b = statistics.median(ours), statistics.median(theirs)
    per_pass = f", {a / passes * 1e9:.3f} ns per pass" if passes else ""
    print(f"{label} '{text}': {a:.4f} s (status {sorted(statuses)}), {baseline_label} {b:.4f} s, "
          f"ratio {a / b:.3f}{per_pass}, peak memory {peak} KiB")


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    build()
    chosen = subprocess.run([KERNEL_REPORT], check=True, capture_output=True,
                            text=True).stdout.strip()
    print(f"kernel chosen on this CPU: {chosen}")
    _, _, small_rss = run_once(PROGRAM, SMALL)
    print(f"peak memory of trigroups on '{SMALL}': {small_rss} KiB")
    for text in FIRST_ANSWER_INPUTS:
        compare(f"trigroups ({chosen})", PROGRAM, TRIAL_BASELINE, text, runs, TRIAL_PASSES)
    previous = os.path.join(BENCH, f"trigroups_forced_{PREVIOUS}")
    if run_once(previous, SMALL)[1] == UNSUPPORTED:
        print(f"forced {PREVIOUS}: this CPU lacks it, no comparison with the previous kernel")
    else:
        # These runs are short, so three times as many give a steadier median.
        for text in FIRST_ANSWER_INPUTS:
            compare(f"trigroups ({chosen})", PROGRAM, previous, text, 3 * runs, TRIAL_PASSES,
                    f"previous kernel ({PREVIOUS})")
    for kernel in KERNELS:
        forced = os.path.join(BENCH, f"trigroups_forced_{kernel}")
        if run_once(forced, SMALL)[1] == UNSUPPORTED:
            print(f"forced {kernel}: this CPU lacks it, skipped")
            continue
        for text in FIRST_ANSWER_INPUTS:
            compare(f"forced {kernel}", forced, TRIAL_BASELINE, text, runs, TRIAL_PASSES)
    compare("group search", PROGRAM, GROUP_BASELINE, GROUP_INPUT, runs)


if __name__ == "__main__":
    main()
