"""What the benchmarks that time the Windows program under wine beside the Linux one share: the
two release programs, built here (build/release, build/windows), and wine with the Windows
build's own prefix and one server for the whole measurement."""
import contextlib
import os
import platform
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINUX = os.path.join(ROOT, "build", "release", "app", "trigroups")
WINDOWS_BUILD = os.path.join(ROOT, "build", "windows")
WINDOWS = os.path.join(WINDOWS_BUILD, "app", "trigroups.exe")
WINE_ENV = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=os.path.join(WINDOWS_BUILD, "wine-prefix"),
                WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d")
# The address space laid out without randomness, as cmake/wine-emulator.sh gives the reason.
WINE = ["setarch", platform.machine(), "-R", "/usr/lib/wine/wine64"]


def build():
    for preset in ("release", "windows"):
        subprocess.run(["cmake", "--preset", preset], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", preset, "--target", "trigroups"],
                       cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


@contextlib.contextmanager
def wine_server():
    """A server that outlives every run inside, so that no run pays for its start (one that
    already runs is used as it is and left running), ended afterwards."""
    # -p fails when a server already runs: that one is someone else's, and stays.
    started = subprocess.run(["/usr/lib/wine/wineserver", "-p"], env=WINE_ENV, check=False,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode == 0
    # wine's background processes started with closed streams, as .ci/run starts them: started
    # by the first timed run instead, they would hold its output pipe open and the run would
    # never end.
    subprocess.run(["/usr/lib/wine/wine64", "wineboot"], env=WINE_ENV, check=False,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        yield
    finally:
        if started:
            subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=WINE_ENV, check=False)
