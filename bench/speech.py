#!/usr/bin/env python3
"""Time from a balloon opening to its first sound, recorded from a null PulseAudio sink.

The game's test build (kletomir_probe) runs under the offscreen platform with a
PulseAudio server of its own (tests/sound/pulse.py). Once its speech engine is
ready it opens «Поставь координаты», whose hint balloon speaks, and asks for the
hint again and again, each time after the last one was closed and fell silent.
The arrival of every 10 ms chunk of the sink's monitor is timed on the same
monotonic clock as the probe's "balloon <ns>" lines; the first chunk louder than
the threshold after a balloon is its first sound. Reported: the median and the
spread over the balloons, and how long the engine took to become ready.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "sound"))
import pulse  # noqa: E402


def measure(game_dir, balloons):
    with pulse.SoundServer() as server:
        try:
            with pulse.Recorder(server) as rec:
                env = dict(server.env, QT_QPA_PLATFORM="offscreen", KLETOMIR_SPEECH_LOG="1",
                           KLETOMIR_SPEECH_SCRIPT="hint", KLETOMIR_SPEECH_REPEAT=str(balloons - 1))
                started = time.monotonic_ns()
                proc = subprocess.run([os.path.join(game_dir, "kletomir_probe")], cwd=game_dir, env=env,
                                      capture_output=True, text=True, timeout=30 + 6 * balloons)
        finally:
            pulse.stop_speech_servers(server.runtime_dir)
    if proc.returncode != 0:
        raise RuntimeError(f"the probe failed ({proc.returncode}): {proc.stderr[-400:]}")
    ready = None
    delays = []
    for line in proc.stderr.splitlines():
        words = line.split()
        if words[:1] == ["speech-unavailable"]:
            raise pulse.Skip("the speech engine cannot speak Russian here: " + " ".join(words[2:]))
        if words[:1] == ["speech-ready"]:
            ready = (int(words[1]) - started) / 1e6
        if words[:1] == ["balloon"]:
            at = int(words[1])
            heard = rec.first_sound_after(at)
            delays.append(None if heard is None else (heard - at) / 1e6)
    return ready, delays


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game-dir", required=True, help="the folder of kletomir_probe, bg.dat and rana.aal")
    parser.add_argument("--balloons", type=int, default=10)
    args = parser.parse_args()
    try:
        ready, delays = measure(os.path.abspath(args.game_dir), args.balloons)
    except pulse.Skip as skip:
        print(f"speech: skipped: {skip}")
        return 0
    heard = [d for d in delays if d is not None]
    print(f"\nspeech: {len(delays)} hint balloons, {len(heard)} heard; engine ready {ready:.0f} ms after exec")
    if heard:
        q = statistics.quantiles(heard, n=4) if len(heard) >= 4 else [min(heard), 0, max(heard)]
        print(f"  balloon to first sound: median {statistics.median(heard):.0f} ms [q1 {q[0]:.0f}, q3 {q[2]:.0f}],"
              f" max {max(heard):.0f} ms (goal <= 300)")
        print("  each: " + ", ".join("-" if d is None else f"{d:.0f}" for d in delays))
    return 0 if len(heard) == len(delays) else 1


if __name__ == "__main__":
    sys.exit(main())
