"""One game per X server, however its display is named: ":N", ":N.0", "unix:N" and
"-display :N" with DISPLAY unset are one desktop, another server is another. A later
start hands over only to a game that answers: with the first game stopped it says so
on standard error and comes up itself. SIGTERM and SIGINT end the game as «Выход»
does (status 0, its socket gone). Without XDG_RUNTIME_DIR the game prints nothing and
keeps its lock and socket in a private folder of its own."""

import glob
import os
import pwd
import signal
import stat
import subprocess

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"


def spawn(d, name, args=(), env=None, drop=()):
    """The game with exactly this environment (DISPLAY and others removed as asked), its
    standard error in a log of its own; Ctrl+C reaches it whatever the caller ignores."""
    full = dict(d.env)
    full.update(env or {})
    for key in drop:
        full.pop(key, None)
    folder = desktop.game_dir()
    log = open(os.path.join(d.runtime_dir, name + ".log"), "wb")
    proc = subprocess.Popen([os.path.join(folder, "kletomir"), *args], cwd=folder, env=full,
                            stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True,
                            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    d._processes.append(proc)
    d._programs.append(proc)
    return proc


def said(d, name):
    return d.read_log(name + ".log")


def ends_with_zero(proc, what):
    wait_until(lambda: proc.poll() is not None, timeout=15, what=what)
    check(proc.returncode == 0, f"{what}: status {proc.returncode}")


def menus(d):
    return len(d.window_ids(MENU, visible=False))


def sockets(folder):
    return glob.glob(os.path.join(folder, "kletomir-*.socket"))


def test():
    with Desktop(wm="openbox") as d, Desktop(wm=None) as other:
        number = d.display[1:]
        first = spawn(d, "first", env={"DISPLAY": d.display + ".0"})
        d.wait_menu_ready(first, MENU)
        check(len(sockets(d.runtime_dir)) == 1, f"sockets: {sockets(d.runtime_dir)}")

        # Every name of this server is this desktop.
        for name, args, env, drop in [
            (":N", (), {"DISPLAY": d.display}, ()),
            ("unix:N", (), {"DISPLAY": "unix:" + number}, ()),
            ("-display :N", ("-display", d.display), {}, ("DISPLAY",)),
        ]:
            later = spawn(d, "later", args=args, env=env, drop=drop)
            ends_with_zero(later, f"the start on {name}")
            check(menus(d) == 1, f"the start on {name} made a second menu")
        check(first.poll() is None, "the first game ended")

        # Another server is another desktop, though the names look alike.
        elsewhere = spawn(d, "elsewhere", args=("-display", other.display), drop=("DISPLAY",))
        wait_until(lambda: other.window_ids(MENU), timeout=30, what="the menu on the other server")
        check(elsewhere.poll() is None, f"the start on another server ended with {elsewhere.returncode}")
        elsewhere.send_signal(signal.SIGTERM)
        ends_with_zero(elsewhere, "the game on the other server after SIGTERM")

        # A stopped game does not answer: the later start says so and comes up itself.
        os.kill(first.pid, signal.SIGSTOP)
        try:
            later = spawn(d, "unanswered")
            wait_until(lambda: menus(d) == 2 or later.poll() is not None, timeout=30,
                       what="the start beside a stopped game to show its menu")
            check(later.poll() is None, f"the start beside a stopped game ended with {later.returncode}")
            check("did not answer" in said(d, "unanswered"), f"it said: {said(d, 'unanswered')!r}")
            later.send_signal(signal.SIGINT)
            ends_with_zero(later, "the second game after SIGINT")
        finally:
            os.kill(first.pid, signal.SIGCONT)

        # SIGTERM ends the game as «Выход» does: status 0, the socket removed.
        first.send_signal(signal.SIGTERM)
        ends_with_zero(first, "the game after SIGTERM")
        check(not sockets(d.runtime_dir), f"left behind: {sockets(d.runtime_dir)}")

        # No XDG_RUNTIME_DIR: nothing on standard error, a private folder of the game's own.
        temporary = os.path.join(d.runtime_dir, "tmp")
        os.mkdir(temporary)
        bare = spawn(d, "bare", env={"TMPDIR": temporary}, drop=("XDG_RUNTIME_DIR",))
        d.wait_menu_ready(bare, MENU)
        own = os.path.join(temporary, f"kletomir-{os.getuid()}")
        check(os.path.isdir(own) and stat.S_IMODE(os.lstat(own).st_mode) == 0o700,
              f"no private folder {own}: {os.listdir(temporary)}")
        check(len(sockets(own)) == 1, f"sockets in {own}: {os.listdir(own)}")
        again = spawn(d, "bare_again", env={"TMPDIR": temporary}, drop=("XDG_RUNTIME_DIR",))
        ends_with_zero(again, "the second start without XDG_RUNTIME_DIR")
        bare.send_signal(signal.SIGTERM)
        ends_with_zero(bare, "the game without XDG_RUNTIME_DIR after SIGTERM")
        # Qt's own fallback folder unusable (a file in its place): still a folder of the game's own, never "/".
        blocked = os.path.join(d.runtime_dir, "tmp2")
        os.mkdir(blocked)
        open(os.path.join(blocked, "runtime-" + pwd.getpwuid(os.getuid()).pw_name), "w").close()
        before = set(glob.glob("/kletomir-*"))
        odd = spawn(d, "blocked", env={"TMPDIR": blocked}, drop=("XDG_RUNTIME_DIR",))
        d.wait_menu_ready(odd, MENU)
        check(set(glob.glob("/kletomir-*")) == before, f"made in /: {set(glob.glob('/kletomir-*')) - before}")
        check(len(sockets(os.path.join(blocked, f"kletomir-{os.getuid()}"))) == 1, f"in {blocked}: {os.listdir(blocked)}")
        odd.send_signal(signal.SIGTERM)
        ends_with_zero(odd, "the game beside an unusable fallback folder after SIGTERM")
        for name in ("bare", "bare_again", "blocked"):
            check(said(d, name) == "", f"the start without XDG_RUNTIME_DIR said: {said(d, name)!r}")


if __name__ == "__main__":
    desktop.main(test)
