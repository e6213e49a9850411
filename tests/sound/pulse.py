"""A PulseAudio sound server with a null sink, and a recorder of what it plays.

Standard library only. Used by the sound tests and the speech benchmark.

    with SoundServer() as server:          # its own runtime folder, stopped by PID
        with Recorder(server) as rec:      # parec on the sink's monitor
            ... run the game with server.env ...
        rec.first_sound_after(t_ns)        # monotonic ns of the first loud chunk

A server that cannot start raises Skip. CI starts one for the whole run and
names its socket in KLETOMIR_PULSE_SERVER; then that one is used.
"""
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time

RATE = 16000
CHUNK = 160  # 10 ms of mono 16-bit samples
THRESHOLD = 500  # peak level counted as sound (full scale 32767)
SINK = "kletomir_null"


class Skip(Exception):
    pass


def _need(program):
    path = shutil.which(program)
    if not path:
        raise Skip(f"{program} is not installed")
    return path


class SoundServer:
    def __init__(self):
        self.runtime_dir = None
        self.proc = None
        self.env = None
        self.server = None
        self._own = False

    def __enter__(self):
        shared = os.environ.get("KLETOMIR_PULSE_SERVER")
        _need("pactl")
        if shared:
            self.server = shared
            self.runtime_dir = tempfile.mkdtemp(prefix="kletomir-sound-")
            os.chmod(self.runtime_dir, 0o700)
        else:
            self._start()
        # A runtime folder of its own for each user of the server: speech-dispatcher
        # starts once per folder and keeps the sound server it found first.
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir, PULSE_SERVER=self.server)
        self.env.pop("KLETOMIR_PULSE_SERVER", None)
        out = subprocess.run(["pactl", "info"], env=self.env, capture_output=True, text=True, timeout=10)
        if out.returncode != 0:
            self.close()
            raise Skip(f"the sound server does not answer: {out.stderr.strip()[:200]}")
        return self

    def _start(self):
        pulseaudio = _need("pulseaudio")
        self.runtime_dir = tempfile.mkdtemp(prefix="kletomir-pulse-")
        os.chmod(self.runtime_dir, 0o700)
        socket = os.path.join(self.runtime_dir, "pulse", "native")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir, HOME=self.runtime_dir)
        # No configuration of the machine's: a null sink, the local socket, nothing else.
        # As root it warns that it is not meant for root, and runs all the same.
        argv = [pulseaudio, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                "--disable-shm=yes", "-L", f"module-null-sink sink_name={SINK} rate={RATE}",
                "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1"]
        self._log = open(os.path.join(self.runtime_dir, "pulseaudio.log"), "w")
        self.proc = subprocess.Popen(argv, env=env, stdout=self._log, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self._own = True
        self.server = f"unix:{socket}"
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                log = open(self._log.name).read()[-400:]
                self.close()
                raise Skip(f"pulseaudio could not start: {log.strip()}")
            if os.path.exists(socket):
                return
            time.sleep(0.05)
        self.close()
        raise Skip("pulseaudio did not open its socket within 10 s")

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self.proc is not None:
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)
                self.proc.wait(timeout=5)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                try:
                    os.killpg(self.proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self.proc.wait()
            self.proc = None
            self._log.close()
        if self.runtime_dir:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
            self.runtime_dir = None


class Recorder:
    """Records the null sink's monitor; each 10 ms chunk gets the time it arrived."""

    def __init__(self, server, sink=SINK):
        self.server = server
        self.sink = sink
        self.chunks = []  # (arrival ns, peak level)
        self.samples = bytearray()

    def __enter__(self):
        argv = [_need("parec"), "-d", f"{self.sink}.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
                "--channels=1", "--latency-msec=10"]
        self.proc = subprocess.Popen(argv, env=self.server.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()
        # Recording has begun once the first chunk of silence arrives.
        deadline = time.monotonic() + 5
        while not self.chunks and time.monotonic() < deadline:
            time.sleep(0.01)
        if not self.chunks:
            self.close()
            raise Skip("nothing arrives from the sink's monitor")
        return self

    def _read(self):
        size = CHUNK * 2
        while True:
            data = self.proc.stdout.read(size)
            if not data:
                return
            now = time.monotonic_ns()
            n = len(data) // 2
            values = struct.unpack(f"<{n}h", data[: n * 2])
            self.samples += data
            self.chunks.append((now, max(abs(v) for v in values) if values else 0))

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            self.proc.wait()
        self._thread.join(timeout=5)

    def first_sound_after(self, t_ns):
        """The arrival time of the first loud chunk after t_ns, or None."""
        for at, peak in self.chunks:
            if at >= t_ns and peak >= THRESHOLD:
                return at
        return None

    def sound_between(self, start_ns, end_ns):
        """(duration in s, peak level, RMS level) of the loud stretch between two times."""
        loud = [(at, peak) for at, peak in self.chunks if start_ns <= at <= end_ns and peak >= THRESHOLD]
        if not loud:
            return 0.0, 0, 0.0
        first, last = loud[0][0], loud[-1][0]
        return (last - first) / 1e9 + CHUNK / RATE, max(p for _, p in loud), self._rms(first, last)

    def _rms(self, first_ns, last_ns):
        # Samples are in arrival order; the chunk list maps times to sample offsets.
        total, count, offset = 0, 0, 0
        for at, _ in self.chunks:
            size = CHUNK * 2
            if first_ns <= at <= last_ns:
                block = self.samples[offset: offset + size]
                n = len(block) // 2
                for v in struct.unpack(f"<{n}h", block[: n * 2]):
                    total += v * v
                    count += 1
            offset += size
        return (total / count) ** 0.5 if count else 0.0


def stop_speech_servers(runtime_dir):
    """Stops the speech-dispatcher (and its output modules) that a run of the game
    started for `runtime_dir`: it is found by that folder in its environment and
    stopped by PID. Without a sound server it hangs and ignores SIGTERM."""
    wanted = f"XDG_RUNTIME_DIR={runtime_dir}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm", "rb") as f:
                name = f.read().strip()
            if not (name.startswith(b"speech-dispatc") or name.startswith(b"sd_")):
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            os.kill(int(entry), signal.SIGKILL)
        except (OSError, ProcessLookupError):
            continue
