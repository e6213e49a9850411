"""A game window minimised by the window manager's button comes back at once: with the
menu hidden behind an exercise window (or blocked by the difficulty dialog) and no task
bar, a minimised window would be lost for good. It comes back as the active window,
with the keyboard: the child's next keys reach it."""

import sys
import time

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"
WINDOWS = {"one": ("Поставь координаты", 72), "two": ("Расставь картинки", 112), "config": ("Сложность", 168)}


def state(d, win):
    return d._run(["xprop", "-id", str(win), "WM_STATE"], check_rc=False)


def active(d):
    out = d._run(["xdotool", "getactivewindow"], check_rc=False).strip()
    return int(out) if out.isdigit() else None


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    with Desktop(wm=wm) as d:
        game = d.start_game()
        menu = d.wait_menu_ready(game, MENU)
        for name, (title, button_top) in WINDOWS.items():
            x, y, _, _ = d.geometry(menu)
            win = d.open_by_click(x + 96 + 104, y + button_top + 16, title)
            place = d.geometry(win)
            d.xdotool("windowminimize", win)
            # Back on screen, and still there a moment later.
            wait_until(lambda: "Normal" in state(d, win) and d.window_ids(title), timeout=10,
                       what=f"the {title!r} window back from minimised")
            time.sleep(0.5)
            check(d.window_ids(title) and "Normal" in state(d, win), f"the {title!r} window went away again")
            check(d.geometry(win) == place, f"the {title!r} window came back at {d.geometry(win)}, not {place}")
            try:
                wait_until(lambda: active(d) == win, timeout=5, what="the window back as the active one")
            except desktop.Failure:
                raise desktop.Failure(f"the {title!r} window came back, but the active window is {active(d)}, "
                                      f"not {win}: the next keys are lost") from None
            d.close_window(win)
            wait_until(lambda: not d.window_ids(title), timeout=10, what=f"the {title!r} window to close")
            wait_until(lambda: d.window_ids(MENU), timeout=10, what="the menu back")
        check(game.poll() is None, "the game ended")


if __name__ == "__main__":
    desktop.main(test)
