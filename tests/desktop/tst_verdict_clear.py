"""At the hardest level the verdict balloon stands beside the frog without covering the
exercise window, whose «Проверка» button the child has just pressed: under each window
manager, at ratio 1 and at a fractional one, for each exercise and for a window opened
again (KDE's window manager can report a wrong frame for a window just mapped)."""

import sys

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"
DIALOG = "Сложность"
EXERCISES = (("Поставь координаты", 88), ("Расставь картинки", 128))
# Where the hardest level's radio button stands in the dialog's client area.
HARDEST_AT = (18, 80)
# Where «Проверка» stands from the client area's bottom-right corner.
CHECK_FROM_CORNER = (78, 25)


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return max(0, min(ax + aw, bx + bw) - max(ax, bx)) * max(0, min(ay + ah, by + bh) - max(ay, by))


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    ratio = sys.argv[2] if len(sys.argv) > 2 else "1"
    r = float(ratio)
    with Desktop(wm=wm, size=(round(1024 * r), round(768 * r))) as d:
        game = d.start_game(env_extra={"QT_SCALE_FACTOR": ratio} if ratio != "1" else None)
        menu = d.wait_menu_ready(game, MENU)
        mx, my, _, _ = d.geometry(menu)
        dialog = d.open_by_click(round(mx + 200 * r), round(my + 184 * r), DIALOG)
        wait_until(lambda: d.viewable(dialog), timeout=10, what="the dialog shown")
        x, y, _, _ = d.geometry(dialog)
        d.xdotool("mousemove", round(x + HARDEST_AT[0] * r), round(y + HARDEST_AT[1] * r), "click", 1)
        wait_until(lambda: not d.viewable(dialog), timeout=10, what="the dialog closed by the hardest level")

        for title, button_y in EXERCISES:
            for opening in (1, 2):
                wait_until(lambda: d.viewable(menu), timeout=10, what="the menu back")
                win = d.open_by_click(round(mx + 200 * r), round(my + button_y * r), title)
                last = [None]

                def still():
                    now = (d.geometry(win), d.outer_geometry(win))
                    same = now == last[0] and now[1] is not None
                    last[0] = now
                    return same

                wait_until(still, timeout=10, step=0.2, what=f"«{title}» standing still")
                client, outer = last[0]
                known = set(d.windows_of(game))
                x, y, w, h = client
                d.xdotool("mousemove", round(x + w - CHECK_FROM_CORNER[0] * r),
                          round(y + h - CHECK_FROM_CORNER[1] * r), "click", 1)
                balloon = wait_until(
                    lambda: next((b for b in d.windows_of(game) if b not in known and d.viewable(b)), None),
                    timeout=10, what=f"the verdict balloon after «Проверка» in «{title}»")
                placed = d.geometry(balloon)
                covered = overlap(placed, outer)
                print(f"{wm} {ratio}: «{title}» ({opening}) at {outer}, the balloon at {placed}", flush=True)
                check(covered == 0, f"{wm} at {ratio}: the verdict balloon at {placed} covers {covered} pixels "
                                    f"of «{title}» at {outer} (opened {opening} time(s))")
                d.close_window(balloon)
                d.close_window(win)


if __name__ == "__main__":
    desktop.main(test)
