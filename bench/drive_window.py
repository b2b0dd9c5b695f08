"""Runs the program's window on a private Xvfb through a workout, keys from xdotool, and
prints the window backend's figures. Frames are seen as DAMAGE reports on the window and
told apart by the colour of a blank spot of the text viewport (blue: title and summary,
red: warning and count-down, green: warm-up). Usage: drive_window.py <build-dir> [steps]"""

import os
import shutil
import subprocess
import sys
import time

import bench_common as common
import x11_watch

PALETTE = {"black": (0, 0, 0), "blue": (0, 0, 0xAA), "green": (0, 0xAA, 0), "red": (0xAA, 0, 0)}


def nearest(rgb):
    if rgb is None:
        return None
    return min(PALETTE, key=lambda n: sum((a - b) ** 2 for a, b in zip(PALETTE[n], rgb)))


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise OSError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


class WindowProgram:
    def __init__(self, binary, folder, display):
        self.display_name = display
        self.x = x11_watch.Display(display)
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["DISPLAY"] = display
        self.env = env
        self.log = open(os.path.join(folder, "output.txt"), "wb")
        self.started = time.monotonic()
        self.proc = subprocess.Popen([binary], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=self.log)
        self.pid = self.proc.pid
        self.window = 0
        self.damage = []  # times of every damage report

    def find(self, timeout=10.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.window = self.x.find_window("RIDEOMETRICS")
            if self.window:
                self.x.watch(self.window)
                return
            time.sleep(0.0005)
        raise TimeoutError("no RIDEOMETRICS window appeared")

    def colour(self):
        w, h = self.x.size(self.window)
        if w == 0:  # SDL may make its window anew when it sets up the renderer
            window = self.x.find_window("RIDEOMETRICS")
            if window and window != self.window:
                self.window = window
                self.x.watch(window)
            return None
        # Column 80 of row 25: blank on every screen the driver looks at.
        return nearest(self.x.pixel(self.window, 637 * w // 640, 197 * h // 200))

    def wait_colour(self, name, timeout=60.0):
        """The time of the damage after which the spot shows `name`."""
        end = time.monotonic() + timeout
        if self.colour() == name:
            return time.monotonic()
        while time.monotonic() < end:
            times = self.x.damage_times(min(0.005, end - time.monotonic()))
            self.damage += times
            if self.colour() == name:
                return times[0] if times else time.monotonic()
        raise TimeoutError(f"the window never turned {name}")

    def next_damage(self, timeout):
        times = self.x.damage_times(timeout)
        self.damage += times
        return times[0] if times else None

    def quiet(self, seconds, timeout=30.0):
        """Waits until nothing was drawn for `seconds`."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.next_damage(seconds) is None:
                return
        raise TimeoutError("the window never settled")

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "20", *names],
                       env=self.env, check=True)


def start_workout(p):
    p.keys("s", "Return")
    p.wait_colour("red", 10)
    return p.wait_colour("green", 40)


def quarter_steps(p, first, count, on_step=None):
    starts = [first]
    last = first
    while len(starts) <= count:
        t = p.next_damage(2.0)
        if t is None:
            raise TimeoutError("the quarter-steps stopped")
        if t - last > common.FRAME_GAP:
            starts.append(t)
            if on_step:
                on_step(len(starts) - 1)
        last = t
    return starts


def escape_to_summary(p):
    p.next_damage(0.2)
    time.sleep(0.05)
    work_before = common.run_nanos(p.pid, main_thread_only=True)
    sent = p.x.press(x11_watch.XK_Escape)
    shown = p.wait_colour("blue", 10)
    work = (common.run_nanos(p.pid, main_thread_only=True) - work_before) / 1e9
    p.quiet(0.3)
    return shown - sent, work, common.fsync_seconds(os.path.dirname(p.log.name))


def renderer_of(pid):
    with open(f"/proc/{pid}/maps") as f:
        maps = f.read()
    if "swrast_dri" in maps or "libLLVM" in maps:
        return "OpenGL on Mesa's software rasteriser (llvmpipe)"
    if "_dri.so" in maps:
        return "OpenGL on a GPU driver"
    return "SDL's software renderer"


def title_time(p):
    p.find()
    return p.wait_colour("blue", 10) - p.started


def title_times(binary, folder, display, starts):
    times = []
    for _ in range(starts):
        p = WindowProgram(binary, folder, display)
        try:
            times.append(title_time(p))
        finally:
            p.proc.kill()
            p.proc.wait()
    return times


def main():
    build = sys.argv[1]
    # A full minute of riding: the window's CPU goal is taken over that.
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 240
    escapes = int(os.environ.get("BENCH_ESCAPES", "3"))
    folder = common.play_folder(build)
    server, display = start_xvfb()
    audio = os.environ.get("SDL_AUDIODRIVER", "the system default")
    forced = os.environ.get("SDL_RENDER_DRIVER")
    figures = common.Figures(f"window backend (Xvfb {display} 1280x1024, SDL audio: {audio}"
                             + (f", SDL_RENDER_DRIVER={forced})" if forced else ")"))
    p = None
    try:
        binary = os.path.abspath(os.path.join(build, "rideometrics"))
        titles = title_times(binary, folder, display, int(os.environ.get("BENCH_STARTS", "8")))
        p = WindowProgram(binary, folder, display)
        titles.append(title_time(p))
        w, h = p.x.size(p.window)
        figures.note(f"window {w}x{h}")
        subprocess.run(["xdotool", "mousemove", "--window", str(p.window), "20", "20",
                        "windowfocus", str(p.window)], env=p.env, check=True)
        p.wait_colour("red", 10)  # the warning; its prompt follows the warble
        p.quiet(0.3)
        if p.next_damage(20) is None:
            raise TimeoutError("the warning's prompt never came")
        p.keys("Return")
        p.quiet(0.5)
        p.keys("1", "Return")
        p.wait_colour("blue", 10)
        p.quiet(0.5)

        memory = common.measure_workout(p, figures, count, escapes, start_workout,
                                        quarter_steps, escape_to_summary, cpu_goal=0.0045)
        figures.note(f"renderer: {renderer_of(p.pid)}")
        common.add_start(figures, titles)
        common.add_memory(figures, memory, 24, common.peak_resident_kb(p.pid))
        p.keys("x", "Return")
        status = p.proc.wait(10)
        figures.add("exit status after X", str(status), "0", status == 0)
    finally:
        if p and p.proc.poll() is None:
            p.proc.kill()
            p.proc.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    figures.print()
    return 1 if figures.missed() else 0


if __name__ == "__main__":
    sys.exit(main())
