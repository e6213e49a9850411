#!/usr/bin/env python3
"""Times the first paint of other learning games beside ours, in one alternating run.

Whichever of gcompris-qt, kgeography, knavalbattle and tuxmath is installed (on the PATH
or in /usr/games) is started
in turn with the game and the bare Qt window, on an Xvfb with openbox (no window
decorations, so nothing but the program itself draws). A program cannot tell us when
it painted, so the screen is watched instead: the time from exec to the first change
of the server's framebuffer (a memory-mapped file, Xvfb -fbdir, sampled about every
0.3 ms) is the first paint. Each program is stopped, and the screen has to be clear
again, before the next starts. Nothing is installed; absent programs are named.
"""
import argparse
import mmap
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "desktop"))
import desktop  # noqa: E402

PEERS = ["gcompris-qt", "kgeography", "knavalbattle", "tuxmath"]
# Debian puts games in /usr/games, which a PATH (root's, say) need not hold.
GAME_FOLDERS = ["/usr/games", "/usr/local/games"]
# Openbox as the window manager, with every window left undecorated.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications><application class="*"><decor>no</decor></application></applications>
</openbox_config>
"""


class Screen:
    def __init__(self, path):
        self.file = open(path, "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        header = [int.from_bytes(self.map[i:i + 4], "big") for i in range(0, 100, 4)]
        self.offset = header[0] + header[19] * 12
        # Every 13th pixel of every row: a window of any useful size shows in it.
        self.step = 4 * 13

    def sample(self):
        return self.map[self.offset::self.step]


def first_paint(d, screen, argv, cwd, timeout):
    """ms from exec to the first change on screen, or None when nothing showed."""
    clear = screen.sample()
    start = time.monotonic()
    proc = subprocess.Popen(argv, cwd=cwd, env=d.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    painted = None
    try:
        while time.monotonic() - start < timeout:
            if screen.sample() != clear:
                painted = (time.monotonic() - start) * 1000.0
                break
            if proc.poll() is not None:
                break
            time.sleep(0.0003)
    finally:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    # The next program starts on the same clear screen.
    deadline = time.monotonic() + 5
    while screen.sample() != clear and time.monotonic() < deadline:
        time.sleep(0.01)
    return painted


def find_program(name):
    """The program's path on the PATH or in the folders Debian installs games to, which the PATH may lack."""
    search = os.pathsep.join([os.environ.get("PATH", os.defpath)] + GAME_FOLDERS)
    return shutil.which(name, path=search)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--runs", type=int, default=10, help="starts of each program")
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds to wait for a first paint")
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    present = [(name, find_program(name)) for name in PEERS if find_program(name)]
    absent = [name for name in PEERS if not find_program(name)]
    print("peers installed: " + (", ".join(name for name, _ in present) or "none"))
    print("peers absent: " + (", ".join(absent) or "none") + " (this script installs nothing)")
    game = os.path.join(build, "game", "kletomir")
    programs = [("kletomir", [game], os.path.dirname(game)),
                ("bare_window", [os.path.join(build, "bench", "bare_window")], None)]
    programs += [(name, [path], None) for name, path in present]

    with tempfile.TemporaryDirectory(prefix="kletomir-peers-") as work:
        rc = os.path.join(work, "rc.xml")
        with open(rc, "w") as f:
            f.write(OPENBOX_RC)
        try:
            with desktop.Desktop(wm=None, server_args=["-fbdir", work, "-wr"]) as d:
                d.start(["openbox", "--sm-disable", "--config-file", rc])
                desktop.wait_until(lambda: "window id" in d._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                                 check_rc=False),
                                   timeout=15, what="openbox to take the screen")
                screen = Screen(os.path.join(work, "Xvfb_screen0"))
                times = {name: [] for name, _, _ in programs}
                for name, argv, cwd in programs:  # once each to warm the caches
                    first_paint(d, screen, argv, cwd, args.timeout)
                for _ in range(args.runs):
                    for name, argv, cwd in programs:
                        ms = first_paint(d, screen, argv, cwd, args.timeout)
                        if ms is not None:
                            times[name].append(ms)
        except desktop.Skip as skip:
            print(f"skipped: {skip}")
            return 0

    print(f"\nfirst change on screen after exec, Xvfb + openbox, {args.runs} alternating runs")
    medians = {name: statistics.median(values) for name, values in times.items() if values}
    ours = medians.get("kletomir")
    for name, _, _ in programs:
        values = times[name]
        if not values:
            print(f"  {name:<14} showed nothing within {args.timeout:.0f} s")
            continue
        ratio = f"{medians[name] / ours:6.2f} x ours" if ours else ""
        print(f"  {name:<14} {medians[name]:8.1f} ms  [{min(values):.1f} .. {max(values):.1f}]  {ratio}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
