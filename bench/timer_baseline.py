"""How late this machine wakes a bare half-second sleep: the floor under any quarter-step's
overhead, whatever the program does."""

import bench_common as common

median, worst = common.timer_overshoot()
print("== this machine ==")
print(f"  a bare 0.5 s sleep wakes late by         {median:.3f} ms median, {worst:.3f} ms max\n",
      flush=True)
