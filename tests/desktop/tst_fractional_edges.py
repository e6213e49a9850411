"""At the fractional ratios most laptops run (QT_SCALE_FACTOR 1.25 on 1280 x 960,
1.5 on 1536 x 1152): the frog's window in the bottom-right corner and the frog's
menu opened there end inside the screen in device pixels. A window one logical
pixel from the edge is rounded to device pixels by the platform, and without care
it ended one device pixel past the screen (the frog at y = 961 of 960).
An exercise window is as large on the screen as the game draws it (the size it
asks the window manager for): GNOME's mutter keeps to the resize steps Qt
announces (2 device pixels at 1.5) and made an odd height one row larger, a
row never painted. Argument: the window manager."""

import re
import sys

import time

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"


def asked_size(d, win):
    hints = d._run(["xprop", "-id", str(win), "WM_NORMAL_HINTS"], check_rc=False)
    m = re.search(r"minimum size: (\d+) by (\d+)", hints)
    return (int(m.group(1)), int(m.group(2))) if m else None


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    for ratio in ("1.25", "1.5"):
        r = float(ratio)
        width, height = int(1024 * r), int(768 * r)
        with Desktop(wm=wm, size=(width, height)) as d:
            game = d.start_game(env_extra={"QT_SCALE_FACTOR": ratio})
            menu = d.wait_menu_ready(game, MENU)

            def frog():
                others = [w for w in d.windows_of(game) if w != menu]
                places = [d.geometry(w) for w in others]
                # The frog stands in the bottom-right quarter.
                return next((g for g in places if g[0] > width // 2 and g[1] > height // 2), None)

            x, y, w, h = wait_until(frog, timeout=15, what="the frog's window in the corner")
            print(f"{ratio}: the frog's window at {(x, y, w, h)} on {width} x {height}", flush=True)
            check(x + w <= width and y + h <= height,
                  f"at {ratio} the frog's window ({x}, {y}, {w} x {h}) ends past {width} x {height}")

            # The frog's menu, opened on the frog as a child does, pushed against the screen's edges.
            before = set(d.windows_of(game))
            d.xdotool("mousemove", x + w // 2, y + h // 2, "click", 3)

            def popup():
                new = [g for g in map(d.geometry, set(d.windows_of(game)) - before) if g[2] > 20]
                return new[0] if new else None

            px, py, pw, ph = wait_until(popup, timeout=10, what="the frog's menu")
            print(f"{ratio}: the frog's menu at {(px, py, pw, ph)}", flush=True)
            check(px >= 0 and py >= 0 and px + pw <= width and py + ph <= height,
                  f"at {ratio} the frog's menu ({px}, {py}, {pw} x {ph}) ends past {width} x {height}")
            d.xdotool("key", "Escape")
            time.sleep(0.3)

            mx, my, _, _ = d.geometry(menu)
            win = d.open_by_click(int(mx + 200 * r), int(my + 128 * r), "Расставь картинки")

            def settled():
                asked = asked_size(d, win)
                return asked and d.geometry(win)[2:] == asked

            try:
                wait_until(settled, timeout=5, what="the exercise window at the size the game draws")
            except desktop.Failure:
                raise desktop.Failure(f"{wm} at {ratio}: the exercise window is {d.geometry(win)[2:]}, "
                                      f"the game draws {asked_size(d, win)}") from None
            print(f"{ratio}: the exercise window {d.geometry(win)[2:]}", flush=True)


if __name__ == "__main__":
    desktop.main(test)
