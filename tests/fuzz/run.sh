#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset, clang-14) and runs each one for SECONDS seconds,
# starting from the seeds in corpus/<target without fuzz_>/. Exits non-zero if a target crashes.
#   tests/fuzz/run.sh SECONDS
# SV_FUZZ_BUILD_DIR picks another build directory; SV_FUZZ_JOBS the build parallelism (default 4).
set -euo pipefail
seconds=${1:?usage: run.sh SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${SV_FUZZ_BUILD_DIR:-$root/build/fuzz}
targets=(fuzz_nrbf_reader fuzz_stored_text fuzz_prefs_file)

cd "$root"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "${SV_FUZZ_JOBS:-4}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  seeds="$here/corpus/${target#fuzz_}"
  corpus="$work/$target"
  mkdir -p "$corpus"
  [ -d "$seeds" ] && cp "$seeds"/* "$corpus"/
  echo "== $target for ${seconds}s"
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are. Crash files land in $work.
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
    "$corpus" 2>&1 | grep -E "stat::number_of_executed_units|Done|ERROR|SUMMARY|crash|deadly" || true
  if ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* >/dev/null 2>&1; then
    echo "$target failed; inputs kept in $root/build/fuzz-failures" >&2
    mkdir -p "$root/build/fuzz-failures"
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$root/build/fuzz-failures"/ 2>/dev/null || true
    exit 1
  fi
done
