"""What the real6-calc benchmarks share: the release tool of the bench build tree, built first,
and a file of 1,000,000 six-byte values of random bytes with exponent bytes 1 to 255, the same
on every run (the generator is seeded)."""
import os
import random
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(ROOT, "build", "bench", "tools", "real6-calc")
VALUES = 1_000_000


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
