"""The game's windows under a real window manager, whatever frame it draws: the menu
centred on the screen, the frog in the bottom-right corner, the difficulty dialog
centred over the menu with room for its caption, and both exercise windows at every
level with the client area that holds their whole layout, centred on the screen by the
rectangle the window manager really draws around them."""

import sys

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"
DIALOG = "Сложность"
EXERCISES = (("Поставь координаты", 88), ("Расставь картинки", 128))
# Client areas of the exercise windows at the three levels: the whole layout.
CLIENT = {1: (385, 283), 2: (451, 349), 3: (517, 415)}
SCREEN = (1024, 768)
# Where the radio buttons of the levels stand in the dialog's client area.
LEVEL_AT = {1: (18, 16), 2: (18, 48), 3: (18, 80)}
# The pictures of the game's icon.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def wait_outer(d, win, want, what):
    """Waits until the window's outer rectangle satisfies want(outer, client); returns both."""
    def state():
        outer = d.outer_geometry(win)
        if outer is None:
            return None
        client = d.geometry(win)
        return (outer, client) if want(outer, client) else None

    try:
        return wait_until(state, timeout=10, what=what)
    except desktop.Failure:
        raise desktop.Failure(f"{what}: the window is at {d.geometry(win)} with the frame "
                              f"{d.frame_extents(win)} (left, right, top, bottom)")


def open_dialog(d, menu_at):
    return d.open_by_click(menu_at[0] + 200, menu_at[1] + 184, DIALOG)


def test():
    wm = sys.argv[1] if len(sys.argv) > 1 else "openbox"
    with Desktop(wm=wm, size=SCREEN) as d:
        game = d.start_game()
        menu = d.wait_window(MENU)
        wait_until(lambda: d.geometry(menu) == (312, 234, 399, 300), timeout=10,
                   what="the menu at (312, 234), 399 x 300")
        menu_at = (312, 234)

        def frog():
            others = [w for w in d.windows_of(game) if w != menu]
            return next((g for g in map(d.geometry, others) if g[:2] == (874, 618)), None)

        wait_until(frog, timeout=10, what="the frog at (874, 618)")

        # The icon comes after the menu's first paint, at every size it is drawn in.
        sizes = [(n, n) for n in ICON_SIZES]
        frog_window = next(w for w in d.windows_of(game) if w != menu and d.geometry(w)[:2] == (874, 618))
        for win, name in ((menu, "the menu"), (frog_window, "the frog")):
            wait_until(lambda: d.icon_sizes(win) == sizes, timeout=10, what=f"{name} wearing the icon at {ICON_SIZES}")

        # The dialog: centred over the menu by its real outer rectangle, wider than written
        # so that the caption has room, as high as written.
        dialog = open_dialog(d, menu_at)

        def centred_over_menu(outer, client):
            x, y, w, h = outer
            return (x, y) == (max(0, 312 + (399 - w) // 2), max(0, 234 + (300 - h) // 2))

        outer, client = wait_outer(d, dialog, centred_over_menu, "the dialog centred over the menu")
        check(client[3] == 101 and client[2] > 127, f"the dialog's client area is {client[2]} x {client[3]}")
        check(d.icon_sizes(dialog) == sizes, f"the dialog's icon has the sizes {d.icon_sizes(dialog)}")
        print(f"{wm}: dialog outer {outer}, client {client[2]} x {client[3]}", flush=True)
        d.close_window(dialog)

        for level in (1, 2, 3):
            if level != 1:
                wait_until(lambda: d.viewable(menu), timeout=10, what="the menu back")
                dialog = open_dialog(d, menu_at)
                x, y, _, _ = d.geometry(dialog)
                d.xdotool("mousemove", x + LEVEL_AT[level][0], y + LEVEL_AT[level][1], "click", 1)
                wait_until(lambda: not d.viewable(dialog), timeout=10, what=f"the dialog closed by level {level}")
            for title, button_y in EXERCISES:
                wait_until(lambda: d.viewable(menu), timeout=10, what="the menu back")
                win = d.open_by_click(menu_at[0] + 200, menu_at[1] + button_y, title)
                width, height = CLIENT[level]

                def placed(outer, client):
                    x, y, w, h = outer
                    return (client[2:] == (width, height)
                            and (x, y) == ((SCREEN[0] - w) // 2, (SCREEN[1] - h) // 2))

                outer, client = wait_outer(d, win, placed,
                                           f"«{title}» at level {level}: client {width} x {height}, centred")
                print(f"{wm}: «{title}» level {level}: outer {outer}, client {client[2]} x {client[3]}", flush=True)
                d.close_window(win)

        wait_until(lambda: d.viewable(menu), timeout=10, what="the menu back")
        d.xdotool("mousemove", menu_at[0] + 200, menu_at[1] + 224, "click", 1)
        wait_until(lambda: game.poll() is not None, timeout=10, what="the game to end after «Выход»")
        check(game.returncode == 0, f"the game exited with {game.returncode}")


if __name__ == "__main__":
    desktop.main(test)
