#!/usr/bin/env python3
"""Measures what the running game costs while nobody touches it.

The game is started on X11 (openbox on an Xvfb, or the display given); once its menu is on screen and the frog idles,
the processor time of the whole process (all threads, from /proc/<pid>/stat) and
its context switches (every thread's wake-ups) are read over a window of
seconds. Then "Поставь координаты" is clicked with xdotool and the same is
measured with the exercise window open. A program that polls shows up as wake-ups
many times a second.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdisplay  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
MENU_TITLE = "Клетомир - Главное меню"
EXERCISE_TITLE = "Поставь координаты"
# The centre of btnOne in the menu's client area.
BUTTON_ONE = (96 + 209 // 2, 72 + 33 // 2)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line; cutime/cstime do not apply.
    return (int(fields[11]) + int(fields[12])) / TICKS


def context_switches(pid):
    """Context switches of every live thread, by thread id: (name, count)."""
    threads = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            count = 0
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith("Name:"):
                        name = line.split(None, 1)[1].strip()
                    elif line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        count += int(line.split()[1])
            threads[task] = (name, count)
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return threads


def wait_for_window(env, title, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.1)
    return None


def total(switches):
    return sum(count for _, count in switches.values())


def sample(pid, seconds, step=0.02):
    """Processor share, wake-ups/s, wake-ups/s by thread, and the longest time in which no thread woke."""
    cpu0, sw0, t0 = cpu_seconds(pid), context_switches(pid), time.monotonic()
    last, quiet_since, quietest = total(sw0), t0, 0.0
    while time.monotonic() - t0 < seconds:
        time.sleep(step)
        now, count = time.monotonic(), total(context_switches(pid))
        if count != last:
            quietest = max(quietest, now - step - quiet_since)
            quiet_since, last = now, count
    quietest = max(quietest, time.monotonic() - quiet_since)
    cpu1, sw1, t1 = cpu_seconds(pid), context_switches(pid), time.monotonic()
    wall = t1 - t0
    per_thread = {}
    for task, (name, count) in sw1.items():
        woke = count - sw0.get(task, (name, 0))[1]
        per_thread[name] = per_thread.get(name, 0) + woke / wall
    return 100.0 * (cpu1 - cpu0) / wall, sum(per_thread.values()), per_thread, quietest


def report(label, figures):
    percent, wakeups, per_thread, quietest = figures
    verdict = "met" if percent < 1.0 else "MISSED"
    busiest = ", ".join(f"{name} {rate:.1f}" for name, rate in sorted(per_thread.items(), key=lambda x: -x[1]) if rate)
    print(f"  {label:<34} {percent:6.2f} % of one core (goal < 1 %: {verdict}), {wakeups:6.1f} wake-ups/s"
          f" ({busiest or 'none'}); longest stretch without any wake-up {quietest:.2f} s")


def measure(game, seconds=10.0, settle=2.0, display=None):
    """Returns {label: (percent of one core, wake-ups/s, per thread)}, empty when it cannot run."""
    game = os.path.abspath(game)
    results = {}
    for tool in ("xdotool",):
        if not shutil.which(tool):
            print(f"idle: {tool} not found, skipped", file=sys.stderr)
            return results

    runtime = tempfile.mkdtemp(prefix="kletomir-idle-")
    os.chmod(runtime, 0o700)
    with xdisplay.x_display(display) as (xenv, what):
        if xenv is None:
            return results
        env = dict(xenv, XDG_RUNTIME_DIR=runtime)
        env.pop("KLETOMIR_FIRST_PAINT", None)
        proc = None
        try:
            proc = subprocess.Popen([game], cwd=os.path.dirname(game), env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            print(f"\nIdle on X11 ({what}), {seconds:.0f} s each")
            menu = wait_for_window(env, MENU_TITLE)
            if not menu:
                print("  the main menu did not appear", file=sys.stderr)
                return results
            time.sleep(settle)
            results["menu"] = sample(proc.pid, seconds)
            report("menu shown, frog idling", results["menu"])

            subprocess.run(["xdotool", "mousemove", "--window", menu, str(BUTTON_ONE[0]), str(BUTTON_ONE[1]),
                            "click", "1"], env=env, check=True)
            if not wait_for_window(env, EXERCISE_TITLE):
                print("  the exercise window did not open", file=sys.stderr)
                return results
            time.sleep(settle)
            results["exercise"] = sample(proc.pid, seconds)
            report("exercise window open, frog idling", results["exercise"])
        finally:
            if proc:
                proc.terminate()
                proc.wait()
            shutil.rmtree(runtime, ignore_errors=True)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=2.0, help="wait after a window appears")
    xdisplay.add_argument(parser)
    args = parser.parse_args()
    return 0 if len(measure(args.game, args.seconds, args.settle, args.display)) == 2 else 1


if __name__ == "__main__":
    sys.exit(main())
