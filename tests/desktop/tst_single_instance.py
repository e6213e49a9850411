"""Starting the game twice on one desktop gives one game: the second start brings the
running game's visible window (the menu, or a minimised exercise window) to the front
and ends with status 0. A lock left by a game that was killed never blocks a start."""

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


def window_state(d, win):
    return d._run(["xprop", "-id", str(win), "WM_STATE", "_NET_WM_STATE"], check_rc=False)


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    with Desktop(wm=wm) as d:
        game = d.start_game()
        menu = d.wait_window(MENU)
        second_start(d)
        check(len(d.window_ids(MENU, visible=False)) == 1, "a second menu came up")
        check(game.poll() is None, "the first game ended")

        # An exercise window, minimised: a second start brings it back.
        x, y, _, _ = d.geometry(menu)
        d.xdotool("mousemove", x + 96 + 104, y + 72 + 16, "click", 1)
        exercise = d.wait_window(EXERCISE)
        d.xdotool("windowminimize", "--sync", exercise)
        wait_until(lambda: "Iconic" in window_state(d, exercise), timeout=10, what="the exercise window minimised")
        second_start(d)
        wait_until(lambda: "Normal" in window_state(d, exercise) and d.window_ids(EXERCISE), timeout=10,
                   what="the exercise window back on screen")
        check(len(d.window_ids(MENU, visible=False)) == 1, "a second menu came up")

        # A game killed outright leaves its lock behind; the next start is a game of its own.
        os.kill(game.pid, signal.SIGKILL)
        game.wait()
        wait_until(lambda: not d.window_ids(EXERCISE), timeout=10, what="the killed game's windows to go")
        fresh = d.start_game()
        d.wait_window(MENU)
        check(fresh.poll() is None, f"the start after a killed game ended with {fresh.returncode}")


if __name__ == "__main__":
    desktop.main(test)
