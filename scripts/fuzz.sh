#!/usr/bin/env bash
# Runs each fuzz target for a bounded time on a scratch copy of its seed corpus
# (tests/data/fuzz/<target>), then prints one line per target: executions and coverage.
# FUZZ_ONLY=name runs one target; FUZZ_KEEP=folder keeps each grown corpus there.
set -euo pipefail
bin=$(cd "$1" && pwd)
seeds=$(cd "$2" && pwd)
seconds=$3
summary=$(mktemp)
status=0
for target in "$bin"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  if [ -n "${FUZZ_ONLY:-}" ] && [ "$name" != "$FUZZ_ONLY" ]; then continue; fi
  if [ -n "${FUZZ_KEEP:-}" ]; then
    corpus="$FUZZ_KEEP/$name"
    mkdir -p "$corpus"
  else
    corpus=$(mktemp -d)
  fi
  if [ -d "$seeds/$name" ]; then cp -r "$seeds/$name/." "$corpus/"; fi
  work=$(mktemp -d)
  log="$work/log"
  echo "== $name for ${seconds}s"
  rc=0
  (cd "$work" && "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
     -timeout=25 -print_final_stats=1 "$corpus" >"$log" 2>&1) || rc=$?
  tail -n 12 "$log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  printf '%-16s %12s executions %6s edges%s\n' "$name" "${execs:-?}" "${cov:-?}" \
    "$([ $rc -eq 0 ] || echo "  FAILED ($rc)")" >>"$summary"
  [ $rc -eq 0 ] || status=1
  [ -n "${FUZZ_KEEP:-}" ] || rm -rf "$corpus"
  rm -rf "$work"
done
echo "== summary"
cat "$summary"
rm -f "$summary"
exit $status
