"""Runs the program in `xterm -ti vt340` (sixel) on a virtual X display, as a new user
would, and compares a screenshot of the course area with the window renderer's frame of
the same screen. Prints the share of the window's course pixels that the terminal shows
in the same colour. Usage: xterm_pictures.py <build-dir> [minimum-percent]"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import bench_common as common

DISPLAY = ":" + str(70 + os.getpid() % 20)
COLUMNS, ROWS = 80, 25


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, **kwargs)


def pixels(path, width, height):
    """The RGB pixels of an image file, row by row."""
    data = run("convert", path, "-depth", "8", "rgb:-").stdout
    assert len(data) == width * height * 3, (path, len(data))
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def geometry(window):
    info = run("xwininfo", "-id", window, env={**os.environ, "DISPLAY": DISPLAY}).stdout.decode()
    values = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def blue_at(env, x, y):
    """Whether the screen's pixel is the workout screen's blue."""
    data = run("import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "rgb:-",
               env=env).stdout
    return len(data) >= 3 and data[0] < 40 and data[1] < 40 and data[2] > 120


def key(*names):
    run("xdotool", *names, env={**os.environ, "DISPLAY": DISPLAY})


def main():
    build = os.path.abspath(sys.argv[1])
    minimum = float(sys.argv[2]) if len(sys.argv) > 2 else 0.0
    for tool in ("Xvfb", "xterm", "xdotool", "xwininfo", "import", "convert"):
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed")
            return 0
    work = tempfile.mkdtemp(prefix="rideo-xterm-")
    folder = common.play_folder(build)
    server = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    term = None
    try:
        time.sleep(1.0)
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY",)}
        env["DISPLAY"] = DISPLAY
        # The program inside sees no display, so it takes the terminal.
        term = subprocess.Popen(
            ["xterm", "-ti", "vt340", "-geometry", f"{COLUMNS}x{ROWS}+0+0", "-e", "env", "-u",
             "DISPLAY", "SDL_AUDIODRIVER=dummy", os.path.join(build, "rideometrics")],
            cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = None
        for _ in range(50):
            time.sleep(0.2)
            found = subprocess.run(["xdotool", "search", "--class", "xterm"], env=env,
                                   capture_output=True).stdout.split()
            if found:
                window = found[0].decode()
                break
        if window is None:
            print("failed: no xterm window")
            return 1
        time.sleep(5.0)  # the title's pause
        window = subprocess.run(["xdotool", "search", "--class", "xterm"], env=env,
                                capture_output=True).stdout.split()[0].decode()
        # A fresh server may drop the first keys: Enter until the workout screen is up.
        for _ in range(5):
            key("windowfocus", "--sync", window)
            key("key", "--window", window, "Return")
            time.sleep(1.0)
            if blue_at(env, 100, 2):
                break
        key("type", "--window", window, "1")
        key("key", "--window", window, "Return")
        time.sleep(1.5)
        shot = os.path.join(work, "xterm.png")
        left, top, width, height = geometry(window)
        run("import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}", "+repage", shot,
            env=env)
        # The window renderer's frame of the same keys, 640x400 (each page row twice).
        reference = os.path.join(work, "window.png")
        shutil.copytree(folder, os.path.join(work, "ref"))
        run(os.path.join(build, "tools", "screen_to_png"), reference, "\\r1\\r",
            cwd=os.path.join(work, "ref"))
    finally:
        if term and term.poll() is None:
            term.kill()
            term.wait()
        server.kill()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)

    try:
        shown = pixels(shot, width, height)
        frame = pixels(reference, 640, 400)
        cellWidth = (width - 4) // COLUMNS  # xterm's border is 2 pixels each side
        cellHeight = (height - 4) // ROWS
        # Each page pixel of text rows 2 to 8 against the terminal pixel over its centre.
        same = total = 0
        for y in range(8, 64):
            ty = 2 + int((y + 0.5) * cellHeight / 8)
            for x in range(640):
                tx = 2 + int((x + 0.5) * cellWidth / 8)
                want = frame[(2 * y) * 640 + x]
                got = shown[ty * width + tx]
                total += 1
                same += all(abs(a - b) <= 24 for a, b in zip(want, got))
        percent = 100.0 * same / total
        print(f"xterm -ti vt340, cells of {cellWidth}x{cellHeight} pixels: "
              f"{percent:.1f}% of the course area's pixels as the window shows them")
        return 0 if percent >= minimum else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
