"""What both drivers share: the play folder, /proc readings, the figures and their goals."""

import datetime
import os
import select
import shutil
import statistics
import struct
import tempfile
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
QUARTER_STEP = 0.5
# A pause in the output or the drawing longer than this starts a new frame.
FRAME_GAP = 0.1


def rider_record(level=1):
    """A set-up rider whose last workout is today, so the level stays as it is."""
    today = datetime.date.today().strftime("%m-%d-%Y").encode()
    dates = today + b" " * 30
    return b"Bench".ljust(20) + today + struct.pack("<hh", 40, level) + dates


def play_folder(build_dir):
    folder = tempfile.mkdtemp(prefix="rideo-bench-")
    shutil.copy(os.path.join(build_dir, "spinloge.pic"), folder)
    with open(os.path.join(folder, "spinlog.dat"), "wb") as f:
        f.write(rider_record())
    return folder


def process_tree(pid):
    """The program and every live process below it: what its memory and CPU are counted
    over, should it ever start one."""
    parents = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] != "Z":
            parents[int(name)] = int(fields[1])
    tree = [pid]
    for each in tree:
        tree += [child for child, parent in parents.items() if parent == each]
    return tree


def cpu_seconds(pid):
    """utime + stime of the process tree (all its threads), in seconds."""
    total = 0
    for each in process_tree(pid):
        try:
            with open(f"/proc/{each}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / CLOCK_TICKS


def run_nanos(pid, main_thread_only=False):
    """Time on a CPU to the nanosecond, summed over the live threads of the process tree."""
    if main_thread_only:
        places = [(pid, str(pid))]
    else:
        places = [(each, task) for each in process_tree(pid)
                  for task in os.listdir(f"/proc/{each}/task")]
    total = 0
    for each, task in places:
        try:
            with open(f"/proc/{each}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def threads(pid):
    return sum(len(os.listdir(f"/proc/{each}/task")) for each in process_tree(pid))


def memory_kb(pid):
    """(PSS, private) of the process tree in kB, from smaps_rollup: PSS shares each page
    among the processes that map it, private is Private_Clean + Private_Dirty."""
    pss = private = 0
    for each in process_tree(pid):
        try:
            with open(f"/proc/{each}/smaps_rollup") as f:
                for line in f:
                    key, _, rest = line.partition(":")
                    if key == "Pss":
                        pss += int(rest.split()[0])
                    elif key in ("Private_Clean", "Private_Dirty"):
                        private += int(rest.split()[0])
        except OSError:
            pass
    return pss, private


# Mapped by every process of any Linux machine: alone, the program still shares them.
SYSTEM_WIDE = ("libc.so.6", "ld-linux-x86-64.so.2")


def memory_alone_kb(pid):
    """(PSS, private) of the process tree in kB as if it ran alone on the machine: every
    resident page counts whole and private, but those of libc and ld.so, which count as
    they are here (their written pages private, the rest shared)."""
    pss = private = 0
    for each in process_tree(pid):
        try:
            with open(f"/proc/{each}/smaps") as f:
                shared_here = False
                for line in f:
                    key, _, rest = line.partition(":")
                    if " " not in key:
                        if key in ("Rss", "Pss", "Private_Clean", "Private_Dirty"):
                            kb = int(rest.split()[0])
                            if not shared_here and key == "Rss":
                                pss += kb
                                private += kb
                            elif shared_here and key == "Pss":
                                pss += kb
                            elif shared_here and key != "Rss" and key != "Pss":
                                private += kb
                        continue
                    fields = line.split()
                    shared_here = len(fields) >= 6 and os.path.basename(fields[5]) in SYSTEM_WIDE
        except OSError:
            pass
    return pss, private


def maps_file(pid, name):
    """Whether the process tree maps a file whose name holds `name`."""
    for each in process_tree(pid):
        try:
            with open(f"/proc/{each}/maps") as f:
                if any(name in line for line in f):
                    return True
        except OSError:
            pass
    return False


def sound_open(pid):
    """Whether an audio device plays in the process tree: SDL's (the window's) or ALSA's
    (the terminal's); both name their threads."""
    for each in process_tree(pid):
        try:
            tasks = os.listdir(f"/proc/{each}/task")
        except OSError:
            continue
        for task in tasks:
            try:
                with open(f"/proc/{each}/task/{task}/comm") as f:
                    if f.read().startswith(("SDLAudio", "AlsaTones")):
                        return True
            except OSError:
                pass
    return False


def peak_resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def frame_starts(times):
    """The first timestamp of every burst of output."""
    starts = []
    last = None
    for t in times:
        if last is None or t - last > FRAME_GAP:
            starts.append(t)
        last = t
    return starts


class Figures:
    def __init__(self, title):
        self.title = title
        self.rows = []
        self.notes = []

    def add(self, name, value, goal=None, met=None):
        self.rows.append((name, value, goal, met))

    def note(self, text):
        self.notes.append(text)

    def print(self):
        print(f"== {self.title} ==")
        for name, value, goal, met in self.rows:
            verdict = "" if met is None else ("ok" if met else "MISSED")
            goal_text = f"(goal {goal})" if goal else ""
            print(f"  {name:<40} {value:<34} {goal_text:<22} {verdict}".rstrip())
        for text in self.notes:
            print(f"  note: {text}")
        print(flush=True)

    def missed(self):
        return any(met is False for _, _, _, met in self.rows)


def add_workout_figures(figures, steps, cpu, wall, precise_cpu, thread_count, cpu_goal=0.01):
    """CPU over wall and the overheads from the start times of consecutive quarter-steps."""
    overheads = [(b - a - QUARTER_STEP) * 1000 for a, b in zip(steps, steps[1:])]
    ratio = cpu / wall
    figures.add(f"CPU / wall over {len(overheads)} quarter-steps", f"{ratio:.4f}",
                f"<= {cpu_goal}", ratio <= cpu_goal)
    figures.add("  same, from schedstat (ns)", f"{precise_cpu / wall:.5f}",
                None, None)
    figures.add("  threads during the workout", str(thread_count))
    median = statistics.median(overheads)
    figures.add("quarter-step overhead, median", f"{median:.3f} ms", "<= 1 ms", median <= 1.0)
    figures.add("quarter-step overhead, max", f"{max(overheads):.3f} ms")
    return overheads


def fsync_seconds(folder):
    """One 74-byte rewrite of a file and its fsync, as a save does: this disk's pace now."""
    path = os.path.join(folder, "fsync-probe")
    with open(path, "wb") as f:
        f.write(b"x" * 74)
        f.flush()
        os.fsync(f.fileno())
    with open(path, "r+b") as f:
        start = time.monotonic()
        f.write(b"y" * 74)
        f.flush()
        os.fsync(f.fileno())
        took = time.monotonic() - start
    os.remove(path)
    return took


def add_escape_figures(figures, samples):
    """samples: (esc to summary shown, main-thread CPU spent on it, a fsync's time just
    after), in seconds."""
    latencies = [s[0] * 1000 for s in samples]
    works = [s[1] * 1000 for s in samples]
    syncs = [s[2] * 1000 for s in samples]
    beyond = [l - w for l, w in zip(latencies, works)]
    figures.add("Esc to summary shown (each)", ", ".join(f"{l:.1f}" for l in latencies) + " ms")
    figures.add("  redraw work (main-thread CPU)", ", ".join(f"{w:.1f}" for w in works) + " ms")
    figures.add("  a 74-byte fsync here, just after", ", ".join(f"{s:.1f}" for s in syncs) + " ms")
    worst = max(beyond)
    figures.add("  beyond the redraw, worst", f"{worst:.1f} ms", "<= 20 ms", worst <= 20.0)


def measure_workout(p, figures, count, escapes, start_workout, quarter_steps,
                    escape_to_summary, cpu_goal=0.01):
    """The workout figures and the Esc samples, the same way for either backend. Gives
    the memory samples taken while riding: (PSS, private) in kB, and whether the sound
    was open at each."""
    first = start_workout(p)
    marks = {}
    memory = []

    def mark(step):
        if step % 10 == 0:
            memory.append(memory_kb(p.pid) + (sound_open(p.pid),) + memory_alone_kb(p.pid))
        if step == count:
            marks["cpu"] = cpu_seconds(p.pid)
            marks["ns"] = run_nanos(p.pid)
            marks["main"] = run_nanos(p.pid, main_thread_only=True)
            marks["threads"] = threads(p.pid)

    cpu0, ns0 = cpu_seconds(p.pid), run_nanos(p.pid)
    main0 = run_nanos(p.pid, main_thread_only=True)
    steps = quarter_steps(p, first, count, mark)
    wall = steps[-1] - steps[0]
    add_workout_figures(figures, steps, marks["cpu"] - cpu0, wall, (marks["ns"] - ns0) / 1e9,
                        marks["threads"], cpu_goal)
    figures.add("    of it the main thread (schedstat)", f"{(marks['main'] - main0) / 1e9 / wall:.5f}")
    samples = [escape_to_summary(p)]
    for _ in range(escapes - 1):
        first = start_workout(p)
        quarter_steps(p, first, 2)
        samples.append(escape_to_summary(p))
    add_escape_figures(figures, samples)
    return memory


def add_start(figures, title_seconds):
    """title_seconds: one value per start of the program."""
    ms = sorted(t * 1000 for t in title_seconds)
    figures.add(f"start to title screen, median of {len(ms)}", f"{statistics.median(ms):.1f} ms")
    figures.add("start to title screen, max", f"{ms[-1]:.1f} ms", "<= 100 ms", ms[-1] <= 100.0)


def add_memory(figures, samples, pss_limit_mb, peak_kb, private_limit_mb=None):
    """samples: from measure_workout; the largest of them counts."""
    sounding = all(s[2] for s in samples)
    figures.add("sound device open while riding", "yes" if sounding else "no", "yes", sounding)
    pss = max(s[0] for s in samples) / 1024
    private = max(s[1] for s in samples) / 1024
    figures.add(f"PSS while riding, largest of {len(samples)}", f"{pss:.1f} MB",
                f"<= {pss_limit_mb} MB", pss <= pss_limit_mb)
    if private_limit_mb is None:
        figures.add("  private (clean + dirty), largest", f"{private:.1f} MB")
    else:
        figures.add("  private (clean + dirty), largest", f"{private:.1f} MB",
                    f"<= {private_limit_mb} MB", private <= private_limit_mb)
    figures.add("  peak resident (VmHWM), before X", f"{peak_kb / 1024:.1f} MB")
    if private_limit_mb is not None and len(samples[0]) > 3:
        alone = max(s[3] for s in samples) / 1024
        alone_private = max(s[4] for s in samples) / 1024
        figures.add("PSS alone on the machine, largest", f"{alone:.1f} MB",
                    f"<= {pss_limit_mb} MB", alone <= pss_limit_mb)
        figures.add("  private alone, largest", f"{alone_private:.1f} MB",
                    f"<= {private_limit_mb} MB", alone_private <= private_limit_mb)


def timer_overshoot(samples=8, interval=QUARTER_STEP):
    """How late a bare sleep of `interval` wakes on this machine, in ms (median, max)."""
    late = []
    for _ in range(samples):
        start = time.monotonic()
        select.select([], [], [], interval)
        late.append((time.monotonic() - start - interval) * 1000)
    return statistics.median(late), max(late)
