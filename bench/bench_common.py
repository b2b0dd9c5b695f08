"""What both drivers share: the play folder, /proc readings, the figures and their goals."""

import collections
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


def memory_model_kb(pid):
    """A model of (PSS, private) of the process tree in kB alone on the machine: every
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


def _thread_stack_pointers(pid):
    """{stack pointer: thread name} of the threads asleep in a system call."""
    found = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/syscall") as f:
                fields = f.read().split()
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        if len(fields) >= 3 and fields[0] != "running":
            found[int(fields[-2], 16)] = name
    return found


def _mappings(pid):
    """[(start, end, perms, offset, file or name, Counter of kB)] from /proc/<pid>/smaps."""
    found = []
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and not fields[0].endswith(":"):
                start, end = (int(x, 16) for x in fields[0].split("-"))
                found.append((start, end, fields[1], int(fields[2], 16),
                              fields[5] if len(fields) > 5 else "", collections.Counter()))
            elif found and fields[0] in ("Rss:", "Pss:", "Private_Clean:", "Private_Dirty:",
                                         "Anonymous:"):
                what = "Private" if fields[0].startswith("Private") else fields[0][:-1]
                found[-1][5][what] += int(fields[1])
    return found


def _loaded_end(path, cache={}):
    """Where the file's last loaded segment ends, from its load address: its bss ends there."""
    if path not in cache:
        end = 0
        try:
            with open(path, "rb") as f:
                head = f.read(64)
                if head[:4] == b"\x7fELF" and head[4] == 2:
                    phoff, = struct.unpack_from("<Q", head, 0x20)
                    size, count = struct.unpack_from("<HH", head, 0x36)
                    f.seek(phoff)
                    table = f.read(size * count)
                    for i in range(count):
                        kind, = struct.unpack_from("<I", table, i * size)
                        vaddr, = struct.unpack_from("<Q", table, i * size + 16)
                        memsz, = struct.unpack_from("<Q", table, i * size + 40)
                        if kind == 1:  # PT_LOAD
                            end = max(end, vaddr + memsz)
        except OSError:
            pass
        cache[path] = end
    return cache[path]


def memory_parts(pid):
    """Where the process's memory is, from /proc/<pid>/smaps: {(what, part): Counter of
    Rss, Pss, Private kB}. A file's parts are its loader's tables (the first read-only
    segment), code, constants, relocated data (written once at the start, then read-only),
    data and bss (the anonymous map right after its data); the rest are the heap, the main
    stack, the threads' stacks, other anonymous maps and shared files."""
    stacks = _thread_stack_pointers(pid)
    parts = collections.defaultdict(collections.Counter)
    before = None  # (file, where its bss would end) of the mapping just before, when a file's
    bases = {}
    for start, end, perms, offset, name, kb in _mappings(pid):
        if name.startswith("/") and offset == 0 and name not in bases:
            bases[name] = start
        if name.startswith("/"):
            base = os.path.basename(name)
            if perms.endswith("s"):
                kind = "shared"
            elif perms == "r-xp":
                kind = "code"
            elif perms == "rw-p":
                kind = "data"
            elif offset == 0:
                kind = "tables"
            else:
                kind = "relocated" if kb["Anonymous"] else "constants"
            key = (base, kind)
        elif name == "":
            threads = [n for sp, n in stacks.items() if start <= sp < end]
            if threads:
                key = ("thread stacks", threads[0])
            elif before and before[1] == start and end <= before[2]:
                key = (before[0], "bss")
            else:
                key = ("anonymous maps", "")
        else:
            key = (name, "")
        if name.startswith("/") and name in bases:
            page = os.sysconf("SC_PAGE_SIZE")
            bss_end = (bases[name] + _loaded_end(name) + page - 1) // page * page
            before = (os.path.basename(name), end, bss_end)
        else:
            before = None
        parts[key].update(kb)
    return dict(parts)


def format_parts(parts, smallest_kb=8):
    """Lines of `what: PSS (part Rss, ...)`, largest first, the whole at the end."""
    by_what = collections.defaultdict(dict)
    for (what, part), kb in parts.items():
        by_what[what][part] = kb
    rows = []
    for what, its in by_what.items():
        total = sum((kb for kb in its.values()), collections.Counter())
        if total["Rss"] < smallest_kb:
            continue
        inside = ", ".join(f"{part or 'all'} {kb['Rss']}" for part, kb in
                           sorted(its.items(), key=lambda p: -p[1]["Rss"]) if kb["Rss"])
        rows.append((total["Pss"], f"{what:<28} PSS {total['Pss']:>5}  private "
                     f"{total['Private']:>5}  resident {total['Rss']:>5}  ({inside})"))
    rows.sort(key=lambda r: -r[0])
    whole = sum((kb for kb in parts.values()), collections.Counter())
    return [text for _, text in rows] + [
        f"{'all':<28} PSS {whole['Pss']:>5}  private {whole['Private']:>5}  "
        f"resident {whole['Rss']:>5}"]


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
            memory.append(memory_kb(p.pid) + (sound_open(p.pid),) + memory_model_kb(p.pid))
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


def add_memory(figures, samples, pss_limit_mb, peak_kb, show_model=False):
    """samples: from measure_workout; the largest of them counts. `pss_limit_mb`: the goal
    for PSS here, or None. The model (every page whole but libc's and ld.so's) is shown
    beside the measure when asked, as a model: the measure alone is terminal_alone.py's."""
    sounding = all(s[2] for s in samples)
    figures.add("sound device open while riding", "yes" if sounding else "no", "yes", sounding)
    pss = max(s[0] for s in samples) / 1024
    private = max(s[1] for s in samples) / 1024
    if pss_limit_mb is None:
        figures.add(f"PSS here while riding, largest of {len(samples)}", f"{pss:.2f} MB")
    else:
        figures.add(f"PSS here while riding, largest of {len(samples)}", f"{pss:.1f} MB",
                    f"<= {pss_limit_mb} MB", pss <= pss_limit_mb)
    figures.add("  private (clean + dirty), largest", f"{private:.2f} MB")
    figures.add("  peak resident (VmHWM), before X", f"{peak_kb / 1024:.1f} MB")
    if show_model:
        alone = max(s[3] for s in samples) / 1024
        alone_private = max(s[4] for s in samples) / 1024
        figures.add("model alone, pages whole but libc/ld.so", f"{alone:.2f} MB PSS, "
                    f"{alone_private:.2f} MB private (a model)")


def timer_overshoot(samples=8, interval=QUARTER_STEP):
    """How late a bare sleep of `interval` wakes on this machine, in ms (median, max)."""
    late = []
    for _ in range(samples):
        start = time.monotonic()
        select.select([], [], [], interval)
        late.append((time.monotonic() - start - interval) * 1000)
    return statistics.median(late), max(late)
