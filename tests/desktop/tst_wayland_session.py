"""The game on a Wayland session (a headless weston): it asks for X11 first, so with
XWayland there it comes up on weston's X display and paints its menu; with no X server
it falls back to native Wayland and still starts; an explicit offscreen platform is
left alone. On GNOME's mutter and on KDE's kwin as Wayland compositors the game, on
their XWayland, stands where it stands on X11: menu centred, dialog centred over it;
under kwin without XWayland it comes up on native Wayland. The platform each run used is
read from Qt's own plugin log."""

import re
import sys

import desktop
from desktop import PLUGIN_LOG_ENV, Desktop, check, platforms_loaded, wait_until

MENU = "Клетомир - Главное меню"


def wait_painted(d, menu):
    """Waits until the menu's pixels are the menu's, not the black of an unpainted window."""
    def painted():
        width, height, rgb = d.window_image(menu)
        at = lambda px, py: tuple(rgb[3 * (py * width + px):3 * (py * width + px) + 3])
        samples = [at(width // 2, 150), at(200, 20), at(30, 150)]
        return len(set(samples)) > 1 and all(sum(c) > 60 for c in samples)

    wait_until(painted, timeout=15, what="the menu's first paint on XWayland")


def on_xwayland():
    with Desktop(wm="weston") as d:
        check("QT_QPA_PLATFORM" not in d.env and d.env.get("XDG_SESSION_TYPE") == "wayland",
              "the session is not a plain Wayland session")
        game = d.start_game(env_extra=PLUGIN_LOG_ENV)
        menu = d.wait_window(MENU)
        x, y, w, h = d.geometry(menu)
        check((w, h) == (399, 300), f"the menu is {w} x {h}, not 399 x 300")

        wait_painted(d, menu)
        check(game.poll() is None, "the game ended by itself: " + d.log("kletomir.log"))
        used = platforms_loaded(d.read_log("kletomir.log"))
        check(used and used[-1] == "xcb", f"platform plugins loaded: {used}, not xcb")
        print(f"weston with XWayland: the game used {used[-1]} (loaded: {used}); menu at {x},{y}", flush=True)
        # The headless weston has no seat: XWayland cannot take xdotool's input, so the game
        # is stopped with the desktop.


def menu_surface_committed(log):
    """Whether the menu's Wayland toplevel got its title and then a buffer on its surface."""
    surface_of = dict(re.findall(r"get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", log))
    toplevel_of = {top: surface_of.get(xs) for xs, top in
                   re.findall(r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)", log)}
    titled = re.search(r"xdg_toplevel@(\d+)\.set_title\(\"" + re.escape(MENU) + r"\"\)", log)
    if not titled or not toplevel_of.get(titled.group(1)):
        return False
    surface = toplevel_of[titled.group(1)]
    after = log[titled.end():]
    attached = re.search(r"wl_surface@" + surface + r"\.attach\(wl_buffer@", after)
    return bool(attached and re.search(r"wl_surface@" + surface + r"\.commit\(\)", after[attached.end():]))


def without_x(wm="weston"):
    with Desktop(wm=wm, xwayland=False) as d:
        check("DISPLAY" not in d.env, "an X display is still named")
        game = d.start_game(env_extra=dict(PLUGIN_LOG_ENV, WAYLAND_DEBUG="client"))
        wait_until(lambda: menu_surface_committed(d.read_log("kletomir.log")) or game.poll() is not None,
                   timeout=20, what="the menu's first frame on Wayland")
        check(game.poll() is None, "the game ended on Wayland: " + d.log("kletomir.log"))
        used = platforms_loaded(d.read_log("kletomir.log"))
        check(used and used[0] == "xcb" and used[-1].startswith("wayland"),
              f"platform plugins loaded: {used}, not xcb then wayland")
        print(f"{wm} without X: the game used {used[-1]} (loaded: {used})", flush=True)


def offscreen_kept():
    with Desktop(wm="weston") as d:
        # The test build ends after its first paint; the menu must never reach weston's X display.
        game = d.start_game(probe=True, env_extra=dict(PLUGIN_LOG_ENV, QT_QPA_PLATFORM="offscreen",
                                                       KLETOMIR_FIRST_PAINT="1"))
        wait_until(lambda: game.poll() is not None, timeout=20, what="the offscreen run's first paint")
        log = d.read_log("kletomir_probe.log")
        check(game.returncode == 0 and "first-paint" in log, "the offscreen run did not paint: " + log[-2000:])
        used = platforms_loaded(log)
        check(used == ["offscreen"], f"platform plugins loaded: {used}, not offscreen alone")
        check(not d.window_ids(MENU, visible=False), "the menu appeared on weston's X display")
        print(f"weston, QT_QPA_PLATFORM=offscreen: the game used {used[-1]}", flush=True)


def on_compositor_xwayland(wm):
    """The game on the XWayland of a compositor that manages its X windows itself."""
    with Desktop(wm=wm) as d:
        game = d.start_game(env_extra=PLUGIN_LOG_ENV)
        menu = d.wait_window(MENU)
        wait_until(lambda: d.geometry(menu) == (312, 234, 399, 300), timeout=10,
                   what=f"the menu at (312, 234), 399 x 300, on {wm}'s XWayland")
        wait_painted(d, menu)
        used = platforms_loaded(d.read_log("kletomir.log"))
        check(used and used[-1] == "xcb", f"platform plugins loaded: {used}, not xcb")
        # The compositor's own window manager frames the dialog; it stands centred over the menu.
        dialog = d.open_by_click(312 + 200, 234 + 184, "Сложность")

        def centred():
            outer = d.outer_geometry(dialog)
            if outer is None:
                return None
            x, y, w, h = outer
            return outer if (x, y) == (312 + (399 - w) // 2, 234 + (300 - h) // 2) else None

        outer = wait_until(centred, timeout=10, what=f"the dialog centred over the menu under {wm}")
        print(f"{wm}: the game used {used[-1]} (loaded: {used}); dialog outer {outer}", flush=True)
        check(game.poll() is None, "the game ended by itself: " + d.log("kletomir.log"))


def test():
    # "weston" (default): XWayland, no X server, offscreen kept; "mutter": mutter's Wayland
    # session; "kwin": kwin's, with XWayland and without.
    which = sys.argv[1] if len(sys.argv) > 1 else "weston"
    if which == "mutter":
        on_compositor_xwayland("mutter-wayland")
        return
    if which == "kwin":
        on_compositor_xwayland("kwin-wayland")
        without_x("kwin-wayland")
        return
    on_xwayland()
    without_x()
    offscreen_kept()


if __name__ == "__main__":
    desktop.main(test)
