"""The menu, the difficulty dialog and the hint balloons on a desktop: the menu's
see-through corners show what was there before it (not black, where the window system
ignores its shape); a click on the menu beside the open dialog leaves the dialog above the
menu, and the dialog still answers; the first hint of an exercise stands beside the frog,
its tail at it. Under weston the desktop runs with a
seat (weston in a window of an Xvfb), so that it can be clicked."""

import os
import re
import subprocess
import sys
import time

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"
DIALOG = "Сложность"
PLACEMENT = "Расставь картинки"
HINT = "Dorize"


def click(d, x, y):
    if d.seat:
        d.seat_click(x, y)
    else:
        d.xdotool("mousemove", x, y, "click", 1)


def open_by_click(d, x, y, name, tries=3):
    for attempt in range(1, tries + 1):
        click(d, x, y)
        try:
            return d.wait_window(name, timeout=10 if attempt < tries else 30)
        except desktop.Failure:
            if attempt == tries:
                raise
            print(f"note: click {attempt} at ({x}, {y}) opened no {name!r}; clicking again", file=sys.stderr)


def standing(d, win):
    last = [None]

    def still():
        now = d.geometry(win)
        same = now == last[0]
        last[0] = now
        return now if same else None

    return wait_until(still, timeout=10, step=0.2, what="the window standing still")


def steady_pixel(d, x, y):
    last = [None]

    def same():
        now = d.pixel(x, y)
        was, last[0] = last[0], now
        return now if now == was else None

    return wait_until(same, timeout=10, step=0.2, what=f"the screen at ({x}, {y}) painted")


def inside(point, rect, grow=0):
    x, y, w, h = rect
    return x - grow <= point[0] < x + w + grow and y - grow <= point[1] < y + h + grow


def picture_pixel(path, x, y):
    out = subprocess.run(["convert", path, "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                         capture_output=True, text=True, timeout=20).stdout
    m = re.search(r"\((\d+),(\d+),(\d+)", out.splitlines()[-1])
    return tuple(int(v) for v in m.groups())


def settled_screen(d):
    """A picture of the screen once the desktop has drawn itself (two pictures alike)."""
    shots = [os.path.join(d.runtime_dir, f"before-{i}.png") for i in (0, 1)]
    turn = [0]

    def alike():
        d.screenshot(shots[turn[0] % 2])
        turn[0] += 1
        if turn[0] < 2:
            return None
        same = subprocess.run(["compare", "-metric", "AE", shots[0], shots[1], "null:"],
                              capture_output=True, text=True, timeout=20).stderr.strip()
        return shots[0] if same == "0" else None

    return wait_until(alike, timeout=20, step=0.5, what="the desktop drawn before the game starts")


def corners_see_through(d, menu, before):
    mx, my, _, _ = d.geometry(menu)
    # Points of the menu's picture that are see-through: the top-right and the bottom-left corner.
    for px, py in ((392, 4), (1, 298)):
        x, y = mx + px, my + py
        was = picture_pixel(before, x, y)
        now = steady_pixel(d, x, y)
        # What was there, give or take a background's dithering; under weston beneath the
        # soft shadow it draws round every window (darker, never black).
        near = all(abs(a - b) <= 3 for a, b in zip(now, was))
        shaded = d.wm == "weston" and all(0.4 * b <= a <= b + 3 for a, b in zip(now, was))
        check(near or shaded, f"the menu's see-through corner at {(x, y)} shows {now}, not what was there: {was}")
    print(f"{d.wm}: the menu's corners show the desktop behind it", flush=True)


def dialog_stays_above(d, menu):
    mx, my, _, _ = d.geometry(menu)
    dialog = open_by_click(d, mx + 200, my + 184, DIALOG)
    rect = standing(d, dialog)
    dx, dy, dw, dh = rect
    probe = (dx + dw - 6, dy + dh - 6)
    colour = steady_pixel(d, *probe)
    # On the menu's board, away from its buttons and from the dialog and its frame.
    beside = next(((mx + px, my + py) for px, py in ((20, 150), (20, 60), (380, 150), (30, 280), (370, 280))
                   if not inside((mx + px, my + py), rect, grow=50)), None)
    check(beside is not None, f"no point of the menu {d.geometry(menu)} lies beside the dialog {rect}")
    click(d, *beside)
    # Watched for a while: a window manager raises a clicked window at once.
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        now = d.pixel(*probe)
        check(now == colour, f"after a click on the menu at {beside} the dialog {rect} is covered: "
                             f"the screen at {probe} is {now}, the dialog's {colour}")
        time.sleep(0.1)
    # And it answers: «Трудно» closes it.
    click(d, dx + 40, dy + 80)
    wait_until(lambda: not d.viewable(dialog), timeout=10, what="the dialog to close on «Трудно»")
    print(f"{d.wm}: dialog {rect} stayed above the menu after a click at {beside}", flush=True)


def hint_beside_frog(d, game, menu):
    mx, my, _, _ = d.geometry(menu)
    open_by_click(d, mx + 200, my + 128, PLACEMENT)
    hint = d.wait_window(HINT)
    balloon = standing(d, hint)
    # The frog's window is the game's only other one that takes no part in the exercise.
    exercise = d.window_ids(PLACEMENT)
    frogs = wait_until(lambda: [w for w in d.windows_of(game) if w != hint and w not in exercise
                                and d.geometry(w)[2:] != (1, 1)], timeout=10, what="the frog's window")
    check(len(frogs) == 1, f"the game's windows beside the exercise and the hint: {frogs}")
    frog = d.geometry(frogs[0])
    bx, by, bw, bh = balloon
    fx, fy, fw, fh = frog
    # The balloon touches the frog's box (its tail reaches a little into it) and stands beside it.
    touches = bx < fx + fw and fx < bx + bw and by < fy + fh and fy < by + bh
    centre = (bx + bw // 2, by + bh // 2)
    check(touches and not inside(centre, frog),
          f"the hint {balloon} does not stand beside the frog {frog}")
    print(f"{d.wm}: hint {balloon} beside the frog {frog}", flush=True)


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    with Desktop(wm=wm, seat=wm == "weston") as d:
        before = settled_screen(d)
        game = d.start_game()
        menu = d.wait_menu_ready(game, MENU)
        corners_see_through(d, menu, before)
        dialog_stays_above(d, menu)
        hint_beside_frog(d, game, menu)
        check(game.poll() is None, "the game ended by itself: " + d.log("kletomir.log"))


if __name__ == "__main__":
    desktop.main(test)
