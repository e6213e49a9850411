"""The X display the benchmarks run their X11 figures on.

A display given by number is used as it is: it must keep a client for the whole run
(a window manager, say), or the server resets after each program and the next one
waits for it. Without one, the shared test helper (tests/desktop/desktop.py) starts
an Xvfb that never resets with openbox on a free display, and stops both after.
"""
import contextlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "desktop"))
import desktop  # noqa: E402


@contextlib.contextmanager
def x_display(display=None, server_args=(), size=(1024, 768)):
    """Yields (environment for the programs, description of the display); None when none can start.

    `size` is the screen of the Xvfb started here; a display given is used at its own size."""
    if display:
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        yield env, f"display {display} as given"
        return
    try:
        with desktop.Desktop(wm="openbox", size=size, server_args=list(server_args)) as d:
            yield dict(d.env, QT_QPA_PLATFORM="xcb"), f"Xvfb {d.display} {size[0]}x{size[1]} with openbox (started here)"
    except desktop.Skip as skip:
        print(f"X11 figures skipped: {skip}", file=sys.stderr)
        yield None, str(skip)


def add_argument(parser):
    parser.add_argument("--display", help="an X display to run on, e.g. :5, that keeps a client (a window"
                                          " manager) all the time; without it Xvfb and openbox are started")
