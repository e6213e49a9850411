"""The frog on a real X server under a window manager, without a compositor: while it
plays the sad and the praise animations, every picture the screen holds of it is one of
its frames, drawn whole within its own outline. A window whose new outline shows the
old picture (or the other way round) shows black crescents round the frog or cuts it.

The server's framebuffer is a memory-mapped file (Xvfb -fbdir), read every few ms. A
picture counts when two reads 3 ms apart agree: a read that meets the server in the
middle of drawing does not, nor does the instant between an outline's request and the
rest of its picture's bytes reaching a slow server; a picture that stays long enough to
be seen (a wrong one stood about 10 ms) does.
"""

import mmap
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time

import desktop
from desktop import Desktop, Skip, check, wait_until

MENU = "Клетомир - Главное меню"
ROOT = b"\xff\xff\xff"  # -wr: a white root, no colour of the transparent parts
SAD, PRAISE = 7, 6
STABLE = 0.003  # seconds a picture must stand to count


def read_library(path):
    """(width, height, PNG bytes of each frame at 1x, animations as (kind, [frame, ...]), idle)."""
    with open(path, "rb") as f:
        data = f.read()
    magic, version, width, height, count, animations, _, _, idle = struct.unpack("<8sHHHHHHHH", data[:24])
    check(magic == b"ACTORLIB" and version in (1, 2), "rana.aal is no actor library this test reads")
    at = 24
    second = 0
    if version == 2:
        _, second = struct.unpack("<II", data[24:32])
        at = 32
    frames = []
    for _ in range(count):
        (length,) = struct.unpack("<I", data[at:at + 4])
        at += 8 if version == 2 else 4
        frames.append(data[at:at + length])
        at += length
    at += second
    result = []
    for _ in range(animations):
        kind, name_length = struct.unpack("<HB", data[at:at + 3])
        at += 3 + name_length
        (steps,) = struct.unpack("<H", data[at:at + 2])
        at += 2
        result.append((kind, [struct.unpack("<HH", data[at + 4 * i:at + 4 * i + 4])[0] for i in range(steps)]))
        at += 4 * steps
    return width, height, frames, result, idle


def premultiply(c, a):
    t = c * a
    return (t + (t >> 8) + 0x80) >> 8


def drawn_frames(png_frames, indices, width, height, workdir):
    """What the screen holds of each frame without a compositor, as 32-bit BGRX rows: the
    premultiplied colour where the frame is opaque enough to be in the outline, the root
    elsewhere. ImageMagick decodes the PNGs."""
    drawn = {}
    for index in sorted(indices):
        path = os.path.join(workdir, f"{index}.png")
        with open(path, "wb") as f:
            f.write(png_frames[index])
        rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
        check(len(rgba) == width * height * 4, f"frame {index} did not decode to {width} x {height}")
        out = bytearray(width * height * 4)
        for i in range(width * height):
            r, g, b, a = rgba[4 * i:4 * i + 4]
            if a >= 128:
                out[4 * i:4 * i + 3] = bytes((premultiply(b, a), premultiply(g, a), premultiply(r, a)))
            else:
                out[4 * i:4 * i + 3] = ROOT
        drawn[index] = bytes(out)
    return drawn


def rgb_only(image):
    """The colour bytes of BGRX pixels (planes apart): the fourth byte is not shown."""
    return image[0::4] + image[1::4] + image[2::4]


def test():
    reason = os.environ.get("KLETOMIR_FRAMEBUFFER_SKIP")
    if reason:
        raise Skip(reason)
    for tool in ("convert",):
        if not shutil.which(tool):
            raise Skip(f"{tool} (imagemagick) is not installed")
    folder = desktop.game_dir()
    width, height, png_frames, animations, idle = read_library(os.path.join(folder, "rana.aal"))
    shown_by_test = {frame for kind, frames in animations if kind in (SAD, PRAISE) for frame in frames}
    shown_by_test |= set(animations[idle][1])

    with tempfile.TemporaryDirectory(prefix="kletomir-fb-") as fbdir, Desktop(wm="openbox", server_args=["-fbdir", fbdir, "-wr"]) as d:
        drawn = drawn_frames(png_frames, shown_by_test, width, height, fbdir)
        known = {rgb_only(image): index for index, image in drawn.items()}
        with open(os.path.join(fbdir, "Xvfb_screen0"), "rb") as f:
            fb = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
        header = struct.unpack(">25I", fb[:100])
        check(header[11] == 32 and header[7] == 0, "the framebuffer is not 32-bit little-endian")
        offset, line = header[0] + header[19] * 12, header[12]
        screen_w, screen_h = header[4], header[5]

        # The frog stands in the screen's bottom-right corner, 150 px from its edges.
        x, y = screen_w - 150, screen_h - 150

        def crop():
            return b"".join(fb[offset + (y + r) * line + x * 4:offset + (y + r) * line + (x + width) * 4]
                            for r in range(height))

        empty = rgb_only((ROOT + b"\x00") * (width * height))
        game = d.start_game(probe=True, env_extra={"KLETOMIR_PLAY": f"{SAD},{PRAISE}"})
        seen, bad, changes = {}, [], 0
        previous = None
        started = time.monotonic()
        # Start-up, one second of rest, then both animations (at most 2.5 s and 1.9 s).
        while time.monotonic() - started < 8.0:
            first = crop()
            time.sleep(STABLE)
            second = crop()
            if first != second:
                continue
            picture = rgb_only(first)
            if picture != previous:
                changes += 1
                previous = picture
                if picture != empty:
                    frame = known.get(picture)
                    if frame is None:
                        bad.append((round(time.monotonic() - started, 3), first))
                    else:
                        seen[frame] = seen.get(frame, 0) + 1
        check(game.poll() is None, "the game ended by itself: " + d.log("kletomir_probe.log"))
        tree = d._run(["xwininfo", "-root", "-children"])
        places = [tuple(int(v) for v in m) for m in re.findall(r"\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s", tree)]
        check((width, height, x, y) in places, f"no {width} x {height} window at ({x}, {y}): {places}")
        check(len(seen) >= 20, f"the frog showed only {len(seen)} of its frames in the corner: did it play?")
        if bad:
            when, picture = bad[0]
            path = os.path.join(tempfile.gettempdir(), "kletomir-frog-mismatch.ppm")
            with open(path, "wb") as out:
                out.write(b"P6 %d %d 255\n" % (width, height))
                out.write(bytes(c for i in range(0, len(picture), 4) for c in picture[i:i + 3][::-1]))
            check(False, f"{len(bad)} of {changes} pictures of the frog were no frame of it "
                         f"(outline and picture apart); the first at {when} s, saved as {path}")


if __name__ == "__main__":
    desktop.main(test)
