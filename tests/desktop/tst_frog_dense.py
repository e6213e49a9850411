"""The frog on a real X server at device pixel ratio 2 (QT_SCALE_FACTOR=2 on a 2048 x 1536
screen): its window is twice its logical size in device pixels, and its outline follows
the frame at device pixels. Qt sets window shapes in logical pixels only, enlarged to
steps of two device pixels; the game sets the frog's shape itself through the X shape
extension. Read back off the screen (a white root shows where the window is cut away),
the outline's left and right edges then also fall on odd device columns, and the two
device rows of a logical row differ somewhere.
"""

import os
import re
import shutil
import struct
import subprocess

import desktop
from desktop import Desktop, Skip, check, wait_until

MENU = "Клетомир - Главное меню"


def frog_size(folder):
    with open(os.path.join(folder, "rana.aal"), "rb") as f:
        magic, version, width, height = struct.unpack("<8sHHH", f.read(14))
    check(magic == b"ACTORLIB", "rana.aal is no actor library")
    return width, height


def test():
    if not shutil.which("import"):
        raise Skip("import (imagemagick) is not installed")
    folder = desktop.game_dir()
    width, height = frog_size(folder)
    dw, dh = 2 * width, 2 * height
    with Desktop(wm="openbox", size=(2048, 1536), server_args=["-wr"]) as d:
        d.start_game(env_extra={"QT_SCALE_FACTOR": "2"})
        d.wait_window(MENU)

        def frog_place():
            tree = d._run(["xwininfo", "-root", "-children"])
            places = [tuple(int(v) for v in m) for m in re.findall(r"\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s", tree)]
            return next(((x, y) for w, h, x, y in places if (w, h) == (dw, dh)), None)

        x, y = wait_until(frog_place, timeout=15, what=f"a {dw} x {dh} frog window")

        def edges():
            rgb = subprocess.run(["import", "-window", "root", "-crop", f"{dw}x{dh}+{x}+{y}", "-depth", "8", "rgb:-"],
                                 env=d.env, capture_output=True, timeout=20).stdout
            if len(rgb) != dw * dh * 3:
                return None
            rows = []
            for r in range(dh):
                line = rgb[r * dw * 3:(r + 1) * dw * 3]
                drawn = [c for c in range(dw) if line[3 * c:3 * c + 3] != b"\xff\xff\xff"]
                rows.append((drawn[0], drawn[-1]) if drawn else None)
            # Wait for the frog's picture: most rows hold some of it.
            return rows if sum(1 for e in rows if e) > dh // 2 else None

        rows = wait_until(edges, timeout=15, what="the frog drawn on the screen")
        ends = [e for e in rows if e]
        odd = sum(1 for left, right in ends if left % 2 == 1 or right % 2 == 0)
        pairs_differ = sum(1 for r in range(0, dh - 1, 2) if rows[r] != rows[r + 1])
        check(odd > 0, "every edge of the frog's outline lies on a step of two device pixels: "
                       "the shape is the logical one enlarged")
        check(pairs_differ > 0, "each pair of device rows has the same outline: the shape is the logical one enlarged")


if __name__ == "__main__":
    desktop.main(test)
