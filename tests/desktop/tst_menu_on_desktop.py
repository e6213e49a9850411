"""The game started on a real X server under a window manager: the menu comes up centred
on the screen and paints its background, and the game ends when asked to."""

import sys

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    with Desktop(wm=wm) as d:
        game = d.start_game()
        menu = d.wait_window(MENU)
        def centred():
            geometry = d.geometry(menu)
            return geometry if geometry[:2] == (312, 234) else None

        x, y, w, h = wait_until(centred, timeout=10, what="the menu at the centre of a 1024 x 768 screen")
        check((w, h) == (399, 300), f"the menu is {w} x {h}, not 399 x 300")
        # The background is painted (no black hole where the root shows through).
        wait_until(lambda: d.pixel(x + w // 2, y + 20) != (0, 0, 0), timeout=10, what="the menu's first paint")
        check(game.poll() is None, "the game ended by itself: " + d.log("kletomir.log"))
        # «Выход», as a child ends the game.
        d.xdotool("mousemove", x + 96 + 104, y + 208 + 16, "click", 1)
        wait_until(lambda: game.poll() is not None, timeout=10, what="the game to end after its menu closed")
        check(game.returncode == 0, f"the game exited with {game.returncode}")


if __name__ == "__main__":
    desktop.main(test)
