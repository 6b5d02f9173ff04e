#!/usr/bin/env python3
"""Times the Python module's decode and encode beside numpy's plain copies of doubles.

decode of 1,000,000 six-byte values against numpy.frombuffer(b, "<f8").copy() of 1,000,000
doubles, and encode of 1,000,000 float64 values against numpy.asarray(v, "<f8").tobytes(): the
same values every run (the generator is seeded), each pair timed alternately in one process,
with the medians and their ratios printed. The bench build tree's module is used, built first,
under the interpreter it was built for.
"""
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
VALUES = 1_000_000


def build():
    subprocess.run(["cmake", "--preset", "bench"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "bench", "--target", "real6_python"],
                   cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def cached(name):
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    return ""


def median_seconds(run, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def side_by_side(ours, baseline, rounds):
    """The medians of ours and of baseline, timed in alternating rounds of five runs each."""
    a, b = [], []
    for _ in range(rounds):
        a.append(median_seconds(ours, 5))
        b.append(median_seconds(baseline, 5))
    return statistics.median(a), statistics.median(b)


def measure(rounds):
    import numpy
    import real6

    generator = numpy.random.default_rng(25)
    # Values of every magnitude that six bytes hold, both signs, some zeros.
    values = generator.uniform(-1.0, 1.0, VALUES) * numpy.exp2(generator.integers(-126, 126, VALUES))
    values[::97] = 0.0
    # Six-byte values, so that both decodes give the same array.
    values = real6.decode(real6.encode(values))
    packed = real6.encode(values)
    doubles = values.astype("<f8").tobytes()
    assert numpy.array_equal(real6.decode(packed), numpy.frombuffer(doubles, "<f8"))

    ours, theirs = side_by_side(lambda: real6.decode(packed),
                                lambda: numpy.frombuffer(doubles, "<f8").copy(), rounds)
    print(f"decode of {VALUES} values: {ours * 1e3:.2f} ms, "
          f"numpy.frombuffer(b, '<f8').copy() {theirs * 1e3:.2f} ms, ratio {ours / theirs:.2f}")
    ours, theirs = side_by_side(lambda: real6.encode(values),
                                lambda: numpy.asarray(values, "<f8").tobytes(), rounds)
    print(f"encode of {VALUES} values: {ours * 1e3:.2f} ms, "
          f"numpy.asarray(v, '<f8').tobytes() {theirs * 1e3:.2f} ms, ratio {ours / theirs:.2f}")


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 21
    if os.environ.get("TRIGROUPS_PYTHON_SPEED_CHILD") != "1":
        build()
        interpreter = cached("TRIGROUPS_PYTHON_EXECUTABLE")
        if not interpreter:
            sys.exit("the bench build has no Python module (TRIGROUPS_PYTHON is off)")
        environment = dict(os.environ, TRIGROUPS_PYTHON_SPEED_CHILD="1",
                           PYTHONPATH=os.path.join(BUILD, "python"))
        sys.exit(subprocess.run([interpreter, os.path.abspath(__file__), str(rounds)],
                                env=environment, check=False).returncode)
    measure(rounds)


if __name__ == "__main__":
    main()
