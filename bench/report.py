#!/usr/bin/env python3
"""Runs every benchmark of the game and prints each figure beside its goal.

The Google Benchmark programs in <build>/bench run with repetitions and report
medians; then the start-up script times the game against the bare Qt window, and
the idle script measures the running game's processor time. The last table
holds every figure against its goal, the start-up's at device pixel ratio 2
under the same at ratio 1.
"""
import argparse
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import idle  # noqa: E402
import speech  # noqa: E402
import startup  # noqa: E402
import xdisplay  # noqa: E402

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# (benchmark name without its suffixes, what it is, goal in ms)
GOALS = [
    ("DrawBoard/TfOne/1", "DrawBoard, coordinate entry, level 1", None),
    ("DrawBoard/TfOne/2", "DrawBoard, coordinate entry, level 2", None),
    ("DrawBoard/TfOne/3", "DrawBoard, coordinate entry, level 3", 0.3),
    ("DrawBoard/TfTwo/1", "DrawBoard, picture placement, level 1", None),
    ("DrawBoard/TfTwo/2", "DrawBoard, picture placement, level 2", None),
    ("DrawBoard/TfTwo/3", "DrawBoard, picture placement, level 3", 0.3),
    ("NewTask/TfOne/level:3", "new task, coordinate entry", 0.5),
    ("NewTask/TfTwo/level:3", "new task, picture placement", 0.5),
    ("Check/TfOne/level:3/all_right", "check, coordinate entry, all right", 0.05),
    ("Check/TfOne/level:3/all_wrong", "check, coordinate entry, all wrong", 0.05),
    ("Check/TfTwo/level:3/all_right", "check, picture placement, all right", 0.05),
    ("Check/TfTwo/level:3/all_wrong", "check, picture placement, all wrong", 0.05),
    ("OpenExercise/TfOne/level:3/first", "open coordinate entry, first time", 15.0),
    ("OpenExercise/TfTwo/level:3/first", "open picture placement, first time, after the other", 15.0),
    ("OpenExercise/TfOne/level:3", "open coordinate entry, again", 15.0),
    ("OpenExercise/TfTwo/level:3", "open picture placement, again", 15.0),
    ("ReadFile/rana.aal", "read rana.aal", None),
    ("ReadFile/rana.aal/Assistant::setActorLibrary", "load the frog (Assistant)", None),
    ("ReadFile/rana.aal/decode_one_frame", "decode one frog frame", None),
    ("ReadFile/bg.dat", "read bg.dat", None),
    ("ReadFile/ImageList::fromResources", "load the nine pictures", None),
]


# Programs whose figures depend on the screen's device pixel ratio: run at each.
AT_EVERY_RATIO = {"bench_paint"}
RATIOS = [1, 1.25, 1.5, 1.75, 2, 2.5, 3]


def base_name(name):
    for suffix in ("_median", "/manual_time", "/iterations:1", "/repeats:1"):
        name = name.replace(suffix, "")
    return name


def first_openings(program, env, processes):
    """The first opening happens once per process: medians over fresh processes."""
    values = {}
    for _ in range(processes):
        result = subprocess.run([program, "--benchmark_filter=/first", "--benchmark_format=json"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
        if result.returncode != 0:
            continue
        for b in json.loads(result.stdout).get("benchmarks", []):
            if not b.get("error_occurred"):
                values.setdefault(base_name(b.get("run_name", b["name"])), []).append(
                    b["real_time"] * UNIT_MS[b.get("time_unit", "ns")])
    return values


def run_benchmarks(build, repetitions):
    medians = {}
    runtime = tempfile.mkdtemp(prefix="kletomir-bench-")
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    runs = []
    for program in sorted(glob.glob(os.path.join(build, "bench", "bench_*"))):
        if not os.path.isfile(program) or not os.access(program, os.X_OK):
            continue
        if os.path.basename(program) in AT_EVERY_RATIO:
            for ratio in RATIOS:
                config = os.path.join(runtime, f"screen-{ratio}.json")
                with open(config, "w") as f:
                    json.dump({"windowFrameMargins": False, "screens": [
                        {"name": "S1", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96,
                         "logicalBaseDpi": 96, "dpr": ratio}]}, f)
                runs.append((program, f" at ratio {ratio}", dict(env, QT_QPA_PLATFORM=f"offscreen:configfile={config}")))
        else:
            runs.append((program, "", env))
    for program, where, run_env in runs:
        print(f"\n== {os.path.basename(program)}{where}: median of {repetitions} repetitions [spread]", flush=True)
        result = subprocess.run([program, f"--benchmark_repetitions={repetitions}",
                                 "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                                stdout=subprocess.PIPE, text=True, env=run_env)
        if result.returncode != 0:
            print(f"{program} failed ({result.returncode})", file=sys.stderr)
            continue
        data = json.loads(result.stdout)
        order, spread, firsts = [], {}, {}
        for b in data.get("benchmarks", []):
            name = base_name(b.get("run_name", b["name"]))
            if name not in order:
                order.append(name)
            if b.get("error_occurred"):
                spread[name] = b.get("error_message", "failed")
                continue
            aggregate = b.get("aggregate_name")
            if name.endswith("/first"):
                firsts.setdefault(name, []).append(b["real_time"] * UNIT_MS[b.get("time_unit", "ns")])
                continue
            if aggregate == "cv":
                spread[name] = f"cv {b['real_time'] * 100:.1f} %"
            # A benchmark run once has no aggregates; every other one reports its median.
            if aggregate == "median" or (aggregate is None and name not in medians):
                medians[name] = b["real_time"] * UNIT_MS[b.get("time_unit", "ns")]
                if "fps" in b:
                    medians[name + ":fps"] = b["fps"]
                if "heap_growth_KiB" in b:
                    medians[name + ":heap"] = b["heap_growth_KiB"]
        if firsts:
            for name, values in first_openings(program, env, repetitions - 1).items():
                firsts.setdefault(name, []).extend(values)
            for name, values in firsts.items():
                medians[name] = statistics.median(values)
                spread[name] = f"{len(values)} processes, {min(values):.1f} .. {max(values):.1f} ms"
        for name in order:
            value = f"{medians[name]:9.3f} ms" if name in medians else "        -   "
            fps = f", {medians[name + ':fps']:.3f} frames/s" if name + ":fps" in medians else ""
            if name + ":heap" in medians:
                fps += f", heap grew {medians[name + ':heap']:.0f} KiB"
            print(f"  {name:<48} {value}  {spread.get(name, 'run once')}{fps}")
    shutil.rmtree(runtime, ignore_errors=True)
    return medians


def verdict(value, goal, below=True):
    if goal is None or value is None:
        return ""
    return "met" if (value < goal if below else value <= goal) else "MISSED"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--runs", type=int, default=30, help="start-up runs of each program")
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    xdisplay.add_argument(parser)
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    medians = run_benchmarks(build, args.repetitions)
    starts = startup.measure_all(os.path.join(build, "game", "kletomir_probe"), os.path.join(build, "bench", "bare_window"),
                                 os.path.join(build, "bench", "bare_text"), args.runs, args.display)
    idles = idle.measure(os.path.join(build, "game", "kletomir"), args.idle_seconds, display=args.display)
    try:
        speech_ready, speech_delays = speech.measure(os.path.join(build, "game"), 10)
        speech_skip = None
    except speech.pulse.Skip as skip:
        speech_skip = str(skip)

    rows = []
    for name, what, goal in GOALS:
        value = medians.get(name)
        shown = f"{value:.3f} ms" if value is not None else "not measured"
        rows.append((what, shown, f"< {goal:g} ms" if goal else "", verdict(value, goal)))
    fps = medians.get("Animation/3s_at_15fps:fps")
    rows.append(("frog animation of 3 s at 15 frames/s", f"{fps:.3f} frames/s" if fps is not None else "not measured",
                 "15.0 +- 0.1", "" if fps is None else ("met" if abs(fps - 15.0) <= 0.1 else "MISSED")))
    # Start-up goals, the same at both ratios: the first paint offscreen within
    # 1.3 x the bare window with text, on X11 with a window manager within 1.15 x
    # it (a window with a word on it is the floor: one label alone costs about
    # 1.4 x the bare window there); peak memory within 1.4 x the bare window on
    # an ordinary screen and 1.5 x on a dense one.
    time_goals = {"offscreen": 1.3, "X11": 1.15}
    memory_goals = {1: 1.4, 2: 1.5}
    # Each figure at ratio 2 right under the same at ratio 1.
    for platform in ("offscreen", "X11"):
        measured = [(ratio, starts[(p, ratio)]) for (p, ratio) in sorted(starts) if p == platform]
        for ratio, figures in measured:
            game, bare = figures["game"], figures["bare"]
            rows.append((f"start-up to first paint, {platform}, ratio {ratio}",
                         f"{game[0]:.1f} ms vs bare window {bare[0]:.1f} ms = {game[0] / bare[0]:.2f} x", "", ""))
        text_goal = time_goals[platform]
        for ratio, figures in measured:
            if "bare_text" in figures:
                game, text = figures["game"], figures["bare_text"]
                factor = game[0] / text[0]
                rows.append((f"  against the bare window with text, ratio {ratio}", f"vs {text[0]:.1f} ms = {factor:.2f} x",
                             f"<= {text_goal} x", verdict(factor, text_goal, below=False)))
        for ratio, figures in measured:
            game, bare = figures["game"], figures["bare"]
            memory_goal = memory_goals.get(ratio)
            memory = game[1] / bare[1]
            rows.append((f"peak memory, {platform}, ratio {ratio}",
                         f"{game[1]:.1f} MiB vs {bare[1]:.1f} MiB = {memory:.2f} x",
                         f"<= {memory_goal} x" if memory_goal else "", verdict(memory, memory_goal, below=False)))
    labels = {"menu": "idle, menu shown, frog idling", "exercise": "idle, exercise window open"}
    for key, (percent, wakeups, _, quietest) in idles.items():
        rows.append((labels[key], f"{percent:.2f} % of a core, {wakeups:.1f} wake-ups/s, quiet {quietest:.1f} s at most",
                     "< 1 %", verdict(percent, 1.0)))
        if key == "menu":
            rows.append(("  wake-ups, menu shown", f"{wakeups:.1f} wake-ups/s", "<= 15 /s", verdict(wakeups, 15.0, False)))

    if speech_skip:
        rows.append(("balloon to first sound (null sink)", f"skipped: {speech_skip}", "<= 300 ms", ""))
    else:
        heard = [d for d in speech_delays if d is not None]
        first = statistics.median(heard) if heard else None
        shown = (f"{first:.0f} ms, median of {len(heard)} of {len(speech_delays)}; engine ready after {speech_ready:.0f} ms"
                 if first is not None else "nothing heard")
        rows.append(("balloon to first sound (null sink)", shown, "<= 300 ms",
                     verdict(first, 300) if len(heard) == len(speech_delays) else "MISSED"))

    # Other learning games beside ours, when installed (the script installs nothing).
    subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "peers.py"),
                    "--build", build, "--runs", "10"])

    widths = [max(len(r[i]) for r in rows) for i in range(4)]
    print("\nSummary (medians)")
    print(f"  {'figure':<{widths[0]}}  {'measured':<{widths[1]}}  {'goal':<{widths[2]}}  verdict")
    for r in rows:
        print(f"  {r[0]:<{widths[0]}}  {r[1]:<{widths[1]}}  {r[2]:<{widths[2]}}  {r[3]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
