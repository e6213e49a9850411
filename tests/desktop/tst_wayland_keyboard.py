"""The game on native Wayland (weston with a seat and no X server): the keyboard works
from the start and in a new exercise window, though weston gives it to every window it
maps, the frog's and a hint's too. What the game does is read from its Wayland log: the
windows it makes (their titles) after the keys."""

import re

import desktop
from desktop import Desktop, check, wait_until

DIALOG = "Сложность"
PLACEMENT = "Расставь картинки"
HINT = "Dorize"


def titles(d):
    return re.findall(r'xdg_toplevel@\d+\.set_title\("([^"]*)"\)', d.read_log("kletomir.log"))


def destroyed(d):
    return len(re.findall(r"xdg_toplevel@\d+\.destroy\(\)", d.read_log("kletomir.log")))


def keyboard_entries(d):
    return len(re.findall(r"wl_keyboard@\d+\.enter\(", d.read_log("kletomir.log")))


def settled(d, what):
    """Waits until weston has handed the keyboard round after the last window came or went:
    keys typed before that go to no window at all."""
    last = [None]

    def same():
        now = keyboard_entries(d)
        was, last[0] = last[0], now
        return now > 0 and now == was

    wait_until(same, timeout=15, step=1.5, what=what)


def test():
    with Desktop(wm="weston", xwayland=False, seat=True) as d:
        game = d.start_game(env_extra={"WAYLAND_DEBUG": "client"})
        wait_until(lambda: "Клетомир" in titles(d) or game.poll() is not None, timeout=20,
                   what="the frog's window")
        check(game.poll() is None, "the game ended on Wayland: " + d.log("kletomir.log")[-2000:])
        settled(d, "the keyboard given at start")
        # At start the keyboard is on «Поставь координаты»: down twice to «Сложность».
        d.seat_key("Down")
        d.seat_key("Down")
        d.seat_key("Return")
        wait_until(lambda: DIALOG in titles(d), timeout=10,
                   what="the dialog opened by the keys typed at start (they went to the frog's window)")
        settled(d, "the dialog's keyboard")
        closed = destroyed(d)
        d.seat_key("Escape")
        wait_until(lambda: destroyed(d) > closed, timeout=10, what="the dialog closed by Esc")
        settled(d, "the menu's keyboard after the dialog")
        # Up to «Расставь картинки»: its window opens with its first hint.
        d.seat_key("Up")
        d.seat_key("Return")
        wait_until(lambda: PLACEMENT in titles(d) and HINT in titles(d), timeout=15,
                   what="the exercise window and its first hint")
        settled(d, "the keyboard after the hint came")
        hints = titles(d).count(HINT)
        # From the board Shift+Tab reaches «Проверка»: the check's verdict is a new balloon.
        d.seat_key("shift+Tab")
        d.seat_key("Return")
        wait_until(lambda: titles(d).count(HINT) > hints, timeout=10,
                   what="the verdict balloon after keys typed while the hint was shown (they went to the hint)")
        check(game.poll() is None, "the game ended by itself")
        print(f"native Wayland: windows made {titles(d)}", flush=True)


if __name__ == "__main__":
    desktop.main(test)
