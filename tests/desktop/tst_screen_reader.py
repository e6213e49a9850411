"""What a screen reader finds over the accessibility bus (AT-SPI) in «Расставь картинки»,
played by the keyboard: the strip's pictures, the board's picture with its cell and the
focused keyboard cell, and after «Проверка» the verdicts of the table's cells and the
framed mistake, all as names of the accessible objects. The bus and its registry are
started for the desktop; the tree is read with gdbus, as a reader's library reads it."""

import os
import re
import shutil
import subprocess

import desktop
from desktop import Desktop, check, wait_until

MENU = "Клетомир - Главное меню"
PLACEMENT = "Расставь картинки"
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# AT-SPI's state bits.
FOCUSED = 12
SELECTED = 23


class Reader:
    """Reads the game's accessible tree on the desktop's accessibility bus."""

    def __init__(self, d, address):
        self.d = d
        self.address = address

    def _call(self, dest, path, method, *args):
        res = subprocess.run(["gdbus", "call", "--address", self.address, "--dest", dest, "--object-path", path,
                              "--method", method, *args], env=self.d.env, capture_output=True, text=True, timeout=20)
        if res.returncode != 0:
            raise desktop.Failure(f"{method} on {path}: {res.stderr.strip()}")
        return res.stdout.strip()

    def children(self, node):
        out = self._call(*node, "org.a11y.atspi.Accessible.GetChildren")
        return re.findall(r"\('([^']*)', (?:objectpath )?'([^']*)'\)", out)

    def name(self, node):
        out = self._call(*node, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible", "Name")
        m = re.match(r"\(<'(.*)'>,\)$", out, re.S)
        return m.group(1) if m else ""

    def role(self, node):
        out = self._call(*node, "org.a11y.atspi.Accessible.GetRoleName")
        return out.strip("(),'")

    def states(self, node):
        words = [int(w) for w in re.findall(r"\b\d+\b", self._call(*node, "org.a11y.atspi.Accessible.GetState"))]
        return {32 * i + bit for i, word in enumerate(words) for bit in range(32) if word >> bit & 1}

    def extents(self, node):
        out = self._call(*node, "org.a11y.atspi.Component.GetExtents", "0")
        return tuple(int(v) for v in re.findall(r"-?\d+", out))

    def find(self, node, role, name=None):
        """The first object below node with the role (and the name), depth first."""
        for child in self.children(node):
            if self.role(child) == role and (name is None or self.name(child) == name):
                return child
            found = self.find(child, role, name)
            if found:
                return found
        return None

    def app(self):
        for node in self.children(("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")):
            if self.name(node) == "Клетомир":
                return node
        return None


def test():
    for tool in ("gdbus", LAUNCHER):
        if not shutil.which(tool):
            raise desktop.Skip(f"{tool} is not installed")
    with Desktop(wm="openbox") as d:
        d.start([LAUNCHER, "--launch-immediately"], log_name="at-spi.log")

        def bus_address():
            res = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                                  "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                                 env=d.env, capture_output=True, text=True, timeout=20)
            m = re.search(r"'(unix:[^']*)'", res.stdout)
            return m.group(1) if m else None

        try:
            address = wait_until(bus_address, timeout=15, what="the accessibility bus")
        except desktop.Failure:
            raise desktop.Skip("the accessibility bus did not start: " + d.log("at-spi.log"))
        reader = Reader(d, address)
        # Qt's bridge joins the bus when a reader is running; here none is, so it is asked to.
        d.start_game(env_extra={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        d.wait_window(MENU)
        app = wait_until(reader.app, timeout=20, what="the game on the accessibility bus")
        menu = wait_until(lambda: reader.find(app, "push button", PLACEMENT), timeout=20, what="the menu's buttons")
        x, y, w, h = reader.extents(menu)
        d.open_by_click(x + w // 2, y + h // 2, PLACEMENT)

        def window():
            for node in reader.children(app):
                if reader.name(node) == PLACEMENT:
                    return node
            return None

        win = wait_until(window, timeout=20, what="the placement window in the tree")
        board = reader.find(win, "list", "Доска")
        strip = reader.find(win, "list", "Картинки")
        check(board and strip, "the board and the strip are lists named «Доска» and «Картинки»")
        places = [reader.name(n) for n in reader.children(strip)]
        check(places == [f"Картинка {k} — {p}, не на доске"
                         for k, p in enumerate(("яблоко", "солнце", "рыбка", "машина", "цветок"), 1)],
              f"the strip's places: {places}")

        # Picture 3 chosen by its digit, put on (2, 2) with the arrows and Space.
        d.xdotool("key", "3", "Right", "Up", "space")

        def board_items():
            items = [(reader.name(n), reader.states(n)) for n in reader.children(board)]
            return items if [name for name, _ in items] == ["рыбка, икс 2, игрек 2"] else None

        items = wait_until(board_items, timeout=10, what="the picture on the board in the tree")
        check(FOCUSED in items[0][1], "the keyboard's cell is the focused item")
        third = reader.children(strip)[2]
        check(reader.name(third) == "Картинка 3 — рыбка, на доске, выбрана", f"place 3: {reader.name(third)}")
        check(SELECTED in reader.states(third), "the chosen picture is selected")

        check_button = reader.find(win, "push button", "Проверка")
        x, y, w, h = reader.extents(check_button)
        d.xdotool("mousemove", x + w // 2, y + h // 2, "click", 1)
        table = reader.find(win, "table")

        def cells():
            names = [reader.name(n) for n in reader.children(table) if reader.role(n) == "cell"]
            return names if names and all(n.endswith("верно") for n in names) else None

        names = wait_until(cells, timeout=10, what="the verdicts in the table's cells")
        third_row = names[4:6]
        right = third_row == ["2, верно", "2, верно"]
        check(right or all(n.endswith(", неверно") for n in third_row), f"row 3's cells: {third_row}")
        check(all(n.endswith(", неверно") for i, n in enumerate(names) if i // 2 != 2), f"the cells: {names}")
        board_now = [reader.name(n) for n in reader.children(board)]
        want = "рыбка, икс 2, игрек 2" + ("" if right else ", ошибка")
        check(board_now == [want], f"the board after the check: {board_now}")
        print(f"strip: {places[0]} …; board: {board_now}; table: {names}", flush=True)


if __name__ == "__main__":
    desktop.main(test)
