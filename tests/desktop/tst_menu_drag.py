"""Dragging the main menu by its background under a real window manager, as a child
does it: press, a short pause, twenty small moves over a second, release. After each
release the menu has moved by exactly the pointer's travel (within 1 px), so the
pressed point stayed under the pointer, and it stays there when the pointer moves on.
Ten drags from different background points, of different lengths and directions, in
two fresh starts of the game, and in each start one drag made while the game is
stopped (a busy machine), which must end where the button went up. Arguments: the window manager, the button (1 left,
2 middle) and a device pixel ratio (QT_SCALE_FACTOR, 1 unless given). At a ratio
above 1 the press points and the travels are in device pixels, and the menu moves
by exactly the pointer's travel: not one device pixel more or less, as moving by
whole logical pixels would give at 1.25 or 1.5."""

import os
import signal
import sys
import time

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"

# (press point in the menu, pointer travel): background points clear of the four
# buttons and of the see-through white, five drags for each start.
DRAGS = [
    ((380, 135), (60, 40)), ((30, 150), (-50, 35)), ((200, 20), (-80, -30)), ((360, 280), (25, -70)),
    ((120, 250), (100, 10)),
    ((60, 40), (7, 3)), ((340, 150), (-120, 60)), ((15, 285), (45, -45)), ((50, 60), (-15, 90)),
    ((370, 250), (130, -5)),
]

# One drag per start made while the game is stopped (see frozen_drag).
FROZEN = [((380, 135), (-40, 50)), ((30, 150), (55, -35))]


def grip_on_screen(d, menu, grip, ratio):
    """The menu's corner now, and where the pointer goes to grip it at `grip` (given at
    ratio 1; in device pixels at `ratio`). The pointer is put there."""
    x, y, _, _ = d.geometry(menu)
    px, py = x + int(grip[0] * ratio), y + int(grip[1] * ratio)
    d.xdotool("mousemove", px, py)
    time.sleep(0.2)
    return (x, y), (px, py)


def wait_menu_at(d, menu, expected, within, what):
    """Waits (3 s at most, silently) for the menu's corner within `within` px of `expected`."""
    def there():
        gx, gy, _, _ = d.geometry(menu)
        return abs(gx - expected[0]) <= within and abs(gy - expected[1]) <= within

    try:
        wait_until(there, timeout=3, what=what)
    except desktop.Failure:
        pass


def drag(d, menu, grip, travel, button, ratio=1.0):
    (x, y), (px, py) = grip_on_screen(d, menu, grip, ratio)
    d.xdotool("mousedown", button)
    time.sleep(0.3)
    for step in range(1, 21):
        d.xdotool("mousemove", px + travel[0] * step // 20, py + travel[1] * step // 20)
        time.sleep(0.05)
    d.xdotool("mouseup", button)
    wait_menu_at(d, menu, (x + travel[0], y + travel[1]), 1, "the menu at the end of the drag")
    ax, ay, _, _ = d.geometry(menu)
    # The pointer moves on with the button up: the drag is over, the menu stays.
    d.xdotool("mousemove", px + travel[0] + 37, py + travel[1] + 23)
    time.sleep(0.4)
    bx, by, _, _ = d.geometry(menu)
    return (ax - x, ay - y), (bx - x, by - y)


def frozen_drag(d, game, menu, grip, travel, button, ratio=1.0):
    """A drag the game sees only afterwards, as on a busy machine: the game is stopped
    while the button goes down, the pointer moves, the button goes up and the pointer
    moves on, and it goes on with all of that waiting in its queue. The menu must end
    where the button went up, not where the pointer is by then."""
    (x, y), (px, py) = grip_on_screen(d, menu, grip, ratio)
    os.kill(game.pid, signal.SIGSTOP)
    try:
        d.xdotool("mousedown", button)
        for step in range(1, 11):
            d.xdotool("mousemove", px + travel[0] * step // 10, py + travel[1] * step // 10)
        d.xdotool("mouseup", button)
        d.xdotool("mousemove", px + travel[0] + 37, py + travel[1] + 23)
    finally:
        os.kill(game.pid, signal.SIGCONT)
    wait_menu_at(d, menu, (x + travel[0], y + travel[1]), 0, "the menu where the button went up")
    time.sleep(0.4)
    bx, by, _, _ = d.geometry(menu)
    return (bx - x, by - y)


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    button = sys.argv[2] if len(sys.argv) > 2 else "1"
    ratio = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
    slack = 1 if ratio == 1.0 else 0
    faults = []
    for start in range(2):
        size = (int(1024 * ratio), int(768 * ratio))
        env = {"QT_SCALE_FACTOR": sys.argv[3]} if ratio != 1.0 else None
        with Desktop(wm=wm, size=size) as d:
            game = d.start_game(env_extra=env)
            menu = d.wait_menu_ready(game, MENU)
            centre = (round(312 * ratio), round(234 * ratio))
            wait_until(lambda: abs(d.geometry(menu)[0] - centre[0]) <= 1 and abs(d.geometry(menu)[1] - centre[1]) <= 1,
                       timeout=10, what="the menu centred")
            for grip, travel in DRAGS[start * 5:start * 5 + 5]:
                moved, after = drag(d, menu, grip, travel, button, ratio)
                line = (f"{wm} button {button} at {ratio}, start {start + 1}: press at {grip}, pointer {travel}, "
                        f"menu moved {moved}, after the pointer moved on {after}")
                print(line, flush=True)
                if abs(moved[0] - travel[0]) > slack or abs(moved[1] - travel[1]) > slack or after != moved:
                    faults.append(line)
                    # A move that never ended is ended the way a child would find: a left click,
                    # on the background point that was pressed, wherever the menu is now.
                    x, y, _, _ = d.geometry(menu)
                    d.xdotool("mousemove", x + int(grip[0] * ratio), y + int(grip[1] * ratio), "click", 1)
                check(game.poll() is None, "the game ended during the drags: " + d.log("kletomir.log"))
            grip, travel = FROZEN[start]
            moved = frozen_drag(d, game, menu, grip, travel, button, ratio)
            line = (f"{wm} button {button} at {ratio}, start {start + 1}: press at {grip}, pointer {travel} "
                    f"while the game was stopped, menu moved {moved}")
            print(line, flush=True)
            if abs(moved[0] - travel[0]) > slack or abs(moved[1] - travel[1]) > slack:
                faults.append(line)
            check(game.poll() is None, "the game ended during the drags: " + d.log("kletomir.log"))
    check(not faults, "drags that did not follow the pointer:\n  " + "\n  ".join(faults))


if __name__ == "__main__":
    desktop.main(test)
