#!/usr/bin/env python3
"""The game speaks through the real speech engine into a null PulseAudio sink.

With a sound server: the first hint of «Поставь координаты» and the verdict of a
check are heard, each within 1 s of its balloon opening. «Проверка» pressed
1.5 s into the hint stops the hint within 0.3 s, and the verdict is then heard
whole (as long as when said alone, less 0.15 s, and at least a second when it is
longer than that alone). The exercise opened 0.3 s after the start, before the
engine is ready, has its hint heard while the balloon stands. Without one: the same
run shows the same balloons, ends as usual with no error box, and nothing is
heard. Where PulseAudio cannot start, or the speech stack is missing, the test
says so and exits 77 (skipped).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pulse  # noqa: E402

LIMIT_MS = 1000


def game_dir():
    return os.environ.get("KLETOMIR_GAME_DIR") or os.path.join(os.getcwd(), "game")


def run_probe(env_base, extra):
    folder = game_dir()
    log = tempfile.NamedTemporaryFile(prefix="kletomir-errorbox-", delete=False)
    log.close()
    env = dict(env_base, QT_QPA_PLATFORM="offscreen", KLETOMIR_SPEECH_LOG="1", KLETOMIR_SPEECH_SCRIPT="verdict",
               KLETOMIR_ERRORBOX_LOG=log.name)
    env.update(extra)
    start = time.monotonic_ns()
    proc = subprocess.run([os.path.join(folder, "kletomir_probe")], cwd=folder, env=env, capture_output=True,
                          text=True, timeout=120)
    took = (time.monotonic_ns() - start) / 1e9
    boxes = open(log.name, encoding="utf-8").read()
    os.unlink(log.name)
    events = []
    for line in proc.stderr.splitlines():
        words = line.split(" ", 2)
        if words[0] in ("balloon", "speech-ready", "speech-unavailable", "press") and len(words) >= 2:
            events.append((words[0], int(words[1]), words[2].strip() if len(words) > 2 else ""))
    return proc, events, boxes, took


def stretches(rec, start_ns, end_ns, gap_ms):
    """[(first, last)] arrival times of the loud chunks between two times, split at quiet of gap_ms or more."""
    out = []
    for at, peak in rec.chunks:
        if start_ns <= at <= end_ns and peak >= pulse.THRESHOLD:
            if out and (at - out[-1][1]) / 1e6 < gap_ms:
                out[-1][1] = at
            else:
                out.append([at, at])
    return out


def replaced_during_hint(server, alone):
    """«Проверка» 1.5 s into the hint: how long the hint went on, how long the verdict sounded."""
    with pulse.Recorder(server) as rec:
        try:
            proc, events, boxes, took = run_probe(server.env, {"KLETOMIR_SPEECH_SCRIPT": "press",
                                                               "KLETOMIR_SPEECH_PRESS_MS": "1500"})
        finally:
            pulse.stop_speech_servers(server.runtime_dir)
    check(proc.returncode == 0, f"the pressing run ended with {proc.returncode}: {proc.stderr[-600:]}")
    presses = [e[1] for e in events if e[0] == "press"]
    check(presses, f"no press in the pressing run: {events}")
    pressed = presses[0]
    # The hint under way at the press ends at the first quiet after it; the verdict follows it.
    after = stretches(rec, pressed - 50_000_000, pressed + 8_000_000_000, 50)
    check(after, "nothing heard after the press")
    hint_on = max(0.0, (after[0][1] - pressed) / 1e9) if after[0][0] <= pressed + 50_000_000 else 0.0
    rest = after[1:] if after[0][0] <= pressed + 50_000_000 else after
    check(rest, "no verdict heard after the hint stopped")
    verdict = (rest[-1][1] - rest[0][0]) / 1e9 + 0.01
    print(f"pressed 1.5 s into the hint: the hint went on {hint_on:.2f} s, the verdict sounded {verdict:.2f} s"
          f" (alone {alone:.2f} s)")
    check(hint_on <= 0.3, f"the hint went on {hint_on:.2f} s after the press")
    check(verdict >= alone - 0.15, f"the verdict was cut short: {verdict:.2f} s of {alone:.2f} s")
    if alone > 1.1:
        check(verdict >= 1.0, f"the verdict was heard {verdict:.2f} s only")


def hint_before_ready(server):
    """The exercise opened 0.3 s after the start: its hint heard while its balloon stands."""
    with pulse.Recorder(server) as rec:
        try:
            proc, events, boxes, took = run_probe(server.env, {"KLETOMIR_SPEECH_SCRIPT": "early"})
        finally:
            pulse.stop_speech_servers(server.runtime_dir)
    check(proc.returncode == 0, f"the early run ended with {proc.returncode}: {proc.stderr[-600:]}")
    hints = [e[1] for e in events if e[0] == "balloon" and e[2] == "hint"]
    ready = [e[1] for e in events if e[0] == "speech-ready"]
    check(hints, f"no hint in the early run: {events}")
    heard = rec.first_sound_after(hints[0])
    check(heard is not None and heard <= hints[0] + 10_000_000_000,
          "the hint shown before the engine was ready was never heard")
    before = "before" if not ready or hints[0] < ready[0] else "after"
    print(f"hint shown {before} the engine was ready: heard {(heard - hints[0]) / 1e9:.2f} s after its balloon")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main():
    if os.environ.get("KLETOMIR_SOUND_SKIP"):
        print("SKIP: " + os.environ["KLETOMIR_SOUND_SKIP"])
        return 77
    for program in ("speech-dispatcher", "pulseaudio", "parec"):
        if not any(os.access(os.path.join(d, program), os.X_OK) for d in
                   os.environ.get("PATH", "").split(os.pathsep) + ["/usr/bin"]):
            print(f"SKIP: {program} is not installed")
            return 77
    try:
        with pulse.SoundServer() as server:
            with pulse.Recorder(server) as rec:
                proc, events, boxes, took = run_probe(server.env, {})
                check(proc.returncode == 0, f"the game ended with {proc.returncode}: {proc.stderr[-600:]}")
                check(not boxes, f"an error box was shown: {boxes}")
                kinds = [e[0] for e in events]
                if "speech-unavailable" in kinds:
                    reason = [e[2] for e in events if e[0] == "speech-unavailable"][0]
                    print(f"SKIP: the speech engine cannot speak Russian here: {reason}")
                    return 77
                balloons = [e for e in events if e[0] == "balloon"]
                check([b[2] for b in balloons] == ["hint", "message"], f"balloons seen: {events}")
                for _, at, kind in balloons:
                    heard = rec.first_sound_after(at)
                    check(heard is not None, f"nothing heard after the {kind} balloon")
                    delay = (heard - at) / 1e6
                    print(f"{kind}: first sound {delay:.0f} ms after the balloon")
                    check(delay <= LIMIT_MS, f"the {kind} was heard {delay:.0f} ms after its balloon")
                verdict = balloons[1][1]
                duration, peak, rms = rec.sound_between(verdict, verdict + 3_000_000_000)
                print(f"verdict: {duration:.2f} s of sound, peak {peak}, RMS {rms:.0f} (of 32767)")
                check(duration > 0.5, "the verdict was cut short")
                # The verdict alone: its sound from the first loud chunk after its balloon to the last.
                alone = stretches(rec, verdict, verdict + 4_000_000_000, 1000)
                alone = (alone[0][1] - alone[0][0]) / 1e9 + 0.01 if alone else duration
                spoken_run = took
                pulse.stop_speech_servers(server.runtime_dir)

            replaced_during_hint(server, alone)
            hint_before_ready(server)

            # No sound server at all: the game's own runtime folder names a socket
            # that does not exist. The recorder on the real server hears nothing.
            with pulse.Recorder(server) as rec:
                quiet_dir = tempfile.mkdtemp(prefix="kletomir-nosound-")
                os.chmod(quiet_dir, 0o700)
                env = dict(server.env, XDG_RUNTIME_DIR=quiet_dir,
                           PULSE_SERVER="unix:" + os.path.join(quiet_dir, "none"))
                started = time.monotonic_ns()
                try:
                    proc, events, boxes, took = run_probe(env, {})
                finally:
                    pulse.stop_speech_servers(quiet_dir)
                check(proc.returncode == 0, f"without sound the game ended with {proc.returncode}")
                check(not boxes, f"without sound an error box was shown: {boxes}")
                balloons = [e for e in events if e[0] == "balloon"]
                check([b[2] for b in balloons] == ["hint", "message"], f"without sound, balloons seen: {events}")
                check(rec.first_sound_after(started) is None, "something was heard from the game without a server")
                check(took < spoken_run + 5, f"without sound the run took {took:.1f} s, with it {spoken_run:.1f} s")
                print(f"without a sound server: the same balloons, silent, {took:.1f} s (with sound {spoken_run:.1f} s)")
                shutil.rmtree(quiet_dir, ignore_errors=True)
    except pulse.Skip as skip:
        print(f"SKIP: {skip}")
        return 77
    except AssertionError as failure:
        print(f"FAIL: {failure}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
