"""What `rideometrics --history` holds in memory, by the length of the log: a log of N rides is
written (the documented schema of version 2, by Python's sqlite3 as another tool would) and the
peak resident memory of `--history --json` and `--history --csv` over it is taken at two sizes.
The history is printed row by row, so the larger log may cost no more than a little more.
Usage: history_memory.py <build-dir> [small large]"""

import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

import bench_common as common

SMALL, LARGE = 20_000, 200_000
# What the larger log may add to the peak: pages of SQLite's cache and stdio's buffer, not rows.
GOAL_KB = 2048

SCHEMA = """
CREATE TABLE rides (id INTEGER PRIMARY KEY, slot INTEGER, rider TEXT, started TEXT,
  level INTEGER, planned_minutes INTEGER, seconds REAL, meters REAL, phase TEXT, outcome TEXT,
  level_after INTEGER, avg_heart_rate INTEGER, max_heart_rate INTEGER);
CREATE TABLE heart_rate (ride INTEGER REFERENCES rides(id), second REAL, bpm INTEGER);
CREATE INDEX heart_rate_by_ride ON heart_rate(ride);
PRAGMA user_version = 2;
"""


def write_log(path, rides):
    db = sqlite3.connect(path)
    db.executescript(SCHEMA)
    rows = ((i, 1 + i % 7, f"Rider {1 + i % 7}", "2026-12-24T18:30:05+01:00", 1 + i % 12, 20,
             1680.25, 9012.5, "cool-down", "completed", 1 + i % 12, 131, 152)
            for i in range(1, rides + 1))
    db.executemany("INSERT INTO rides VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
    db.commit()
    db.close()


def peak_kb(binary, folder, form):
    """The peak resident memory of the run in kB, from the kernel's account of the child."""
    with open(os.devnull, "wb") as nowhere:
        proc = subprocess.Popen([binary, "--history", form], cwd=folder, stdout=nowhere)
        started = time.monotonic()
        _, status, usage = os.wait4(proc.pid, 0)
        took = time.monotonic() - started
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"--history {form} ended with status {status}")
    return usage.ru_maxrss, took  # kB on Linux


def main():
    build = sys.argv[1]
    sizes = [int(n) for n in sys.argv[2:4]] if len(sys.argv) >= 4 else [SMALL, LARGE]
    binary = os.path.abspath(os.path.join(build, "rideometrics"))
    figures = common.Figures("ride history: peak resident memory by the log's length")
    root = tempfile.mkdtemp(prefix="rideo-bench-history-")
    try:
        peaks = {}
        for rides in sizes:
            folder = os.path.join(root, str(rides))
            os.mkdir(folder)
            write_log(os.path.join(folder, "ridelog.db"), rides)
            size = os.path.getsize(os.path.join(folder, "ridelog.db")) / 1e6
            for form in ("--json", "--csv"):
                peak, took = peak_kb(binary, folder, form)
                peaks[(rides, form)] = peak
                figures.add(f"{form[2:]}, {rides} rides ({size:.0f} MB log)",
                            f"{peak / 1024:.1f} MB   in {took:.2f} s")
        small, large = sizes
        for form in ("--json", "--csv"):
            more = peaks[(large, form)] - peaks[(small, form)]
            figures.add(f"{form[2:]}: what {large - small} more rides add", f"{more} kB",
                        f"<= {GOAL_KB} kB", more <= GOAL_KB)
        figures.print()
        return 1 if figures.missed() else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
