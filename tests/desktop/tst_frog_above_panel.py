"""The frog stands 150 pixels left of and above the bottom-right corner of the
monitor's available area: with a 40-pixel panel along the bottom of a 1024 x 768
screen it stands at (874, 578), above the panel, not on it."""

import sys

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"
PANEL = 40


def workarea(d):
    out = d._run(["xprop", "-root", "_NET_WORKAREA"], check_rc=False)
    if "=" not in out:
        return None
    return tuple(int(v) for v in out.split("=", 1)[1].split(",")[:4])


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    with Desktop(wm=wm) as d:
        width, height = d.size
        # A stand-in for a task bar: a window along the bottom that reserves its strip.
        d.start(["xmessage", "-geometry", f"{width}x{PANEL}+0+{height - PANEL}", "panel"])
        panel = wait_until(lambda: d.window_ids("xmessage", visible=False), timeout=15,
                           what="the panel window")[0]
        # A map request made while the window manager was still settling can be lost:
        # asking again is harmless when it was not.
        def panel_shown():
            if d.window_ids("xmessage"):
                return True
            d.xdotool("windowmap", panel)
            return False

        wait_until(panel_shown, timeout=15, step=0.5, what="the panel window on screen")
        d._run(["xprop", "-id", str(panel), "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set", "_NET_WM_STRUT_PARTIAL",
                f"0, 0, 0, {PANEL}, 0, 0, 0, 0, 0, 0, 0, {width - 1}"])
        d._run(["xprop", "-id", str(panel), "-f", "_NET_WM_STRUT", "32c", "-set", "_NET_WM_STRUT",
                f"0, 0, 0, {PANEL}"])
        wait_until(lambda: workarea(d) == (0, 0, width, height - PANEL), timeout=10,
                   what=f"the window manager to keep {PANEL} pixels free at the bottom")

        game = d.start_game()
        menu = d.wait_window(MENU)
        expected = (width - 150, height - PANEL - 150)

        def frog():
            for win in _game_windows(d, game.pid):
                if win == menu:
                    continue
                x, y, w, h = d.geometry(win)
                # The frog's window, not a window manager's helper or a 1 x 1 leader.
                if 100 <= w < 300 and 100 <= h < 300 and x >= 0 and y >= 0:
                    return (x, y)
            return None

        def frog_in_place():
            at = frog()
            return at if at == expected else None

        try:
            wait_until(frog_in_place, timeout=10, what=f"the frog at {expected}")
        except desktop.Failure:
            raise desktop.Failure(f"the frog stands at {frog()}, not at {expected} above the panel")
        check(game.poll() is None, "the game ended")


def _game_windows(d, pid):
    out = d._run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), ""], check_rc=False)
    return [int(line) for line in out.split()]


if __name__ == "__main__":
    desktop.main(test)
