#!/usr/bin/env python3
"""What a child hears, recorded from a null PulseAudio sink (tests/sound/pulse.py).

Three runs of the game's test build (kletomir_probe, offscreen):

  phrases  every phrase of the texts' catalogue said alone: its seconds of
           sound and its words a minute (words of the spoken form).
  press    «Проверка» pressed 0.5, 1.5 and 3 s into the first hint: how long the
           hint goes on after the press, and how long the verdict then sounds.
  early    «Поставь координаты» opened 0.3 s after start, before the engine is
           ready: whether its hint is heard while its balloon stands (10 s).

The hint's end after a press is the start of the first quiet stretch of at
least GAP_MS after it; the verdict is the sound from the next loud chunk on.
"""
import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "sound"))
import pulse  # noqa: E402

GAP_MS = 50


def run(game_dir, script, extra=None, timeout=120):
    import subprocess
    with pulse.SoundServer() as server:
        try:
            with pulse.Recorder(server) as rec:
                env = dict(server.env, QT_QPA_PLATFORM="offscreen", KLETOMIR_SPEECH_LOG="1",
                           KLETOMIR_SPEECH_SCRIPT=script, **(extra or {}))
                started = time.monotonic_ns()
                proc = subprocess.run([os.path.join(game_dir, "kletomir_probe")], cwd=game_dir, env=env,
                                      capture_output=True, text=True, timeout=timeout)
        finally:
            pulse.stop_speech_servers(server.runtime_dir)
    if proc.returncode != 0:
        raise RuntimeError(f"the probe failed ({proc.returncode}): {proc.stderr[-400:]}")
    events = []
    for line in proc.stderr.splitlines():
        words = line.split(" ", 2)
        if len(words) >= 2 and words[1].isdigit():
            events.append((words[0], int(words[1]), words[2].strip() if len(words) > 2 else ""))
            if words[0] == "speech-unavailable":
                raise pulse.Skip("the speech engine cannot speak Russian here: " + events[-1][2])
    return started, events, rec


def loud_stretches(rec, start_ns, end_ns, gap_ms=GAP_MS):
    """[(first ns, last ns)] of sound between two times, split at quiet of gap_ms or more."""
    out = []
    for at, peak in rec.chunks:
        if at < start_ns or at > end_ns or peak < pulse.THRESHOLD:
            continue
        if out and (at - out[-1][1]) / 1e6 < gap_ms:
            out[-1][1] = at
        else:
            out.append([at, at])
    return out


def spoken_words(text):
    return len([w for w in re.split(r"[\s—–-]+", text) if re.search(r"\w", w)])


def phrases(game_dir):
    started, events, rec = run(game_dir, "phrases", timeout=300)
    rows = []
    marks = [e for e in events if e[0] in ("phrase", "phrase-end")]
    for i, (kind, at, detail) in enumerate(marks):
        if kind != "phrase":
            continue
        name, spoken = detail.split("\t", 1)
        end = marks[i + 1][1] if i + 1 < len(marks) else at + 20_000_000_000
        stretches = loud_stretches(rec, at, end + 500_000_000, gap_ms=10_000)
        seconds = (stretches[0][1] - stretches[0][0]) / 1e9 + 0.01 if stretches else 0.0
        words = spoken_words(spoken)
        rows.append((name, seconds, words, words / seconds * 60 if seconds else 0.0))
    return rows


def press(game_dir, press_ms):
    started, events, rec = run(game_dir, "press", {"KLETOMIR_SPEECH_PRESS_MS": str(press_ms)})
    pressed = [e[1] for e in events if e[0] == "press"][0]
    hint = [e[1] for e in events if e[0] == "balloon" and e[2] == "hint"][0]
    after = loud_stretches(rec, pressed, pressed + 8_000_000_000)
    # The stretch under way at the press is the hint's; what follows the first quiet is the verdict.
    hint_on = 0.0
    verdict = 0.0
    if after:
        first = after[0]
        if (first[0] - pressed) / 1e6 < GAP_MS:
            hint_on = (first[1] - pressed) / 1e9
            rest = after[1:]
        else:
            rest = after
        if rest:
            verdict = (rest[-1][1] - rest[0][0]) / 1e9 + 0.01
    return (pressed - hint) / 1e6, hint_on, verdict


def early(game_dir):
    started, events, rec = run(game_dir, "early", timeout=60)
    ready = [e[1] for e in events if e[0] == "speech-ready"]
    hint = [e[1] for e in events if e[0] == "balloon" and e[2] == "hint"]
    if not hint:
        return None, None, None
    heard = rec.first_sound_after(hint[0])
    heard_in = None if heard is None or heard > hint[0] + 10_000_000_000 else (heard - hint[0]) / 1e9
    return (hint[0] - started) / 1e9, (ready[0] - started) / 1e9 if ready else None, heard_in


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game-dir", required=True, help="the folder of kletomir_probe, bg.dat and rana.aal")
    parser.add_argument("what", nargs="*", default=["phrases", "press", "early"])
    args = parser.parse_args()
    game_dir = os.path.abspath(args.game_dir)
    try:
        if "phrases" in args.what:
            print("phrase | seconds | words | words a minute")
            for name, seconds, words, wpm in phrases(game_dir):
                print(f"{name} | {seconds:.2f} | {words} | {wpm:.0f}")
        if "press" in args.what:
            print("press into the hint | hint goes on after the press | verdict heard")
            for ms in (500, 1500, 3000):
                at, hint_on, verdict = press(game_dir, ms)
                print(f"{at / 1000:.2f} s | {hint_on:.2f} s | {verdict:.2f} s")
        if "early" in args.what:
            shown, ready, heard = early(game_dir)
            print(f"early hint: shown {shown:.2f} s after start, engine ready "
                  f"{'never' if ready is None else f'{ready:.2f} s'}, "
                  f"heard {'never' if heard is None else f'{heard:.2f} s after its balloon opened'}")
    except pulse.Skip as skip:
        print(f"speech: skipped: {skip}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
