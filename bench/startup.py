#!/usr/bin/env python3
"""Times the game's start-up against a bare Qt Widgets program.

The game is timed as kletomir_probe, the game's start-up with the test hooks
(the installed game has none). Each program is started many times, alternating,
with KLETOMIR_FIRST_PAINT set:
it prints the monotonic clock at its window's first paint and quits. The time
from just before exec to that paint, and the peak resident memory of the
process, are reported as median and spread, for the offscreen platform and X11,
each at device pixel ratio 1 and 2 (QT_SCALE_FACTOR=2, on an X screen of
2048 x 1536 instead of 1024 x 768).

X11 runs on a display that keeps a client all the time (openbox on an Xvfb that
never resets, or the display given with --display): on a server without one,
each program's exit resets the server and the next start waits for it.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdisplay  # noqa: E402


def run_once(argv, cwd, env):
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = proc.stderr.read().decode(errors="replace")
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    painted = [line for line in err.splitlines() if line.startswith("first-paint ")]
    if proc.returncode != 0 or not painted:
        raise RuntimeError(f"{argv[0]} failed ({proc.returncode}): {err.strip()[:400]}")
    ms = (int(painted[0].split()[1]) - start) / 1e6
    return ms, usage.ru_maxrss / 1024.0  # ru_maxrss is in KiB


def summary(values):
    q = statistics.quantiles(values, n=4) if len(values) >= 4 else [min(values), 0, max(values)]
    return statistics.median(values), q[0], q[2]


def measure(label, programs, game_dir, env, runs):
    """programs: (name, path) pairs, the game first and the bare window second."""
    results = {name: ([], []) for name, _ in programs}
    for _ in range(2):  # warm the caches of every program before measuring
        for _, exe in programs:
            run_once([exe], game_dir, env)
    for round_ in range(runs):
        # Each round starts with the next program, so that none always runs
        # right after the same other one (whose exit it may pay for).
        shift = round_ % len(programs)
        for name, exe in programs[shift:] + programs[:shift]:
            ms, mib = run_once([exe], game_dir, env)
            results[name][0].append(ms)
            results[name][1].append(mib)
    print(f"\n{label}: {runs} runs each, alternating")
    print(f"  {'program':<10} {'first paint ms (median [q1, q3])':<34} {'peak MiB (median [q1, q3])':<30}")
    medians = {}
    for name, _ in programs:
        t = summary(results[name][0])
        m = summary(results[name][1])
        medians[name] = (t[0], m[0])
        print(f"  {name:<10} {t[0]:7.1f} [{t[1]:6.1f}, {t[2]:6.1f}]{'':<12} {m[0]:6.1f} [{m[1]:5.1f}, {m[2]:5.1f}]")
    game = medians["game"]
    for name, _ in programs[1:]:
        print(f"  game/{name:<9} time {game[0] / medians[name][0]:.2f} x,"
              f" memory {game[1] / medians[name][1]:.2f} x")
    return medians


# The device pixel ratios measured: an ordinary screen, and a dense one of twice
# the pixels each way (QT_SCALE_FACTOR=2, on an X screen of twice the size).
RATIOS = (1, 2)
SCREEN = (1024, 768)


def measure_all(game, bare, bare_text=None, runs=30, display=None, ratios=RATIOS):
    """Returns {(platform, ratio): {program: (median ms, median MiB)}}."""
    programs = [("game", os.path.abspath(game)), ("bare", os.path.abspath(bare))]
    if bare_text:
        programs.append(("bare_text", os.path.abspath(bare_text)))
    game_dir = os.path.dirname(programs[0][1])
    results = {}

    runtime = tempfile.mkdtemp(prefix="kletomir-bench-")
    os.chmod(runtime, 0o700)
    base = dict(os.environ, KLETOMIR_FIRST_PAINT="1", XDG_RUNTIME_DIR=runtime)
    for name in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"):
        base.pop(name, None)

    def scaled(env, ratio):
        return env if ratio == 1 else dict(env, QT_SCALE_FACTOR=str(ratio))

    for ratio in ratios:
        offscreen = scaled(dict(base, QT_QPA_PLATFORM="offscreen"), ratio)
        results[("offscreen", ratio)] = measure(f"offscreen, ratio {ratio}", programs, game_dir, offscreen, runs)

    for ratio in ratios:
        size = (SCREEN[0] * ratio, SCREEN[1] * ratio)
        with xdisplay.x_display(display, size=size) as (env, what):
            if env is not None:
                env = scaled(dict(env, KLETOMIR_FIRST_PAINT="1", XDG_RUNTIME_DIR=runtime), ratio)
                results[("X11", ratio)] = measure(f"X11, ratio {ratio}, {what}", programs, game_dir, env, runs)
    shutil.rmtree(runtime, ignore_errors=True)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--bare-text", help="the bare window with one label: the floor once fonts are needed")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--ratio", type=int, action="append", choices=RATIOS,
                        help="only this device pixel ratio (may be given twice); both by default")
    xdisplay.add_argument(parser)
    args = parser.parse_args()
    measure_all(args.game, args.bare, args.bare_text, args.runs, args.display, tuple(args.ratio or RATIOS))


if __name__ == "__main__":
    main()
