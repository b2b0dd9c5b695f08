"""The terminal ride's memory alone on a machine, measured: the real program rides the
warm-up in an 80x25 pseudo-terminal that answers no query (so it draws in symbols), its
tones going to ALSA's default device routed to the null plugin (bench/alsa_bench.conf), and
after 8 s of riding the PSS and private memory (Private_Clean + Private_Dirty) of all its
processes are read from /proc/<pid>/smaps_rollup. Repeated BENCH_ALONE_RUNS times (3).

Alone means no other process shares its pages. On a busy machine the other programs map
the same libraries, and the figure would fall with each of them; so the program runs from
private copies of itself, its plugins and every library they load but libc and ld.so (which
every process of any machine maps), made for the run, and LD_LIBRARY_PATH names them. Copies
freshly written are whole in the page cache, so the kernel maps all 64 kB around each page
that runs: if anything, more than a quiet machine shows.
Usage: terminal_alone.py <build-dir>"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import bench_common as common
from drive_terminal import PtyProgram, in_workout, shows

HERE = os.path.dirname(os.path.abspath(__file__))
RIDING = 8.0  # seconds of the warm-up before the reading
LONGER = 16.0  # and a reading a while later, past two more of the log's updates: the goal is
# judged on the larger of the two, so that nothing given back early and needed again is missed
PSS_GOAL_MB = 3.6
PRIVATE_GOAL_MB = 3.6


def shared_libraries(files):
    """{name the loader asks for: file it finds} of what the files load (ldd), but libc and
    ld.so."""
    found = {}
    for each in files:
        out = subprocess.run(["ldd", each], capture_output=True, text=True).stdout
        for line in out.splitlines():
            name, arrow, rest = line.partition("=>")
            path = rest.split()[0] if arrow and rest.split() else ""
            if path.startswith("/") and name.strip() not in common.SYSTEM_WIDE:
                found[name.strip()] = path
    return found


def copy_synced(source, target):
    shutil.copy2(source, target)
    with open(target, "rb") as f:
        os.fsync(f.fileno())


def private_copies(build):
    """A folder with the program, its plugins and a lib/ of its libraries, all copies."""
    folder = tempfile.mkdtemp(prefix="rideo-alone-")
    files = [os.path.join(build, "rideometrics")] + sorted(
        glob.glob(os.path.join(build, "rideometrics-*.so")))
    for each in files:
        copy_synced(each, os.path.join(folder, os.path.basename(each)))
    lib = os.path.join(folder, "lib")
    os.mkdir(lib)
    for name, path in shared_libraries(files).items():
        copy_synced(path, os.path.join(lib, name))
    return folder, lib


def other_copies(own_pids):
    """Processes that run a program called rideometrics, but these."""
    found = []
    for name in os.listdir("/proc"):
        if name.isdigit() and int(name) not in own_pids:
            try:
                if os.path.basename(os.readlink(f"/proc/{name}/exe")).startswith("rideometrics"):
                    found.append(int(name))
            except OSError:
                pass
    return found


def mapping_processes(name):
    """How many processes map a file called `name`."""
    count = 0
    for each in os.listdir("/proc"):
        if each.isdigit():
            try:
                with open(f"/proc/{each}/maps") as f:
                    count += any(line.rstrip().endswith("/" + name) for line in f)
            except OSError:
                pass
    return count


def system_wide_kb(parts):
    """(PSS, resident) in kB of libc's and ld.so's mappings among the parts."""
    pss = resident = 0
    for (what, _), kb in parts.items():
        if what in common.SYSTEM_WIDE:
            pss += kb["Pss"]
            resident += kb["Rss"]
    return pss, resident


def graphics_sent(p):
    """Whether the program sent the terminal an image (sixel, kitty's or iTerm2's); kitty's
    query at the start (a=q) shows nothing."""
    out = b"".join(data for _, data in p.chunks)
    kitty = [k for k in re.findall(rb"\x1b_G[^;\x1b]*", out) if b"a=q" not in k]
    return bool(re.search(rb"\x1bP[0-9;]*q", out) or kitty or b"\x1b]1337;File" in out)


def ride_once(binary, play, env):
    """(PSS, private) in kB after RIDING s, the same LONGER s in, the model's figures and the
    parts then, whether the sound played, images were sent, and other copies ran."""
    p = PtyProgram(binary, play, env, attributes=None)
    try:
        p.wait_for(shows("Press ENTER To Continue"), 30, "the warning's prompt")
        p.send(b"\r")
        p.wait_for(shows("Select User -"), 10, "the rider choice")
        p.send(b"1\r")
        p.wait_for(shows("SELECTION:"), 10, "the menu")
        p.send(b"S\r")
        first = p.wait_for(in_workout, 40, "the first quarter-step")
        p.idle(first + RIDING - time.monotonic())
        others = other_copies(common.process_tree(p.pid))
        measured = common.memory_kb(p.pid)
        sharing = mapping_processes("libc.so.6") - 1
        sounding = common.sound_open(p.pid)
        p.idle(first + LONGER - time.monotonic())
        later = common.memory_kb(p.pid)
        model = common.memory_model_kb(p.pid)
        parts = common.memory_parts(p.pid)
        return measured, later, model, parts, sounding, graphics_sent(p), others, sharing
    finally:
        p.proc.kill()
        p.proc.wait()
        os.close(p.master)


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(os.environ.get("BENCH_ALONE_RUNS", "3"))
    copies, lib = private_copies(build)
    play = common.play_folder(build)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LD_PRELOAD")}
    env["TERM"] = "xterm-256color"
    env["ALSA_CONFIG_PATH"] = os.path.join(HERE, "alsa_bench.conf")
    env["LD_LIBRARY_PATH"] = lib
    figures = common.Figures("terminal ride alone (pty 80x25 answering nothing, ALSA null, "
                             f"smaps_rollup after {RIDING:.0f} s of the warm-up and {LONGER:.0f} s "
                             "in)")
    results = []
    try:
        for _ in range(runs):
            results.append(ride_once(os.path.join(copies, "rideometrics"), play, env))
    finally:
        shutil.rmtree(copies, ignore_errors=True)
        shutil.rmtree(play, ignore_errors=True)
    mb = [(r[0][0] / 1024, r[0][1] / 1024, r[1][0] / 1024, r[1][1] / 1024) for r in results]
    worst_pss = max(max(m[0], m[2]) for m in mb)
    worst_private = max(max(m[1], m[3]) for m in mb)
    figures.add(f"PSS alone, {RIDING:.0f} s/{LONGER:.0f} s in, each of {runs} runs",
                ", ".join(f"{m[0]:.2f}/{m[2]:.2f}" for m in mb) + " MB",
                f"<= {PSS_GOAL_MB} MB", worst_pss <= PSS_GOAL_MB)
    figures.add("private alone, each", ", ".join(f"{m[1]:.2f}/{m[3]:.2f}" for m in mb) + " MB",
                f"<= {PRIVATE_GOAL_MB} MB", worst_private <= PRIVATE_GOAL_MB)
    shares = [system_wide_kb(r[3]) for r in results]
    figures.add("  of the PSS libc's and ld.so's",
                ", ".join(f"{pss / 1024:.2f}" for pss, _ in shares) + " MB, resident "
                + ", ".join(f"{resident / 1024:.2f}" for _, resident in shares))
    figures.note("libc and ld.so are shared with the machine's other processes, here "
                 + ", ".join(str(r[7]) for r in results) + " (of each run); their part of the "
                 "PSS grows as fewer map them, up to their resident pages with none")
    figures.add(f"  model at {LONGER:.0f} s: pages whole but libc/ld.so",
                ", ".join(f"{r[2][0] / 1024:.2f}/{r[2][1] / 1024:.2f}" for r in results) + " MB")
    sounding = all(r[4] for r in results)
    figures.add("sound thread playing", "yes" if sounding else "no", "yes", sounding)
    symbols = not any(r[5] for r in results)
    figures.add("drawn in symbols (no image sent)", "yes" if symbols else "no", "yes", symbols)
    others = max(len(r[6]) for r in results)
    figures.note(f"other copies of the program running: {others} (from other files: they share "
                 "none of its pages but libc's and ld.so's)")
    largest = max(results, key=lambda r: r[1][0])
    figures.note(f"where the largest run's memory is {LONGER:.0f} s in (resident kB: PSS; the parts):")
    for line in common.format_parts(largest[3]):
        figures.note("  " + line)
    figures.print()
    return 1 if figures.missed() else 0


if __name__ == "__main__":
    sys.exit(main())
