"""What the heart-rate strap costs in memory, by what the machine offers: the program is
started in a pseudo-terminal with no strap, and with `auto` where there is no system bus, a
bus without BlueZ, and a fake BlueZ with an adapter (tests/heart_rate/fake_bluez.py), and
measured once it shows the warning's prompt; the time from its start to the title is taken too. Usage: heart_rate_memory.py <build-dir>"""

import os
import shutil
import subprocess
import sys
import time

import bench_common as common
from drive_terminal import PtyProgram

HERE = os.path.dirname(os.path.abspath(__file__))
FAKE_STRAP = os.path.join(HERE, "..", "tests", "heart_rate", "fake_bluez.py")
SETTLE = 1.0  # seconds after the prompt, for the strap's thread to have done its start


class FakeBus:
    """A private bus from the tests' scripted strap; `commands` set it up."""

    def __init__(self, options, commands, folder):
        env = dict(os.environ, TMPDIR=folder)
        self.proc = subprocess.Popen(["/usr/bin/python3", FAKE_STRAP] + options, env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     universal_newlines=True)
        self.address = self.proc.stdout.readline().strip()[len("bus "):]
        for command in commands:
            self.proc.stdin.write(command + "\n")
            self.proc.stdin.flush()
            self.proc.stdout.readline()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(10)


def strap_part_kb(pid):
    """PSS of what only the strap maps: the BlueZ plugin and sdbus-c++ (libsystemd and the
    rest of its libraries come with SDL's sound as well), or None when neither is mapped."""
    total = None
    with open(f"/proc/{pid}/smaps") as f:
        counting = False
        for line in f:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5:  # a mapping's first line
                path = fields[5] if len(fields) > 5 else ""
                counting = "libsdbus" in path or "rideometrics-bluez" in path
                if counting and total is None:
                    total = 0
            elif counting and fields[0] == "Pss:":
                total += int(fields[1])
    return total


def measure(binary, folder, env):
    p = PtyProgram(binary, folder, env)
    try:
        title = p.wait_for(lambda text: "RIDEOMETRICS" in text, 10, "the title") - p.started
        p.wait_for(lambda text: "Press ENTER To Continue" in text, 30, "the warning's prompt")
        end = time.monotonic() + SETTLE
        while time.monotonic() < end:
            p.pump(end - time.monotonic())
        return common.memory_kb(p.pid), strap_part_kb(p.pid), title
    finally:
        p.proc.kill()
        p.proc.wait()


def main():
    build = sys.argv[1]
    binary = os.path.abspath(os.path.join(build, "rideometrics"))
    folder = common.play_folder(build)
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    base["TERM"] = "xterm-256color"
    nowhere = "unix:path=" + os.path.join(folder, "no-bus")
    figures = common.Figures("heart-rate strap: memory at the warning, by what the machine has")
    cases = [("off", "off", None), ("auto, no system bus", "auto", None),
             ("auto, a bus without BlueZ", "auto", (["--no-bluez"], [])),
             ("auto, BlueZ with an adapter, no strap", "auto", ([], ["adapter"]))]
    results = {}
    for name, setting, fake in cases:
        bus = FakeBus(fake[0], fake[1], folder) if fake else None
        env = dict(base, RIDEOMETRICS_HEART_RATE=setting, RIDEOMETRICS_BIKE=setting,
                   DBUS_SYSTEM_BUS_ADDRESS=bus.address if bus else nowhere)
        try:
            results[name] = measure(binary, folder, env)
        finally:
            if bus:
                bus.close()
    for name, _, _ in cases:
        (pss, private), part, title = results[name]
        without = name != cases[-1][0]
        figures.add(f"PSS / private, {name}", f"{pss / 1024:.2f} / {private / 1024:.2f} MB")
        figures.add("  start to title", f"{title * 1000:.1f} ms", "at most 100 ms", title <= 0.1)
        figures.add("  the BlueZ plugin and sdbus-c++", "not mapped" if part is None else
                    f"{part} kB PSS", "not mapped" if without else None,
                    part is None if without else None)
    figures.note("the whole process's figures move by about half a megabyte from run to run "
                 "with SDL's sound loading beside them; the strap's own part is counted alone")
    figures.print()
    shutil.rmtree(folder, ignore_errors=True)
    return 1 if figures.missed() else 0


if __name__ == "__main__":
    sys.exit(main())
