"""Runs the program in a pseudo-terminal of 80x25 cells of 10x20 pixels once for each way
of showing the graphics page (sixel, kitty, symbols), through a workout, and prints the
bytes sent to the terminal per quarter-step, CPU over wall, Esc to the summary and the
memory while riding. Usage: drive_terminal_graphics.py <build-dir> [quarter-steps [modes...]]"""

import os
import shutil
import statistics
import sys
import time

import bench_common as common
import drive_terminal as terminal

CELL_WIDTH, CELL_HEIGHT = 10, 20


def bytes_per_step(p, starts):
    sizes = []
    for a, b in zip(starts, starts[1:]):
        sizes.append(sum(len(data) for t, data in p.chunks if a <= t < b))
    return sizes


def one_mode(build, mode, count, escapes):
    folder = common.play_folder(build)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["TERM"] = "xterm-256color"
    env["RIDEOMETRICS_GRAPHICS"] = mode
    figures = common.Figures(f"terminal pictures: {mode} (pseudo-terminal 80x25, cells of "
                             f"{CELL_WIDTH}x{CELL_HEIGHT} pixels)")
    binary = os.path.abspath(os.path.join(build, "rideometrics"))
    p = terminal.PtyProgram(binary, folder, env, (CELL_WIDTH, CELL_HEIGHT))
    try:
        p.wait_for(terminal.shows("Press ENTER To Continue"), 30, "the warning's prompt")
        p.send(b"\r")
        p.wait_for(terminal.shows("Select User -"), 10, "the rider choice")
        p.send(b"1\r")
        p.wait_for(terminal.shows("SELECTION:"), 10, "the menu")

        first = terminal.start_workout(p)
        marks = {}

        def mark(step):
            if step == count:
                marks["cpu"] = common.cpu_seconds(p.pid)
                marks["ns"] = common.run_nanos(p.pid)
                marks["threads"] = common.threads(p.pid)
                marks["pss"] = common.memory_kb(p.pid)[0]
                marks["model"] = common.memory_model_kb(p.pid)

        cpu0, ns0 = common.cpu_seconds(p.pid), common.run_nanos(p.pid)
        steps = terminal.quarter_steps(p, first, count, mark)
        sizes = bytes_per_step(p, steps)
        figures.add(f"bytes per quarter-step, median of {len(sizes)}",
                    f"{statistics.median(sizes):.0f}")
        figures.add("bytes per quarter-step, max", f"{max(sizes)}")
        wall = steps[-1] - steps[0]
        common.add_workout_figures(figures, steps, marks["cpu"] - cpu0, wall,
                                   (marks["ns"] - ns0) / 1e9, marks["threads"])
        samples = [terminal.escape_to_summary(p)]
        for _ in range(escapes - 1):
            first = terminal.start_workout(p)
            terminal.quarter_steps(p, first, 2)
            samples.append(terminal.escape_to_summary(p))
        common.add_escape_figures(figures, samples)
        mb = marks["pss"] / 1024
        figures.add("PSS here while riding", f"{mb:.1f} MB", "<= 4 MB", mb <= 4)
        alone, alone_private = (kb / 1024 for kb in marks["model"])
        figures.add("model alone, pages whole but libc/ld.so", f"{alone:.2f} MB PSS, "
                    f"{alone_private:.2f} MB private (a model)")
        figures.add("  peak resident memory (VmHWM)", f"{common.peak_resident_kb(p.pid) / 1024:.1f} MB")
        p.send(b"X\r")
        # Read on: the end's output must not fill the terminal's buffer.
        end = time.monotonic() + 10
        while p.proc.poll() is None and time.monotonic() < end:
            try:
                p.pump(0.05)
            except EOFError:
                break
        status = p.proc.wait(1)
        figures.add("exit status after X", str(status), "0", status == 0)
    finally:
        if p.proc.poll() is None:
            p.proc.kill()
            p.proc.wait()
        os.close(p.master)
        shutil.rmtree(folder, ignore_errors=True)
    figures.print()
    return not figures.missed()


def main():
    build = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    escapes = int(os.environ.get("BENCH_ESCAPES", "3"))
    ok = True
    for mode in sys.argv[3:] or ("sixel", "kitty", "symbols"):
        ok = one_mode(build, mode, count, escapes) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
