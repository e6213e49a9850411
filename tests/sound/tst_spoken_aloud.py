#!/usr/bin/env python3
"""The game speaks through the real speech engine into a null PulseAudio sink.

With a sound server: the first hint of «Поставь координаты» and the verdict of a
check are heard, each within 1 s of its balloon opening. Without one: the same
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
               KLETOMIR_ERRORBOX_LOG=log.name, **extra)
    start = time.monotonic_ns()
    proc = subprocess.run([os.path.join(folder, "kletomir_probe")], cwd=folder, env=env, capture_output=True,
                          text=True, timeout=120)
    took = (time.monotonic_ns() - start) / 1e9
    boxes = open(log.name, encoding="utf-8").read()
    os.unlink(log.name)
    events = []
    for line in proc.stderr.splitlines():
        words = line.split(" ", 2)
        if words[0] in ("balloon", "speech-ready", "speech-unavailable") and len(words) >= 2:
            events.append((words[0], int(words[1]), words[2].strip() if len(words) > 2 else ""))
    return proc, events, boxes, took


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
                spoken_run = took
                pulse.stop_speech_servers(server.runtime_dir)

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
