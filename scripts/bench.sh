#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine; each prints its figures and ratios.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$VANTOREL_ROOT/scripts/build.sh" >/dev/null
# The real screen pictures bench_png times, made from Debian's packages (a Windows path).
corpus=$("$VANTOREL_ROOT/scripts/bench_corpus.sh")
export VANTOREL_BENCH_CORPUS="Z:${corpus//\//\\}"
unset DISPLAY
start_session
for bench in "$VANTOREL_WIN"/bench/*.exe; do
  log "$(basename "$bench")"
  # Wine's helper processes must not hold our output pipe: go through a file.
  out=$(mktemp)
  run_wine "$bench" >"$out" 2>&1 || true
  cat "$out"
  rm -f "$out"
done
