"""What the module's tests share: real6-calc, the tool that computes with the C++ library, named
by the environment variable REAL6_CALC (ctest sets it to the built tool), and a seeded random
generator for each test."""
import os
import random
import subprocess

import pytest


@pytest.fixture
def calc_path():
    path = os.environ.get("REAL6_CALC")
    if not path:
        pytest.skip("REAL6_CALC does not name real6-calc")
    return path


@pytest.fixture
def calc(calc_path):
    """Each line's answer from real6-calc, one process for them all."""

    def answers(lines):
        run = subprocess.run([calc_path], input="".join(line + "\n" for line in lines),
                             capture_output=True, text=True, check=False)
        assert run.returncode in (0, 1), run.stderr
        out = run.stdout.split("\n")
        assert out[-1] == "" and len(out) == len(lines) + 1, run.stdout[-500:]
        return out[:-1]

    return answers


@pytest.fixture
def generator():
    return random.Random(25)

