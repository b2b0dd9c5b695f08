"""Runs the Google Benchmark binary, shows its table, and judges the whole-plan figure."""

import json
import os
import subprocess
import sys
import tempfile


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "bench.json")
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        done = subprocess.run([binary, f"--benchmark_out={out}", "--benchmark_out_format=json"],
                              env=env)
        if done.returncode != 0:
            print("the benchmarks failed")
            return 1
        with open(out) as f:
            results = json.load(f)["benchmarks"]
    plan = [r for r in results if r["name"].startswith("WholePlan/")]
    if not plan or "error_message" in plan[0]:
        print("\n  whole 25-minute plan: did not run")
        return 1
    ms = plan[0]["cpu_time"]  # reported in milliseconds
    met = ms < 1000
    print(f"\n  whole 25-minute plan, headless, CPU      {ms:.0f} ms   (goal < 1 s)   "
          f"{'ok' if met else 'MISSED'}\n", flush=True)
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
