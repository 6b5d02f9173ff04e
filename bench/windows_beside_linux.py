#!/usr/bin/env python3
"""Times the Windows program under wine beside the Linux program on the worst inputs.

Builds the release program for Linux (build/release) and for Windows (build/windows), keeps one
wineserver for the whole measurement, and runs each input on both programs in turn, several
times, each beside a trivial run ("0 0 0") of the same program. The computation's time is the
median of (worst run - trivial run), which leaves out the start-up of the process and, for the
Windows program, of wine; the script prints both and their ratio.

    bench/windows_beside_linux.py [runs]
"""
import os
import statistics
import subprocess
import sys
import time

from wine_programs import LINUX, WINDOWS, WINE, WINE_ENV, build, wine_server

# The first answer's worst inputs, then the group search's longest.
WORST_INPUTS = ["65535 0 2147450880", "65536 1 1", "0 0 2147483647"]
TRIVIAL = "0 0 0"
# Below this, a computation's time is lost among the differences between two starts.
NOISE_SECONDS = 0.01


def seconds_of(command, env, text):
    data = (text + "\r\n\r\n").encode()
    start = time.perf_counter()
    subprocess.run(command, input=data, env=env, stdout=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    build()
    with wine_server():
        programs = {"linux": ([LINUX], os.environ), "windows under wine": (WINE + [WINDOWS],
                                                                          WINE_ENV)}
        seconds_of(WINE + [WINDOWS], WINE_ENV, TRIVIAL)  # wine's first start
        for text in WORST_INPUTS:
            computed = {name: [] for name in programs}
            trivial = {name: [] for name in programs}
            for _ in range(runs):
                for name, (command, env) in programs.items():
                    trivial[name].append(seconds_of(command, env, TRIVIAL))
                    computed[name].append(seconds_of(command, env, text) - trivial[name][-1])
            linux = statistics.median(computed["linux"])
            windows = statistics.median(computed["windows under wine"])
            ratio = (f"ratio {windows / linux:.3f}" if linux >= NOISE_SECONDS else
                     "no ratio: the computation is within the start-up's noise")
            print(f"'{text}': linux {linux:.4f} s, windows under wine {windows:.4f} s, "
                  f"{ratio} (trivial runs: linux "
                  f"{statistics.median(trivial['linux']):.4f} s, windows under wine "
                  f"{statistics.median(trivial['windows under wine']):.4f} s; {runs} runs)")


if __name__ == "__main__":
    main()
