"""Starting the game twice on one desktop gives one game: the second start brings the
running game's visible window (the menu, or the exercise window) to the front and ends
with status 0. A lock left by a game that was killed never blocks a start, nor does a
game that is ending."""

import os
import signal
import sys

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"
EXERCISE = "Поставь координаты"


def second_start(d):
    second = d.start_game()
    wait_until(lambda: second.poll() is not None, timeout=15, what="the second start to end")
    check(second.returncode == 0, f"the second start ended with {second.returncode}")


def _active(d):
    out = d._run(["xdotool", "getactivewindow"], check_rc=False).strip()
    return int(out) if out.isdigit() else None


def _activate(d, win):
    # A map request made while the window manager was still settling can be lost.
    if not d.window_ids("xmessage"):
        d.xdotool("windowmap", win)
        return False
    d._run(["xdotool", "windowactivate", str(win)], check_rc=False)
    return _active(d) == win


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    with Desktop(wm=wm) as d:
        game = d.start_game()
        menu = d.wait_menu_ready(game, MENU)
        second_start(d)
        check(len(d.window_ids(MENU, visible=False)) == 1, "a second menu came up")
        check(game.poll() is None, "the first game ended")

        # An exercise window under another program's window: a second start brings it to the front.
        x, y, _, _ = d.geometry(menu)
        exercise = d.open_by_click(x + 96 + 104, y + 72 + 16, EXERCISE)
        d.start(["xmessage", "-geometry", "600x400+200+150", "in front"])
        other = wait_until(lambda: d.window_ids("xmessage", visible=False), timeout=15, what="another window")[0]
        wait_until(lambda: _activate(d, other), timeout=15, step=0.5, what="the other window in front")
        second_start(d)
        wait_until(lambda: _active(d) == exercise, timeout=10, what="the exercise window in front")
        check(len(d.window_ids(MENU, visible=False)) == 1, "a second menu came up")

        # A game killed outright leaves its lock behind; the next start is a game of its own.
        os.kill(game.pid, signal.SIGKILL)
        game.wait()
        wait_until(lambda: not d.window_ids(EXERCISE), timeout=10, what="the killed game's windows to go")
        fresh = d.start_game()
        d.wait_window(MENU)
        check(fresh.poll() is None, f"the start after a killed game ended with {fresh.returncode}")

        # A start right after «Выход», while the ending game still winds down, is a game of
        # its own: the ending one no longer answers for the desktop.
        menu = d.wait_window(MENU)
        x, y, _, _ = d.geometry(menu)
        d.xdotool("mousemove", x + 96 + 104, y + 208 + 16, "click", 1)
        wait_until(lambda: not d.window_ids(MENU), timeout=10, what="the menu to go after «Выход»")
        again = d.start_game()
        d.wait_window(MENU)
        check(again.poll() is None, f"the start right after «Выход» ended with {again.returncode}")


if __name__ == "__main__":
    desktop.main(test)
