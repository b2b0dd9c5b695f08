#!/bin/sh
# Runs every built fuzz target for a bounded time; fails when any of them finds a crash.
# Usage: run_all.sh <build-dir> <seconds>
set -u
if [ $# -ne 2 ]; then
  echo "usage: $0 <build-dir> <seconds>" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
seconds=$2
seeds=$(cd "$(dirname "$0")" && pwd)/corpus

found=0
failed=""
for fuzzer in "$build"/fuzz/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  found=$((found + 1))
  name=$(basename "$fuzzer")
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  # The first folder gathers what the run finds; the seeds are only read.
  set -- "$corpus"
  [ -d "$seeds/$name" ] && set -- "$@" "$seeds/$name"
  echo "== $name for ${seconds}s"
  if "$fuzzer" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$@" >"$build/fuzz-$name.log" 2>&1; then
    tail -n 12 "$build/fuzz-$name.log" | grep -E '^(stat::number_of_executed_units|Done)' || true
  else
    echo "$name FAILED; its log: $build/fuzz-$name.log, its input in $artifacts/" >&2
    tail -n 40 "$build/fuzz-$name.log" >&2
    failed="$failed $name"
  fi
done

if [ "$found" -eq 0 ]; then
  echo "no *_fuzzer in $build/fuzz" >&2
  exit 1
fi
if [ -n "$failed" ]; then
  echo "crashed:$failed" >&2
  exit 1
fi
echo "$found fuzz targets ran clean for ${seconds}s each"
