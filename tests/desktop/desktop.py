"""Real X servers and window managers for the tests that need them.

A test builds a `Desktop` (an Xvfb on a free display, optionally a window manager),
starts the game on it, drives it with xdotool and reads windows back with xwininfo.
Everything the desktop starts runs in its own process group and is stopped by PID
when the desktop is left, whatever the test did. Whatever cannot start raises
`Skip`; `main()` turns that into CTest's skip code with the reason printed, so a
machine without a server never passes a test silently.
"""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import traceback

SKIP_CODE = 77


class Skip(Exception):
    """The machine cannot give this test what it needs."""


class Failure(AssertionError):
    """The game did not behave as the test expects."""


def check(condition, message):
    if not condition:
        raise Failure(message)


# A slower build of the game (the sanitizers') gives every wait more time; nothing waits
# longer when things go as they should.
TIMEOUT_SCALE = float(os.environ.get("KLETOMIR_TIMEOUT_SCALE", "1") or 1)


def wait_until(predicate, timeout=10.0, step=0.02, what="condition"):
    """Polls an outside process's state until it holds; returns its last truthy value."""
    timeout *= TIMEOUT_SCALE
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(step)


def game_dir():
    """The build's game folder (the program, bg.dat and rana.aal side by side)."""
    path = os.environ.get("KLETOMIR_GAME_DIR", "")
    if not path or not os.path.isfile(os.path.join(path, "kletomir")):
        raise Skip(f"no built game in KLETOMIR_GAME_DIR={path!r}")
    return path


def _need(program):
    path = shutil.which(program)
    if not path:
        raise Skip(f"{program} is not installed")
    return path


def _stop_group(proc, grace=3.0):
    """Stops a process and everything in its process group."""
    if proc is None or proc.poll() is not None and not _group_alive(proc.pid):
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + grace
        while time.monotonic() < deadline:
            if proc.poll() is not None and not _group_alive(proc.pid):
                return
            time.sleep(0.02)
    proc.wait()


def _group_members(pgid):
    """The pids of the processes in a process group."""
    members = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", "rb") as f:
                # The fields after the command's name, which is in parentheses: state, ppid, pgrp.
                fields = f.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid:
            members.append(int(name))
    return members


def _cmdline(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return [a.decode(errors="replace") for a in f.read().split(b"\0") if a]
    except OSError:
        return []


def _group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except (ProcessLookupError, PermissionError):
        return False


class Desktop:
    """An Xvfb on a free display with an optional window manager, or a Wayland compositor.

    wm: None (a bare server), "openbox", "mutter" or "kwin" on an Xvfb; or "weston", a
    headless weston (no Xvfb) that is a Wayland session: with xwayland=True (the default)
    it also serves an X display through XWayland and `display` is that display, with
    xwayland=False there is no X server at all and `display` is None. Under weston
    `wayland_display` names the compositor's socket and `env` has WAYLAND_DISPLAY and
    XDG_SESSION_TYPE=wayland set. "mutter-wayland" is GNOME's mutter as a headless Wayland
    compositor (one virtual monitor of `size`) with its own XWayland, the way a GNOME Wayland
    session runs X11 programs; `display` is its X display. "kwin-wayland" is the same for
    KDE: kwin_wayland on a virtual output with its XWayland, the environment a KDE Wayland
    session gives its programs; with xwayland=False it serves no X display.

    seat=True (weston only) runs weston in a window of an Xvfb of its own instead of headless:
    that Xvfb's pointer and keyboard are weston's seat, so a test can click and type
    (seat_click, seat_key) and read the output's pixels (pixel, screenshot) there.
    """

    WINDOW_MANAGERS = {
        "openbox": (["openbox", "--sm-disable"], False),
        "mutter": (["mutter", "--x11", "--replace", "--sm-disable"], True),
        "kwin": (["kwin_x11", "--replace"], True),
    }

    def __init__(self, wm="openbox", size=(1024, 768), depth=24, server_args=(), xwayland=True, seat=False):
        self.wm = wm
        self.size = size
        self.depth = depth
        self.server_args = list(server_args)
        self.xwayland = xwayland
        self.seat = seat
        # With a seat: the Xvfb that holds weston's output window, and its folder.
        self.seat_display = None
        self._seat_server = None
        self._seat_dir = None
        self.display = None
        self.wayland_display = None
        self.env = None
        self.runtime_dir = None
        self._server = None
        self._processes = []
        # The programs started on the desktop (not its own servers).
        self._programs = []
        self._manager = None
        self._log_dir = None

    # -- lifetime ---------------------------------------------------------

    def __enter__(self):
        try:
            if self.wm == "weston":
                self._start_weston()
            elif self.wm == "mutter-wayland":
                self._start_mutter_wayland()
            elif self.wm == "kwin-wayland":
                self._start_kwin_wayland()
            else:
                self._start_server()
                if self.wm:
                    self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        for proc in reversed(self._processes):
            _stop_group(proc)
        self._processes.clear()
        self._programs.clear()
        _stop_group(self._server)
        self._server = None
        _stop_group(self._seat_server)
        self._seat_server = None
        if self._seat_dir:
            shutil.rmtree(self._seat_dir, ignore_errors=True)
            self._seat_dir = None
        if self.runtime_dir:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
            self.runtime_dir = None

    def _start_server(self):
        xvfb = _need("Xvfb")
        for tool in ("xdotool", "xwininfo", "xprop"):
            _need(tool)
        self.runtime_dir = tempfile.mkdtemp(prefix="kletomir-desktop-")
        os.chmod(self.runtime_dir, 0o700)
        self._log_dir = self.runtime_dir
        read_fd, write_fd = os.pipe()
        width, height = self.size
        # -noreset: the server stays as it is when the last client leaves, so one
        # program after another never waits for a server reset.
        argv = [xvfb, "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x{self.depth}",
                "-nolisten", "tcp", "-noreset"] + self.server_args
        log = open(os.path.join(self._log_dir, "xvfb.log"), "wb")
        self._server = subprocess.Popen(argv, pass_fds=(write_fd,), stdout=log, stderr=log,
                                        stdin=subprocess.DEVNULL, start_new_session=True)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 15
        try:
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self._server.poll() is not None:
                    raise Skip("Xvfb did not start: " + self._tail("xvfb.log"))
                chunk = os.read(read_fd, 16)
                if not chunk:
                    raise Skip("Xvfb did not start: " + self._tail("xvfb.log"))
                number += chunk
        finally:
            os.close(read_fd)
        self.display = ":" + number.decode().strip()
        self.env = self._clean_env(DISPLAY=self.display)
        self._start_session_bus()

    def _clean_env(self, **extra):
        """The caller's environment without anything that names another display or session."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_SCALE_FACTOR",
                            "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_CURRENT_DESKTOP",
                            "KDE_FULL_SESSION", "KDE_SESSION_VERSION")}
        env.update(XDG_RUNTIME_DIR=self.runtime_dir, HOME=env.get("HOME", self.runtime_dir))
        env.update(extra)
        return env

    def _start_weston(self):
        weston = _need("weston")
        backend = "headless-backend.so"
        if self.seat:
            # weston's output is a window as large as this Xvfb's screen, at its corner.
            self._start_server()
            self.seat_display, self._seat_dir, self._seat_server = self.display, self.runtime_dir, self._server
            self._server = self.runtime_dir = self.display = None
            backend = "x11-backend.so"
        self._prepare_wayland("weston", self.xwayland)
        width, height = self.size
        # --debug lets weston-screenshooter take pictures of the output.
        argv = [weston, f"--backend={backend}", "--use-pixman", "--no-config", "--debug",
                f"--socket={self.wayland_display}", f"--width={width}", f"--height={height}"]
        if self.xwayland:
            argv.append("--xwayland")
        self._start_compositor(argv, "weston.log", own={"DISPLAY": self.seat_display} if self.seat else None)
        self._wait_socket("weston", "weston.log")
        if not self.xwayland:
            return

        # weston picks the first free X display itself and says which.
        def x_display():
            with open(os.path.join(self._log_dir, "weston.log"), "rb") as f:
                m = re.search(rb"xserver listening on display (:\d+)", f.read())
            return m.group(1).decode() if m else None

        try:
            self.display = wait_until(x_display, timeout=10, what="weston's X display")
        except Failure:
            raise Skip("weston started no XWayland: " + self._tail("weston.log"))
        self.env["DISPLAY"] = self.display
        # XWayland starts on its first client; its window manager is weston's own.
        try:
            wait_until(self._window_manager_ready, timeout=20, what="XWayland under weston")
        except Failure:
            raise Skip("XWayland did not come up under weston: " + self._tail("weston.log"))

    def _wait_socket(self, name, log_name):
        """Waits until the compositor accepts clients on its Wayland socket."""
        socket_path = os.path.join(self.runtime_dir, self.wayland_display)

        def accepting():
            if self._server.poll() is not None:
                raise Skip(f"{name} exited at start: " + self._tail(log_name))
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
                try:
                    probe.connect(socket_path)
                    return True
                except OSError:
                    return False

        try:
            wait_until(accepting, timeout=20, what=f"{name}'s socket")
        except Failure:
            raise Skip(f"{name} did not start: " + self._tail(log_name))

    def _start_session_bus(self):
        """A session bus of the desktop's own, as every real desktop has. Without one, Qt's
        accessibility bridge asks libdbus to launch a bus through the X server, which can
        leave a starting program waiting for good on a busy machine."""
        daemon = shutil.which("dbus-daemon")
        if not daemon:
            return
        path = os.path.join(self.runtime_dir, "bus")
        argv = [daemon, "--session", "--nofork", "--nopidfile", f"--address=unix:path={path}"]
        self._processes.append(self._spawn(argv, log_name="dbus.log"))
        try:
            wait_until(lambda: os.path.exists(path), timeout=10, what="the session bus")
        except Failure:
            raise Skip("the session bus did not start: " + self._tail("dbus.log"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={path}"

    def _start_window_manager(self):
        if self.wm not in self.WINDOW_MANAGERS:
            raise ValueError(f"unknown window manager {self.wm!r}")
        argv, needs_bus = self.WINDOW_MANAGERS[self.wm]
        _need(argv[0])
        if needs_bus:
            argv = [_need("dbus-run-session"), "--"] + argv
        self._manager = self._spawn(argv, log_name=f"{self.wm}.log")
        self._processes.append(self._manager)
        try:
            wait_until(self._window_manager_ready, timeout=20, what=f"{self.wm} to manage the screen")
        except Failure:
            raise Skip(f"{self.wm} did not take the screen: " + self._tail(f"{self.wm}.log"))

    def _start_mutter_wayland(self):
        mutter = _need("mutter")
        bus = _need("dbus-run-session")
        self._prepare_wayland("mutter", True)
        width, height = self.size
        argv = [bus, "--", mutter, "--wayland", "--headless", "--no-x11" if not self.xwayland else "--sm-disable",
                f"--virtual-monitor={width}x{height}", f"--wayland-display={self.wayland_display}"]
        self._start_compositor(argv, "mutter-wayland.log")

        # mutter says which X display its XWayland serves; the cookie is in the runtime folder.
        def x_display():
            if self._server.poll() is not None:
                raise Skip("mutter exited at start: " + self._tail("mutter-wayland.log"))
            with open(os.path.join(self._log_dir, "mutter-wayland.log"), "rb") as f:
                m = re.search(rb"Using public X11 display (:\d+)", f.read())
            cookies = [n for n in os.listdir(self.runtime_dir) if n.startswith(".mutter-Xwaylandauth")]
            return (m.group(1).decode(), cookies[0]) if m and cookies else None

        try:
            self.display, cookie = wait_until(x_display, timeout=20, what="mutter's X display")
        except Failure:
            raise Skip("mutter started no Wayland session: " + self._tail("mutter-wayland.log"))
        self.env.update(DISPLAY=self.display, XAUTHORITY=os.path.join(self.runtime_dir, cookie))
        try:
            wait_until(self._window_manager_ready, timeout=20, what="XWayland under mutter")
        except Failure:
            raise Skip("XWayland did not come up under mutter: " + self._tail("mutter-wayland.log"))

    def _start_kwin_wayland(self):
        kwin = _need("kwin_wayland")
        self._prepare_wayland("kwin", self.xwayland)
        # The installed binary carries a file capability; where a container may not grant it,
        # starting it fails with "Operation not permitted". A plain copy carries none.
        copy = os.path.join(self.runtime_dir, "kwin_wayland")
        shutil.copyfile(kwin, copy)
        os.chmod(copy, 0o700)
        width, height = self.size
        argv = [copy, "--virtual", "--no-lockscreen", "--socket", self.wayland_display,
                "--width", str(width), "--height", str(height)] + (["--xwayland"] if self.xwayland else [])
        # kwin shares the desktop's session bus, as in a real session, so that its
        # screenshots can be asked for (see screenshot()). It writes its settings and
        # shortcuts as it starts: into the runtime folder, not the user's home.
        own = {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1", "XDG_CONFIG_HOME": os.path.join(self.runtime_dir, "config"),
               "XDG_CACHE_HOME": os.path.join(self.runtime_dir, "cache")}
        self._start_compositor(argv, "kwin-wayland.log", own=own, XDG_CURRENT_DESKTOP="KDE",
                               KDE_FULL_SESSION="true", KDE_SESSION_VERSION="5")
        self._wait_socket("kwin_wayland", "kwin-wayland.log")
        if not self.xwayland:
            return

        # kwin starts its XWayland on the lowest free display and names it to no one
        # outside its session; the display is read off XWayland's command line.
        def x_display():
            if self._server.poll() is not None:
                raise Skip("kwin_wayland exited at start: " + self._tail("kwin-wayland.log"))
            for pid in _group_members(self._server.pid):
                argv = _cmdline(pid)
                if argv and os.path.basename(argv[0]) == "Xwayland":
                    return next((a for a in argv[1:] if re.fullmatch(r":\d+", a)), None)
            return None

        try:
            self.display = wait_until(x_display, timeout=20, what="kwin_wayland's XWayland")
        except Failure:
            raise Skip("kwin_wayland started no XWayland: " + self._tail("kwin-wayland.log"))
        self.env["DISPLAY"] = self.display
        try:
            wait_until(self._window_manager_ready, timeout=20, what="XWayland under kwin_wayland")
        except Failure:
            raise Skip("XWayland did not come up under kwin_wayland: " + self._tail("kwin-wayland.log"))

    def _prepare_wayland(self, name, xwayland):
        """Checks the X tools an XWayland session needs and makes the compositor's runtime folder."""
        if xwayland:
            _need("Xwayland")
            for tool in ("xdotool", "xwininfo", "xprop"):
                _need(tool)
        # Its own runtime folder: the socket, and the compositor's lock, are private to this test.
        self.runtime_dir = tempfile.mkdtemp(prefix=f"kletomir-{name}-")
        os.chmod(self.runtime_dir, 0o700)
        self._log_dir = self.runtime_dir
        self.wayland_display = "wayland-kletomir"

    def _start_compositor(self, argv, log_name, own=None, **session):
        """Starts a Wayland compositor in its own session, its output in log_name. The game
        gets a session bus of its own, as it does on X11 (see _start_session_bus). `session`
        is more of the session's environment, `own` the compositor's alone."""
        self.env = self._clean_env(WAYLAND_DISPLAY=self.wayland_display, XDG_SESSION_TYPE="wayland", **session)
        self._start_session_bus()
        log = open(os.path.join(self._log_dir, log_name), "wb")
        self._server = subprocess.Popen(argv, env=dict(self.env, **(own or {})), stdout=log, stderr=log,
                                        stdin=subprocess.DEVNULL, start_new_session=True)
        self._manager = self._server

    def _window_manager_ready(self):
        manager = self._manager or self._server
        if manager.poll() is not None:
            raise Skip(f"{self.wm} exited at start: " + self._tail(f"{self.wm}.log"))
        out = self._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check_rc=False)
        return re.search(r"window id # (0x[0-9a-f]+)", out) is not None

    def _tail(self, name, lines=8):
        try:
            with open(os.path.join(self._log_dir, name), "rb") as f:
                text = f.read().decode(errors="replace").strip().splitlines()
            return " | ".join(text[-lines:]) or "(no output)"
        except OSError:
            return "(no log)"

    def _spawn(self, argv, cwd=None, env_extra=None, log_name=None):
        env = dict(self.env)
        env.update(env_extra or {})
        out = subprocess.DEVNULL
        if log_name:
            out = open(os.path.join(self._log_dir, log_name), "wb")
        return subprocess.Popen(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                start_new_session=True)

    def _run(self, argv, check_rc=True, timeout=20, env=None):
        res = subprocess.run(argv, env=env or self.env, capture_output=True, text=True, timeout=timeout)
        if check_rc and res.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({res.returncode}): {res.stderr.strip()}")
        return res.stdout

    # -- programs ---------------------------------------------------------

    def start(self, argv, cwd=None, env_extra=None, log_name=None):
        """Starts a program on this display; it is stopped with the desktop."""
        proc = self._spawn(argv, cwd=cwd, env_extra=env_extra, log_name=log_name)
        self._processes.append(proc)
        self._programs.append(proc)
        return proc

    def start_game(self, env_extra=None, cwd=None, probe=False):
        """Starts the built game in its own folder (it reads bg.dat from there).

        With probe=True it starts kletomir_probe, the same start-up with the test hooks:
        KLETOMIR_FIRST_PAINT=1 in env_extra prints "first-paint <ns>" on its log and quits,
        KLETOMIR_ERRORBOX_LOG=FILE writes error boxes to FILE. The game itself has no hooks."""
        folder = game_dir()
        program = "kletomir_probe" if probe else "kletomir"
        return self.start([os.path.join(folder, program)], cwd=cwd or folder, env_extra=env_extra,
                          log_name=f"{program}.log")

    def log(self, name):
        return self._tail(name, lines=200)

    def read_log(self, name):
        """The whole log of a program this desktop started (log_name), as text."""
        try:
            with open(os.path.join(self._log_dir, name), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    # -- reading and driving ---------------------------------------------

    def xdotool(self, *args):
        return self._run(["xdotool"] + [str(a) for a in args])

    def window_ids(self, name, visible=True):
        """The ids of the windows whose title is exactly `name`."""
        argv = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name", "^" + re.escape(name) + "$"]
        out = self._run(argv, check_rc=False)
        return [int(line) for line in out.split()]

    def wait_window(self, name, timeout=30.0):
        """Waits until exactly one visible window has the title; returns its id."""
        try:
            ids = wait_until(lambda: self.window_ids(name), timeout=timeout, what=f"a window named {name!r}")
        except Failure as failure:
            # What the programs said is the first thing to read when a window never came.
            logs = sorted(f for f in os.listdir(self._log_dir) if f.endswith(".log"))
            said = "; ".join(f"{f}: {self._tail(f, lines=4)}" for f in logs)
            raise Failure(f"{failure} ({said}){self._where_programs_wait(name)}") from None
        return ids[0]

    def wait_menu_ready(self, game, name, timeout=30.0):
        """Waits for the game's menu, for its first paint (the frog's window comes right
        after it) and until the menu stands still where the window manager left it, so
        that a click meant for a button finds it there; returns the menu's id."""
        menu = self.wait_window(name, timeout=timeout)
        wait_until(lambda: [w for w in self.windows_of(game) if w != menu], timeout=timeout,
                   what="the frog's window, shown after the menu's first paint")
        last = [None]

        def still():
            now = self.geometry(menu)
            same = now == last[0]
            last[0] = now
            return same

        wait_until(still, timeout=10, step=0.2, what="the menu standing still")
        return menu

    def open_by_click(self, x, y, name, tries=3, each=10.0):
        """Clicks at (x, y) until a window named `name` shows, as a child clicks again when
        nothing came; returns its id. A click that opened nothing is said on standard error,
        so that a run that needed one more shows it."""
        for attempt in range(1, tries + 1):
            self.xdotool("mousemove", x, y, "click", 1)
            try:
                return self.wait_window(name, timeout=each if attempt < tries else 30.0)
            except Failure as failure:
                if attempt == tries:
                    raise
                print(f"note: click {attempt} at ({x}, {y}) opened no {name!r}; clicking again ({failure})",
                      file=sys.stderr)

    def _where_programs_wait(self, name):
        """For a window that never came: whether it exists unmapped, and where each program
        started on this desktop and still running stands (its threads' stacks, from gdb)."""
        found = self._run(["xdotool", "search", "--name", "^" + re.escape(name) + "$"], check_rc=False).split()
        text = f"; windows of that name, mapped or not: {len(found)}"
        gdb = shutil.which("gdb")
        for proc in self._programs:
            if proc.poll() is not None or not gdb:
                continue
            try:
                res = subprocess.run([gdb, "-q", "-batch", "-p", str(proc.pid), "-ex", "thread apply all bt 12"],
                                     capture_output=True, text=True, timeout=60)
            except subprocess.TimeoutExpired:
                continue
            frames = [line for line in res.stdout.splitlines() if line.startswith(("Thread ", "#"))]
            text += f"; threads of {proc.args[0]}: " + " | ".join(frames[:80])
        return text

    def geometry(self, win, frame=False):
        """(x, y, width, height) of a window on the root; with frame=True, its outer frame."""
        argv = ["xwininfo", "-id", str(win)] + (["-frame"] if frame else [])
        out = self._run(argv)

        def field(label):
            return int(re.search(label + r":\s+(-?\d+)", out).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))

    def frame_extents(self, win):
        """(left, right, top, bottom) of the frame the window manager drew around the window,
        from _NET_FRAME_EXTENTS; None until the manager has set it."""
        out = self._run(["xprop", "-id", str(win), "_NET_FRAME_EXTENTS"], check_rc=False)
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else None

    def icon_sizes(self, win):
        """(width, height) of each picture of the window's _NET_WM_ICON, in order; [] without one."""
        out = self._run(["xprop", "-len", "16000000", "-id", str(win), "_NET_WM_ICON"], check_rc=False)
        return [(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", out)]

    def outer_geometry(self, win):
        """(x, y, width, height) of the window with the frame its manager really draws
        (the client rectangle when there is no frame), or None while the frame is unknown."""
        extents = self.frame_extents(win)
        if extents is None:
            return None
        left, right, top, bottom = extents
        x, y, w, h = self.geometry(win)
        return (x - left, y - top, w + left + right, h + top + bottom)

    def windows_of(self, proc):
        """The visible windows of a program this desktop started."""
        out = self._run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)], check_rc=False)
        return [int(line) for line in out.split()]

    def viewable(self, win):
        """Whether the window exists and is mapped on the screen."""
        res = subprocess.run(["xwininfo", "-id", str(win)], env=self.env, capture_output=True, text=True,
                             timeout=20)
        return res.returncode == 0 and "IsViewable" in res.stdout

    def close_window(self, win, timeout=10.0):
        """Asks the window manager to close a window as its user would (Alt+F4 on it), and waits
        until the window has gone. mutter drops the keys of a window it has only just mapped, so
        the keys are sent again, to that window only, while it stays open. A Wayland compositor
        never sees the keys xdotool gives its XWayland, so there the close is asked for as the
        window's close button asks (_NET_CLOSE_WINDOW)."""
        deadline = time.monotonic() + timeout
        while self.viewable(win):
            if time.monotonic() > deadline:
                raise Failure(f"window {win} still open {timeout:.0f} s after Alt+F4")
            self._run(["xdotool", "windowactivate", "--sync", str(win)], check_rc=False)
            if self.wayland_display:
                self._run([_need("wmctrl"), "-i", "-c", str(win)])
            else:
                self.xdotool("key", "--clearmodifiers", "alt+F4")
            try:
                wait_until(lambda: not self.viewable(win), timeout=1.0, what="the window to close")
            except Failure:
                pass

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    # -- weston's seat -------------------------------------------------------

    def _on_seat(self, argv):
        check(self.seat_display is not None, "this desktop has no seat")
        return self._run(argv, env={**self.env, "DISPLAY": self.seat_display})

    def seat_click(self, x, y, button=1, click=True):
        """Moves weston's pointer to (x, y) of its output and clicks there. weston takes the
        pointer's moves in its window as relative motion: the pointer is first pushed into
        the output's top-left corner, then moved by (x, y)."""
        width, height = self.size
        for to in ((width - 1, height - 1), (0, 0), (x, y)):
            self._on_seat(["xdotool", "mousemove", str(to[0]), str(to[1])])
        if click:
            self._on_seat(["xdotool", "click", str(button)])

    def seat_key(self, *keys):
        """Types keys (xdotool's names) on weston's keyboard; they go to the surface weston focused."""
        self._on_seat(["xdotool", "key"] + list(keys))

    def pixel(self, x, y):
        """The colour of one screen pixel as (r, g, b), read off the server's framebuffer
        (with a seat, off weston's output)."""
        argv = ["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"]
        out = self._on_seat(argv) if self.seat_display else self._run(argv)
        m = re.search(r"\((\d+),(\d+),(\d+)", out.splitlines()[-1])
        return tuple(int(v) for v in m.groups())

    def window_image(self, win):
        """The window's own pixels as (width, height, rgb bytes), read from the X server.
        Works on XWayland too, where the root window has no pixels of its own."""
        _need("import")
        res = subprocess.run(["import", "-window", str(win), "-depth", "8", "ppm:-"], env=self.env,
                             capture_output=True, timeout=20)
        if res.returncode != 0:
            raise Failure(f"cannot read window {win}: {res.stderr.decode(errors='replace').strip()}")
        return _parse_ppm(res.stdout)

    def screenshot(self, path):
        """A picture of the whole screen; under weston, of the compositor's output."""
        if self.seat_display:
            self._on_seat(["import", "-window", "root", path])
            return path
        if self.wm == "weston":
            _need("weston-screenshooter")
            shots = tempfile.mkdtemp(dir=self.runtime_dir)
            subprocess.run(["weston-screenshooter"], cwd=shots, env=self.env, capture_output=True, timeout=20)
            taken = [name for name in os.listdir(shots) if name.endswith(".png")]
            check(len(taken) == 1, "weston-screenshooter took no picture")
            shutil.move(os.path.join(shots, taken[0]), path)
            return path
        if self.wm == "kwin-wayland":
            # kwin writes the picture of its output to a file of its own and names it.
            out = self._run([_need("gdbus"), "call", "--session", "--dest", "org.kde.KWin", "--object-path",
                             "/Screenshot", "--method", "org.kde.kwin.Screenshot.screenshotFullscreen"])
            m = re.search(r"'([^']+\.png)'", out)
            check(m is not None, f"kwin took no screenshot: {out.strip()}")
            shutil.move(m.group(1), path)
            return path
        _need("import")
        self._run(["import", "-window", "root", path])
        return path


# Qt's library loader reports every plugin it loads when asked to with this rule.
PLUGIN_LOG_ENV = {"QT_LOGGING_RULES": "qt.core.library.debug=true"}


def platforms_loaded(log):
    """The Qt platform plugins a run loaded, in order ("xcb", "wayland", "offscreen", ...), read
    from its log under PLUGIN_LOG_ENV. The last one is the one the run uses."""
    return re.findall(r'/platforms/libq([\w-]+)\.so" loaded library', log)


def _parse_ppm(data):
    """(width, height, rgb bytes) of a binary PPM with 8-bit samples."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    check(fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height * 3]
    check(len(pixels) == width * height * 3, "a PPM cut short")
    return width, height, pixels


def main(test):
    """Runs test() and exits as CTest expects: 0 passed, 77 skipped (reason printed), 1 failed."""
    try:
        test()
    except Skip as skip:
        print(f"SKIP: {skip}", flush=True)
        sys.exit(SKIP_CODE)
    except Failure as failure:
        print(f"FAIL: {failure}", flush=True)
        sys.exit(1)
    except Exception:
        traceback.print_exc()
        sys.exit(1)
    print("PASS", flush=True)
    sys.exit(0)
