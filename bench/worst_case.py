#!/usr/bin/env python3
"""Times the release program on its worst inputs, side by side, and breaks the first one down.

    bench/worst_case.py [--runs N] [--baseline PROGRAM]

Each worst input runs beside the trivial run `5 4 7` of the same program, which is its start-up
and little else, and beside the product as it was before the divisor counts came from factors
(commit 02fb04a, the last with the trial-division kernels): in turn, one run of each, N times
(default 21). The figures are CPU times (user and system) of the program's own process, as the
kernel accounts them; the script prints their medians and ratios, the median of the ratios of
the pairs, the peak memory, and the CPU.

The baseline product is PROGRAM when given; otherwise it is built from git at 02fb04a, with the
release preset's flags, into build/baseline-02fb04a/, once, and reused by later runs. The
breakdown of `65535 0 2147450880` takes the start-up from the trivial run, and the sieve, the
sums and the text of the answer from ./build/bench/bench/first_answer_bench, which times them
warm in one process; a run of its own starts them cold, so it takes them longer.
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
PROGRAM = os.path.join(BUILD, "app", "trigroups")
PARTS = os.path.join(BUILD, "bench", "first_answer_bench")
GROUP_BASELINE = os.path.join(BUILD, "bench", "group_search_baseline")
BASELINE_COMMIT = "02fb04a"
TRIVIAL = "5 4 7"
FIRST_ANSWER_INPUTS = ["65535 0 2147450880", "65536 1 1"]
GROUP_INPUT = "0 0 2147483647"


def build():
    subprocess.run(["cmake", "--preset", "bench"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "bench", "--target", "trigroups",
                    "first_answer_bench", "group_search_baseline"], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)


def baseline_program():
    """The product at BASELINE_COMMIT, built once from git with the release preset's flags."""
    tree = os.path.join(ROOT, "build", f"baseline-{BASELINE_COMMIT}")
    program = os.path.join(tree, "build", "app", "trigroups")
    if os.path.exists(program):
        return program
    source = os.path.join(tree, "source")
    os.makedirs(source, exist_ok=True)
    archive = subprocess.run(["git", "-C", ROOT, "archive", BASELINE_COMMIT], check=True,
                             capture_output=True).stdout
    subprocess.run(["tar", "-x", "-C", source], input=archive, check=True)
    subprocess.run(["cmake", "-S", source, "-B", os.path.join(tree, "build"), "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON",
                    "-DTRIGROUPS_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", os.path.join(tree, "build"), "--target", "trigroups"],
                   check=True, stdout=subprocess.DEVNULL)
    return program


def cpu_name():
    fields = {}
    with open("/proc/cpuinfo") as info:
        for line in info:
            if not line.strip():
                break
            key, _, value = line.partition(":")
            fields[key.strip()] = value.strip()
    return (f"{fields.get('model name', 'unknown CPU')} (family {fields.get('cpu family', '?')} "
            f"model {fields.get('model', '?')}), {os.cpu_count()} logical CPUs")


def input_file(text):
    data = tempfile.TemporaryFile()
    data.write((text + "\r\n\r\n").encode())
    return data


def cpu_seconds(path, text):
    """The CPU time of one run of the program, its input from a file and its output dropped."""
    with input_file(text) as data:
        data.seek(0)
        child = subprocess.Popen([path], stdin=data, stdout=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime


def peak_kib(path, text):
    """The peak resident set of one run. GNU time starts the program from a small process of its
    own, so the peak is the program's and not this interpreter's."""
    with input_file(text) as data:
        data.seek(0)
        child = subprocess.run(["/usr/bin/time", "-f", "%M", path], stdin=data,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    return int(child.stderr.decode().strip().splitlines()[-1])


def side_by_side(runs, commands):
    """CPU seconds of each (path, text) in turn, runs times; a list per command."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for k, (path, text) in enumerate(commands):
            times[k].append(cpu_seconds(path, text))
    return times


def report(label, ours, theirs, their_label):
    a, b = statistics.median(ours), statistics.median(theirs)
    pairs = statistics.median(x / y for x, y in zip(ours, theirs) if y > 0)
    print(f"  {label}: {a * 1e3:.2f} ms beside {their_label} {b * 1e3:.2f} ms: "
          f"ratio {a / b:.3f} (median of the pairs' ratios {pairs:.3f})")


def parts_microseconds():
    output = subprocess.run([PARTS, "--benchmark_format=json", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true"], check=True,
                            capture_output=True, text=True).stdout
    medians = {}
    for row in json.loads(output)["benchmarks"]:
        if row.get("aggregate_name") == "median":
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[row["time_unit"]]
            medians[row["run_name"]] = row["cpu_time"] * scale
    return medians


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--baseline", help=f"the product at {BASELINE_COMMIT}, already built")
    arguments = parser.parse_args()
    build()
    baseline = arguments.baseline or baseline_program()
    print(f"CPU: {cpu_name()}; {arguments.runs} runs of each, in turn; CPU times, medians")

    trivial_times = []
    worst_times = []
    for text in FIRST_ANSWER_INPUTS + [GROUP_INPUT]:
        commands = [(PROGRAM, text), (PROGRAM, TRIVIAL), (baseline, text)]
        if text == GROUP_INPUT:
            commands.append((GROUP_BASELINE, text))
        times = side_by_side(arguments.runs, commands)
        trivial_times += times[1]
        if text == FIRST_ANSWER_INPUTS[0]:
            worst_times = times[0]
        print(f"'{text}': peak memory {peak_kib(PROGRAM, text)} KiB "
              f"(at {BASELINE_COMMIT} {peak_kib(baseline, text)} KiB)")
        report("trigroups", times[0], times[1], f"its own '{TRIVIAL}'")
        report("trigroups", times[0], times[2], f"the product at {BASELINE_COMMIT}")
        if text == GROUP_INPUT:
            report("trigroups", times[0], times[3], "a plain 32-bit loop of the same passes")

    parts = parts_microseconds()
    start_up = statistics.median(trivial_times) * 1e6
    sieve = parts["sieve"]
    sums = parts["sieveAndSums"] - sieve
    text = parts["sumAsText"]
    beyond = (statistics.median(worst_times) - statistics.median(trivial_times)) * 1e6
    print(f"'{FIRST_ANSWER_INPUTS[0]}' in parts: start-up (the run of '{TRIVIAL}', its output "
          f"included) {start_up:.0f} us; then, timed in one process, warm: sieve {sieve:.0f} us, "
          f"sums {sums:.0f} us, the answer's text {text:.2f} us; in a run of its own, everything "
          f"beyond the start-up {beyond:.0f} us")

if __name__ == "__main__":
    main()
