"""Runs the program in a pseudo-terminal of 80x25 through a workout with scripted keys and
prints the terminal backend's figures. Usage: drive_terminal.py <build-dir> [quarter-steps]"""

import fcntl
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import termios
import time

import bench_common as common
from mini_terminal import MiniTerminal


class PtyProgram:
    def __init__(self, binary, folder, env, cell_pixels=(0, 0), attributes=None, arguments=()):
        """`cell_pixels`: the width and height in pixels the terminal gives its cells, as
        xterm does; (0, 0) for a terminal that does not say. `attributes`: the reply to the
        device attributes query (CSI c), as a terminal sends it; None answers nothing.
        `arguments`: the program's command line after its name."""
        self.attributes = attributes
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ,
                    struct.pack("HHHH", 25, 80, 80 * cell_pixels[0], 25 * cell_pixels[1]))
        self.master = master
        self.screen = MiniTerminal()
        self.chunks = []  # (monotonic time, bytes) of every read
        self.log = open(os.path.join(folder, "stderr.txt"), "wb")

        def controlling_tty():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.started = time.monotonic()
        self.proc = subprocess.Popen([binary, *arguments], cwd=folder, env=env, stdin=slave, stdout=slave,
                                     stderr=self.log, start_new_session=True,
                                     preexec_fn=controlling_tty)
        os.close(slave)
        self.pid = self.proc.pid

    def pump(self, timeout):
        """Reads what came within `timeout` seconds; gives the time of the read or None."""
        ready, _, _ = select.select([self.master], [], [], max(timeout, 0))
        if not ready:
            return None
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        now = time.monotonic()
        if not data:
            raise EOFError("the program closed its terminal")
        self.chunks.append((now, data))
        if self.attributes and b"\x1b[c" in data:
            os.write(self.master, self.attributes)
        self.screen.feed(data)
        return now

    def wait_for(self, shown, timeout=60.0, what=""):
        """Reads until shown(screen text) holds; gives the time of the read that made it."""
        end = time.monotonic() + timeout
        if shown(self.screen.text()):
            return time.monotonic()
        while time.monotonic() < end:
            t = self.pump(end - time.monotonic())
            if t is not None and shown(self.screen.text()):
                return t
        raise TimeoutError(f"the screen never showed {what}")

    def idle(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump(end - time.monotonic())

    def send(self, keys):
        now = time.monotonic()
        os.write(self.master, keys)
        return now


def shows(text):
    return lambda screen: text in screen


def in_workout(screen):
    return "WARM-UP" in screen


def summary_back(screen):
    return "SELECTION:" in screen and "WARM-UP" not in screen


def start_workout(p):
    p.send(b"S\r")
    return p.wait_for(in_workout, 40, "the first quarter-step")


def quarter_steps(p, first, count, on_step=None):
    """Start times of `count` + 1 frames from the first quarter-step's frame on."""
    starts = [first]
    while len(starts) <= count:
        t = p.pump(2.0)
        if t is None:
            raise TimeoutError("the quarter-steps stopped")
        if t - p.chunks[-2][0] > common.FRAME_GAP:
            starts.append(t)
            if on_step:
                on_step(len(starts) - 1)
    return starts


def escape_to_summary(p):
    """Esc in the middle of a pacing wait; gives the latency and the redraw's CPU."""
    p.idle(0.2)
    work_before = common.run_nanos(p.pid, main_thread_only=True)
    sent = p.send(b"\x1b")
    shown = p.wait_for(summary_back, 10, "the summary after Esc")
    work = (common.run_nanos(p.pid, main_thread_only=True) - work_before) / 1e9
    return shown - sent, work, common.fsync_seconds(os.path.dirname(p.log.name))


XTERM_ATTRIBUTES = b"\x1b[?64;1;2;6;9;15;18;21;22c"


def title_times(binary, folder, env, starts):
    """Start to title for `starts` fresh starts, each killed once the title shows."""
    times = []
    for _ in range(starts):
        p = PtyProgram(binary, folder, env)
        try:
            times.append(p.wait_for(shows("RIDEOMETRICS"), 10, "the title") - p.started)
        finally:
            p.proc.kill()
            p.proc.wait()
            os.close(p.master)
    return times


def main():
    build = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    escapes = int(os.environ.get("BENCH_ESCAPES", "3"))
    folder = common.play_folder(build)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["TERM"] = "xterm-256color"
    audio = env.get("ALSA_CONFIG_PATH", "the system default")
    figures = common.Figures(f"terminal backend (pseudo-terminal 80x25, ALSA: {audio})")
    binary = os.path.abspath(os.path.join(build, "rideometrics"))
    titles = title_times(binary, folder, env, int(os.environ.get("BENCH_STARTS", "8")))
    # Answers as xterm does (a VT420 without sixel), so the choice needs no terminal database.
    p = PtyProgram(binary, folder, env, attributes=XTERM_ATTRIBUTES)
    try:
        titles.append(p.wait_for(shows("RIDEOMETRICS"), 10, "the title") - p.started)
        p.wait_for(shows("Press ENTER To Continue"), 30, "the warning's prompt")
        p.send(b"\r")
        p.wait_for(shows("Select User -"), 10, "the rider choice")
        p.send(b"1\r")
        p.wait_for(shows("SELECTION:"), 10, "the menu")

        memory = common.measure_workout(p, figures, count, escapes, start_workout,
                                        quarter_steps, escape_to_summary)
        common.add_start(figures, titles)
        common.add_memory(figures, memory, None, common.peak_resident_kb(p.pid), show_model=True)
        figures.note("PSS here is shared with this machine's other processes; the goals for "
                     "the terminal's memory are measured alone (terminal_alone.py)")
        chafa = common.maps_file(p.pid, "libchafa")
        figures.add("libchafa and GLib mapped", "yes" if chafa else "no", "no", not chafa)
        p.send(b"X\r")
        status = p.proc.wait(10)
        figures.add("exit status after X", str(status), "0", status == 0)
    finally:
        if p.proc.poll() is None:
            p.proc.kill()
            p.proc.wait()
        os.close(p.master)
        shutil.rmtree(folder, ignore_errors=True)
    figures.print()
    return 1 if figures.missed() else 0


if __name__ == "__main__":
    sys.exit(main())
