#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, one after the other, from its
# committed seed corpus (fuzz/corpus/<target>). New inputs the fuzzer finds
# go to BUILD/fuzz/work/<target> and are used again by the next run; an
# input that crashes, trips a sanitizer or a check, or hangs goes to
# BUILD/fuzz/findings/ and makes the run fail.
# Usage: fuzz/run_all.sh BUILD-DIR [SECONDS-PER-TARGET]
set -uo pipefail

build=${1:?usage: $0 BUILD-DIR [SECONDS-PER-TARGET]}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
targets=(number_syntax line_editor key_decoder program painter)

# An input that runs ten seconds is stuck, not slow: one input takes milliseconds.
common=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1)
# The longest inputs each target may try: a line of 255 characters and its
# editing keys; a whole game typed key by key; a few hundred steps of a
# session on the screen.
declare -A lengths=([number_syntax]=300 [line_editor]=1024 [key_decoder]=1024 [program]=2048 [painter]=4096)

mkdir -p "$build/fuzz/findings"
failed=0
for target in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$target"
  work="$build/fuzz/work/$target"
  log="$build/fuzz/$target.log"
  mkdir -p "$work"
  if "$binary" "${common[@]}" -max_len="${lengths[$target]}" \
      -artifact_prefix="$build/fuzz/findings/$target-" "$work" "$here/corpus/$target" > "$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    echo "fuzz: $target: $runs runs in $seconds s ($speed a second), $edges edges covered, nothing found"
  else
    echo "fuzz: $target: FAULT FOUND; the input is in $build/fuzz/findings/, the log in $log" >&2
    echo "      reproduce: $binary $build/fuzz/findings/$target-<name>" >&2
    grep -v '^#' "$log" | tail -n 40 >&2
    failed=1
  fi
done
exit "$failed"
