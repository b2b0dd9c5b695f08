"""The web front end's figures: the program in a pseudo-terminal as in drive_terminal.py,
riding without --serve, with it and no phone, and with it and one phone paired beforehand
(bench/phone_socket.py), which presses keys at the summary and watches the ride; each way
twice.
Usage: drive_phone.py <build-dir> [quarter-steps]"""

import hashlib
import os
import random
import shutil
import socket
import statistics
import sys
import time

import bench_common as common
from drive_terminal import PtyProgram, XTERM_ATTRIBUTES, quarter_steps, shows, start_workout
from phone_socket import PhoneSocket

TOKEN = "0123456789abcdef0123456789abcdef"
SOUND_THREADS = ("AlsaTones", "SDLAudioP1", "SDLAudioP2")
KEY_SAMPLES = 20


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def thread_times(pid):
    """(nanoseconds on a CPU, times switched to) of each thread of the program by its name."""
    times = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                ns, _, switches = map(int, f.read().split()[:3])
        except OSError:
            continue
        before = times.get(name, (0, 0))
        times[name] = (before[0] + ns, before[1] + switches)
    return times


def key_latency(p, phone, name):
    """From a key sent by the phone to the first screen message after it, in seconds."""
    sent = phone.key(name)
    end = sent + 5
    while time.monotonic() < end:
        shown = phone.screen_after(sent, timeout=0)
        if shown is not None:
            return shown - sent
        p.pump(0.002)
    raise TimeoutError(f"the phone never saw what {name} did")


def ride(build, count, serve, phone):
    """One run to the summary, a ride of `count` quarter-steps and X: what it measured."""
    folder = common.play_folder(build)
    port = free_port()
    arguments = (f"--serve=127.0.0.1:{port}",) if serve else ()
    if phone:
        with open(os.path.join(folder, "phones"), "w") as f:
            f.write(hashlib.sha256(TOKEN.encode()).hexdigest() + "\n")
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["TERM"] = "xterm-256color"
    binary = os.path.abspath(os.path.join(build, "rideometrics"))
    p = PtyProgram(binary, folder, env, attributes=XTERM_ATTRIBUTES, arguments=arguments)
    socket_ = None
    found = {}
    try:
        p.wait_for(shows("Press ENTER To Continue"), 40, "the warning's prompt")
        p.send(b"\r")
        p.wait_for(shows("Select User -"), 10, "the rider choice")
        p.send(b"1\r")
        p.wait_for(shows("SELECTION:"), 10, "the menu")
        if phone:
            socket_ = PhoneSocket(port, TOKEN)
            p.idle(0.5)
            # A letter typed at the menu and taken back, again and again.
            samples = []
            for _ in range(KEY_SAMPLES // 2):
                for name in ("E", "Backspace"):
                    samples.append(key_latency(p, socket_, name))
                    # At no fixed phase to any wait of the program's.
                    p.idle(random.uniform(0.03, 0.09))
            found["latency"] = samples
        memory = []
        first = start_workout(p)
        ns0, threads0 = common.run_nanos(p.pid), thread_times(p.pid)

        def sample(step):
            if step % 10 == 0:
                memory.append(common.memory_kb(p.pid))
            if step == count:
                found["ns"] = common.run_nanos(p.pid) - ns0
                found["threads"] = {name: (ns - threads0.get(name, (0, 0))[0],
                                           switches - threads0.get(name, (0, 0))[1])
                                    for name, (ns, switches) in thread_times(p.pid).items()}

        steps = quarter_steps(p, first, count, sample)
        wall = steps[-1] - steps[0]
        found["cpu"] = found["ns"] / 1e9 / wall
        # The sound's thread moves by a tenth from run to run whatever else runs.
        found["cpu but sound"] = sum(ns for name, (ns, _) in found["threads"].items()
                                     if name not in SOUND_THREADS) / 1e9 / wall
        found["server"] = found["threads"].get("PhoneServer")
        found["ride wakes"] = sum(runs for name, (_, runs) in found["threads"].items()
                                  if name not in SOUND_THREADS and name != "PhoneServer")
        found["pss"] = max(m[0] for m in memory)
        found["private"] = max(m[1] for m in memory)
        if socket_:
            found["bytes"] = [socket_.bytes_between(a, b) for a, b in zip(steps, steps[1:])]
            found["largest screen"] = socket_.largest(steps[0], steps[-1], ("W", "C"))
            found["largest tones"] = socket_.largest(steps[0], steps[-1], ("T", "S"))
        p.send(b"\x1b")
        p.wait_for(lambda text: "SELECTION:" in text and "WARM-UP" not in text, 10, "the summary")
        p.send(b"X\r")
        found["status"] = p.proc.wait(10)
    finally:
        if socket_:
            socket_.close()
        if p.proc.poll() is None:
            p.proc.kill()
            p.proc.wait()
        os.close(p.master)
        shutil.rmtree(folder, ignore_errors=True)
    return found


def main():
    build = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    figures = common.Figures("web front end (terminal ride in a pseudo-terminal, phone on 127.0.0.1)")
    # Each way twice, in turn, and the least of each is compared.
    plain = [ride(build, count, serve=False, phone=False)]
    idle = [ride(build, count, serve=True, phone=False)]
    plain.append(ride(build, count, serve=False, phone=False))
    idle.append(ride(build, count, serve=True, phone=False))
    phones = [ride(build, count, serve=True, phone=True) for _ in range(2)]
    watched = phones[0]
    per_step = watched["bytes"]
    mean = statistics.mean(per_step)
    figures.add(f"socket bytes a quarter-step, mean of {len(per_step)}", f"{mean:.0f} bytes",
                "<= 1024", mean <= 1024)
    # A step's screen and its tones may land on either side of a step's start: the largest
    # of each, summed, bounds any one step's.
    largest = watched["largest screen"] + watched["largest tones"]
    figures.add("  the largest screen and tones, summed", f"{largest} bytes", "<= 1024",
                largest <= 1024)
    latency = sorted(s * 1000 for s in watched["latency"])
    figures.add(f"phone key to its screen, {len(latency)} keys",
                f"median {statistics.median(latency):.1f}, max {latency[-1]:.1f} ms",
                "max <= 100 ms", latency[-1] <= 100)
    # PSS moves by up to a megabyte from ride to ride with what else maps the same libraries:
    # the lesser of two rides each way; private memory, which nothing shares, beside it.
    base_pss = min(r["pss"] for r in plain)
    phone_pss = min(r["pss"] for r in phones)
    added = (phone_pss - base_pss) / 1024
    figures.add("PSS while riding, without --serve", f"{base_pss / 1024:.1f} MB")
    figures.add("  with --serve and one phone", f"{phone_pss / 1024:.1f} MB")
    figures.add("  added by the server and the phone", f"{added:+.2f} MB", "<= 2 MB", added <= 2)
    private = (min(r["private"] for r in phones) - min(r["private"] for r in plain)) / 1024
    figures.add("  private memory added", f"{private:+.2f} MB")
    figures.add("ride CPU / wall, without --serve", f"{min(r['cpu'] for r in plain):.5f}")
    figures.add("  with --serve, no phone", f"{min(r['cpu'] for r in idle):.5f}")
    base_cpu = min(r["cpu but sound"] for r in plain)
    idle_cpu = min(r["cpu but sound"] for r in idle)
    more = idle_cpu - base_cpu
    # A tenth, or twice what the two rides without --serve differ by when the machine is
    # busier: the difference of two rides carries the noise of both.
    spread = max(r["cpu but sound"] for r in plain) - base_cpu
    slack = max(base_cpu / 10, 2 * spread)
    figures.add("  but the sound's thread, without", f"{base_cpu:.5f} (spread {spread:.5f})")
    figures.add("  but the sound's thread, with", f"{idle_cpu:.5f} ({more:+.5f})",
                f"<= +{slack:.5f}", more <= slack)
    wakes = [min(r["ride wakes"] for r in runs) for runs in (plain, idle)]
    figures.add("  the ride's threads' runs, without / with", f"{wakes[0]} / {wakes[1]}",
                "at most a tenth more", wakes[1] <= wakes[0] * 1.1)
    if all(r["server"] for r in idle):
        server_ns = max(r["server"][0] for r in idle)
        server_runs = max(r["server"][1] for r in idle)
        figures.add("  the server's thread, no phone", f"{server_ns / 1e6:.2f} ms, {server_runs} runs",
                    "0 runs", server_runs == 0)
    else:
        figures.add("  the server's thread, no phone", "not found", "0 runs", False)
    figures.add("ride CPU / wall, --serve and a phone", f"{watched['cpu']:.5f}")
    statuses = [r["status"] for r in plain + idle + phones]
    figures.add("exit statuses after X", " ".join(map(str, statuses)), "all 0",
                all(s == 0 for s in statuses))
    figures.print()
    return 1 if figures.missed() else 0


if __name__ == "__main__":
    sys.exit(main())
