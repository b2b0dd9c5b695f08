#!/bin/sh
# Every performance figure of RIDEOMETRICS: the Google benchmarks, then the real program
# driven through a workout in a pseudo-terminal (also with a phone on its web front end)
# and in a window on a private Xvfb.
# Usage: sh bench/run_bench.sh <build-dir>. Exits 1 when a figure misses its goal.
# BENCH_ESCAPES (Esc samples, default 3) and BENCH_STARTS (extra starts timed to the
# title, default 8) tune the run. The program rides with sound: SDL_AUDIODRIVER is passed
# on, SDL's dummy device by default, so the whole sound path is loaded even without a
# sound card and its memory counts. The terminal's sound is ALSA's: without a sound card
# (no /dev/snd) ALSA_CONFIG_PATH names bench/alsa_bench.conf, a device that drops what it
# gets, unless it is set. The terminal's memory alone (terminal_alone.py) always rides with
# that device, three times (BENCH_ALONE_RUNS), from private copies of the program and its
# libraries.
set -u
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
status=0
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_AUDIODRIVER
if [ -z "${ALSA_CONFIG_PATH:-}" ] && [ ! -d /dev/snd ]; then
  ALSA_CONFIG_PATH="$here/alsa_bench.conf"
  export ALSA_CONFIG_PATH
fi

if [ ! -x "$build/rideometrics" ] || [ ! -f "$build/spinloge.pic" ]; then
  echo "no $build/rideometrics or $build/spinloge.pic: build first" >&2
  exit 2
fi

if [ -x "$build/bench/rideometrics_bench" ]; then
  python3 "$here/run_benchmarks.py" "$build/bench/rideometrics_bench" || status=1
else
  echo "note: $build/bench/rideometrics_bench is missing (is Google Benchmark installed?)"
fi

python3 "$here/timer_baseline.py"
python3 "$here/drive_terminal.py" "$build" || status=1
python3 "$here/terminal_alone.py" "$build" || status=1
python3 "$here/drive_terminal_graphics.py" "$build" || status=1
python3 "$here/xterm_pictures.py" "$build" 90 || status=1
python3 "$here/heart_rate_memory.py" "$build" || status=1
python3 "$here/history_memory.py" "$build" || status=1
python3 "$here/drive_phone.py" "$build" || status=1

if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
  python3 "$here/drive_window.py" "$build" || status=1
else
  echo "== window backend: skipped =="
  echo "  Xvfb and xdotool are needed to drive the window; SDL's dummy video driver takes"
  echo "  no keys, so it cannot run a workout. Install them: apt-get install -y xvfb xdotool"
fi

[ "$status" -eq 0 ] || echo "some figures missed their goals (marked MISSED above)"
exit "$status"
