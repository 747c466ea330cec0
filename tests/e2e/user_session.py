#!/usr/bin/env python3
"""A user's session with the real vyr program, driven through X with xdotool.

Starts vyr with a map on the current X display, opens the secondary map
through the File menu and the file dialog, moves a level slider in the level
dialog, rotates by a mouse drag, right-clicks a maximum, adds the peak, saves
the peak list, a POV-Ray scene and a BMP through their dialogs and quits.
Every file written is checked, and a screenshot after each step is checked
against the one before. A failed run leaves its screenshots and the log in
ARTIFACT_DIR.

usage: user_session.py VYR_BINARY EXAMPLES_DIR ARTIFACT_DIR
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

PRIMARY = "quartz_SiO2_rho_48x46x50.fou"
SECONDARY = "quartz_SiO2_rho_40x42x44.grd"
MAIN_TITLE = re.escape(PRIMARY) + " - Vyr$"


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def xdo(*args, timeout=10):
    done = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)
    return done.stdout.strip()


def poll(what, probe, timeout=15.0, interval=0.1):
    """Calls probe until it returns something true; fails after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def find_window(title_regex):
    found = xdo("search", "--onlyvisible", "--name", title_regex)
    return found.split()[0] if found else None


def wait_window(title_regex, timeout=15.0):
    return poll("window " + title_regex, lambda: find_window(title_regex), timeout)


def wait_gone(title_regex, timeout=10.0):
    poll("window " + title_regex + " to close", lambda: find_window(title_regex) is None, timeout)


def geometry(window):
    values = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def keys(*names):
    xdo("key", "--delay", "60", *names)


def type_text(text):
    xdo("type", "--delay", "15", text, timeout=60)


class Shot:
    """A screenshot of the root window (binary PPM), kept under its step's name."""

    def __init__(self, folder, name):
        self.path = os.path.join(folder, name + ".ppm")
        subprocess.run(["import", "-window", "root", "-depth", "8", self.path], check=True, timeout=30)
        with open(self.path, "rb") as f:
            data = f.read()
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        check(match is not None, "screenshot is not a PPM: " + self.path)
        self.width, self.height = int(match.group(1)), int(match.group(2))
        check(match.group(3) == b"255", "screenshot is not 8-bit: " + self.path)
        self.pixels = data[match.end():]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return self.pixels[at:at + 3]

    def lit(self, box):
        """Pixels of the box (x, y, w, h) that are not black, every second row and column."""
        x0, y0, w, h = box
        return sum(1 for y in range(y0, y0 + h, 2) for x in range(x0, x0 + w, 2)
                   if self.pixel(x, y) != b"\0\0\0")

    def changed(self, other, box):
        x0, y0, w, h = box
        return sum(1 for y in range(y0, y0 + h, 2) for x in range(x0, x0 + w, 2)
                   if self.pixel(x, y) != other.pixel(x, y))


class Session:
    def __init__(self, vyr, examples, artifacts):
        self.vyr, self.examples, self.artifacts = vyr, examples, artifacts
        self.tmp = tempfile.mkdtemp(prefix="vyr-e2e-")
        self.shots = os.path.join(self.tmp, "shots")
        self.out = os.path.join(self.tmp, "out")
        os.makedirs(self.shots)
        os.makedirs(self.out)
        self.step = 0
        self.proc = None
        self.last = None

    def environment(self):
        env = dict(os.environ)
        for name in ("config", "cache", "data", "runtime"):
            path = os.path.join(self.tmp, name)
            os.makedirs(path, mode=0o700)
            env["XDG_%s_HOME" % name.upper() if name != "runtime" else "XDG_RUNTIME_DIR"] = path
        env["HOME"] = self.tmp
        env["VYR_LOG"] = os.path.join(self.tmp, "Vyr.log")
        env["QT_QPA_PLATFORM"] = "xcb"
        env["QT_QPA_PLATFORMTHEME"] = ""  # Qt's own widgets, its own file dialog
        env.pop("QT_STYLE_OVERRIDE", None)
        return env

    def shot(self, name):
        self.step += 1
        return Shot(self.shots, "%02d-%s" % (self.step, name))

    def view_box(self):
        """The middle of the view: the window without menu, toolbar and status bar."""
        x, y, w, h = geometry(self.main)
        return (x + w // 5, y + h // 5, w * 3 // 5, h * 3 // 5)

    def wait_picture_change(self, name, minimum=50, timeout=10.0):
        """Polls screenshots until the view differs from the last one."""
        box = self.view_box()
        before = self.last
        shots = []

        def probe():
            shots.append(self.shot(name))
            return shots[-1].changed(before, box) >= minimum

        poll("the view to change after: " + name, probe, timeout, interval=0.3)
        self.last = shots[-1]
        return self.last

    def focus_main(self):
        xdo("windowfocus", "--sync", self.main)

    def menu(self, letter, downs):
        """Opens a menu by its Alt key and activates the item `downs` below the first."""
        self.focus_main()
        keys("alt+" + letter)
        if downs:
            keys(*(["Down"] * downs))
        keys("Return")

    def file_dialog(self, title, path):
        """Types a path into Qt's file dialog and accepts it."""
        dialog = wait_window("^" + title + "$")
        xdo("windowfocus", "--sync", dialog)
        keys("ctrl+a")
        type_text(path)
        # The completer's popup may take the first Return.
        end = time.monotonic() + 10
        while find_window("^" + title + "$"):
            check(time.monotonic() < end, "the %s dialog did not accept %s" % (title, path))
            keys("Return")
            time.sleep(0.5)

    def run(self):
        primary = os.path.join(self.examples, PRIMARY)
        output = open(os.path.join(self.tmp, "vyr-output.txt"), "wb")
        self.proc = subprocess.Popen([self.vyr, primary], env=self.environment(),
                                     stdout=output, stderr=subprocess.STDOUT)
        output.close()
        self.main = wait_window(MAIN_TITLE, timeout=30)
        box = self.view_box()
        first = poll("the map to be drawn",
                     lambda: (lambda s: s if s.lit(box) > 200 else None)(self.shot("start")),
                     timeout=15, interval=0.3)
        self.last = first

        # The secondary map through File > Open Secondar Model and the file dialog.
        self.menu("f", 1)
        secondary = os.path.join(self.examples, SECONDARY)
        self.file_dialog("Open", secondary)
        self.wait_picture_change("secondary-open")
        check(find_window("^Vyr$") is None, "a message came up opening the secondary map")
        with open(os.path.join(self.tmp, "Vyr.log"), encoding="latin-1") as log:
            check(secondary in log.read(), "the log does not name the secondary map")
        check(find_window(MAIN_TITLE) == self.main, "the title changed with the secondary map")

        # View > Level Control Primary Map; a scroll bar moved with the keyboard.
        self.menu("v", 2)
        dialog = wait_window("^Level Control Primary Map$")
        xdo("windowfocus", "--sync", dialog)
        self.last = self.shot("level-dialog")
        keys("Tab", "Tab", "Tab", "Tab", "Tab")  # OK, Cancel, Layer1, level 1 text: its bar
        keys(*(["Right"] * 8))
        self.wait_picture_change("level-moved")
        keys("Escape")
        wait_gone("^Level Control Primary Map$")
        self.wait_picture_change("level-closed")

        # Rotation by a left-button drag across the view.
        x, y, w, h = box
        cx, cy = x + w // 2, y + h // 2
        xdo("mousemove", "--sync", str(cx - 60), str(cy))
        xdo("mousedown", "1")
        for step in range(1, 13):
            xdo("mousemove", "--sync", str(cx - 60 + 10 * step), str(cy + 4 * step))
            time.sleep(0.03)
        xdo("mouseup", "1")
        self.wait_picture_change("rotated")

        # A right click picks the density maximum along the line of sight: the cursor shows.
        xdo("mousemove", "--sync", str(cx), str(cy))
        xdo("click", "3")
        self.wait_picture_change("picked", minimum=5)

        # Edit > Add new peak: the peak is drawn.
        self.menu("e", 0)
        self.wait_picture_change("peak-added", minimum=5)

        peaks = os.path.join(self.out, "peaks")  # the dialog adds .dat
        self.menu("f", 5)
        self.file_dialog("Save As", peaks)
        self.check_peaks(poll("the peak file", lambda: self.written(peaks + ".dat")))
        self.shot("peaks-saved")

        scene = os.path.join(self.out, "scene.pov")
        self.menu("f", 4)
        self.file_dialog("Save As", scene)
        self.check_pov(poll("the POV-Ray file", lambda: self.written(scene)))
        self.shot("pov-saved")

        picture = os.path.join(self.out, "picture.bmp")
        self.menu("f", 3)
        size = wait_window("^Save Image$")
        xdo("windowfocus", "--sync", size)
        keys("Return")  # 640 x 480
        self.file_dialog("Save As", picture)
        self.check_bmp(poll("the bitmap", lambda: self.written(picture, 921654)))
        self.shot("bmp-saved")
        check(find_window("^Vyr$") is None, "a message came up while saving")

        # File > Exit (the last item, one up from the first).
        self.focus_main()
        keys("alt+f", "Up", "Return")
        try:
            code = self.proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("vyr did not end after File > Exit")
        check(code == 0, "vyr ended with status %d" % code)

    def written(self, path, size=None):
        """The file's text once it exists with its full size (or is stable)."""
        if not os.path.exists(path):
            return None
        data = open(path, "rb").read()
        if size is not None and len(data) != size:
            return None
        if size is None:
            time.sleep(0.3)
            if open(path, "rb").read() != data or not data:
                return None
        return data

    def check_peaks(self, data):
        text = data.decode("ascii")
        check("\r" not in text, "CR in the peak file")
        lines = text.split("\n")
        check(len(lines) == 4 and lines[3] == "", "peak file: " + repr(text))
        check(lines[0] == "#EDIT" and lines[2] == "END", "peak file: " + repr(text))
        number = r"[ -]*-?\d+\.\d{6}"
        match = re.fullmatch(r"ATOM Q  1   X=(%s)  Y=(%s)  Z=(%s) " % (number, number, number),
                             lines[1])
        check(match is not None and len(lines[1]) == 53, "peak line: " + repr(lines[1]))
        for value in match.groups():
            check(len(value) == 10 and -1.0 <= float(value) <= 2.0, "peak line: " + lines[1])

    def check_pov(self, data):
        text = data.decode("ascii")
        header_path = os.path.join(os.path.dirname(self.vyr), "Vyr_POVray_head.def")
        header = []
        for line in open(header_path, encoding="ascii").read().splitlines():
            if line.startswith("//END OF FILE"):
                break
            header.append(line)
        lines = text.split("\n")
        check(lines[:len(header)] == header, "the POV file does not start with the header")
        body = lines[len(header):]
        check(body[:2] == ["union {", "union {"], "POV unions: %r" % body[:2])
        check(body[-5:] == [">", "}", "scale <1,1,-1>", "}", ""], "POV tail: %r" % body[-6:])
        matrix = body[-10:-5]
        check(matrix[0] == "matrix <", "POV matrix: %r" % matrix)
        number = r"-?\d+\.\d{6}"
        for row in matrix[1:4]:
            check(re.fullmatch(r"%s , %s , %s ," % (number, number, number), row) is not None,
                  "POV matrix row: %r" % row)
        check(re.fullmatch(r"%s , %s , %s  " % (number, number, number), matrix[4]) is not None,
              "POV matrix translation: %r" % matrix[4])
        spheres = [l for l in body if l.startswith("sphere {")]
        check(len([l for l in spheres if "AtomRadiusForQ" in l]) == 1, "POV: one peak sphere")
        check(any("pigment { color Map0Level" in l for l in body), "POV: primary contours")
        check(any("pigment { color Map1Level" in l for l in body), "POV: secondary contours")
        cylinder = re.compile(r"cylinder\{< (%s) , (%s) , (%s) > , < (%s) , (%s) , (%s) > , \w+\}"
                              % ((number,) * 6))
        cylinders = [l for l in body if l.startswith("cylinder")]
        check(len(cylinders) > 100, "POV: %d cylinders" % len(cylinders))
        check(all(cylinder.fullmatch(l) for l in cylinders), "POV: a malformed cylinder")
        opened = sum(l.count("{") for l in body)
        closed = sum(l.count("}") for l in body)
        check(opened == closed, "POV braces: %d { and %d }" % (opened, closed))

    def check_bmp(self, data):
        check(data[:2] == b"BM", "BMP signature")
        size, reserved, offset = struct.unpack_from("<IIi", data, 2)
        check((size, reserved, offset) == (921654, 0, 54), "BMP file header")
        info = struct.unpack_from("<IiiHHI", data, 14)
        check(info == (40, 640, 480, 1, 24, 0), "BMP info header: %r" % (info,))
        pixels = data[54:]
        check(len(pixels) == 1920 * 480, "BMP pixel bytes")
        lit = sum(1 for i in range(0, len(pixels), 3 * 7) if pixels[i:i + 3] != b"\0\0\0")
        check(lit > 200, "the BMP is black")

    def close(self, failed):
        if failed:
            try:
                self.shot("failed")  # the screen as the failure left it
            except (Failure, subprocess.SubprocessError, OSError):
                pass
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)
        # VYR_E2E_KEEP=1 keeps the artefacts of a passing run as well.
        if failed or os.environ.get("VYR_E2E_KEEP") == "1":
            if os.path.isdir(self.artifacts):
                shutil.rmtree(self.artifacts)
            shutil.copytree(self.tmp, self.artifacts, ignore=shutil.ignore_patterns("runtime"))
        elif os.path.isdir(self.artifacts):
            shutil.rmtree(self.artifacts)  # an older failure's, no longer current
        shutil.rmtree(self.tmp, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY"):
        print("user_session: no DISPLAY (run under xvfb-run)", file=sys.stderr)
        return 1
    vyr, examples, artifacts = (os.path.abspath(a) for a in sys.argv[1:])
    session = Session(vyr, examples, artifacts)
    failed = True
    try:
        session.run()
        failed = False
        print("user_session: passed (%d screenshots)" % session.step)
        return 0
    except (Failure, subprocess.SubprocessError, OSError) as failure:
        print("user_session: FAILED: %s; screenshots in %s" % (failure, artifacts), file=sys.stderr)
        return 1
    finally:
        session.close(failed)


if __name__ == "__main__":
    sys.exit(main())
