#!/usr/bin/env bash
# Runs every fuzzer at once for a while and prints what each reached.
#   fuzz/long_run.sh [SECONDS] [OUTDIR]     (defaults: 600, build/fuzz-long)
# Needs the fuzz preset built (cmake --workflow --preset fuzz). Each fuzzer
# starts from its seeds plus what earlier runs in OUTDIR kept, and writes any
# crashing input to OUTDIR/NAME/. Exits non-zero if any fuzzer failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
out=${2:-build/fuzz-long}
bin=build/fuzz/fuzz
fuzzers=(number digit_sums check_digits filters classify division codeword symbols extremes)

pids=()
for f in "${fuzzers[@]}"; do
  mkdir -p "$out/$f/corpus"
  cp -n "$bin/seeds/$f"/row-* "$out/$f/corpus/" 2>/dev/null || true
  "$bin/bcx_fuzz_$f" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$out/$f/" "$out/$f/corpus" >"$out/$f/log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-14s %12s %8s %6s %6s %s\n' fuzzer executions exec/s cov ft result
for i in "${!fuzzers[@]}"; do
  f=${fuzzers[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; failed=1; fi
  last=$(grep -E '^#[0-9]+' "$out/$f/log" | tail -1)
  runs=$(grep -oP 'stat::number_of_executed_units: \K[0-9]+' "$out/$f/log" || echo "?")
  rate=$(grep -oP 'stat::average_exec_per_sec: +\K[0-9]+' "$out/$f/log" || echo "?")
  cov=$(grep -oP 'cov: \K[0-9]+' <<<"$last" || echo "?")
  ft=$(grep -oP 'ft: \K[0-9]+' <<<"$last" || echo "?")
  printf '%-14s %12s %8s %6s %6s %s\n' "$f" "$runs" "$rate" "$cov" "$ft" "$result"
done
exit $failed
