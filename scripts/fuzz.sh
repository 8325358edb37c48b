#!/usr/bin/env bash
# The file readers and the settings and history text under AddressSanitizer and
# UndefinedBehaviorSanitizer: built natively with clang (fuzz/CMakeLists.txt) against the
# libraries scripts/fuzz_libraries.sh builds from Debian's sources, the versions the program
# links.
#   fuzz.sh --unit                     their unit tests
#   fuzz.sh [-j JOBS] [--cpu] [SECONDS [TARGET...]]
#                                      each fuzz target (all by default) for SECONDS (45 by
#                                      default), JOBS at a time (as many as processors);
#                                      with --cpu, SECONDS of processor time each, however
#                                      long that takes on a busy machine
# A target's corpus grows in $VANTOREL_BUILD/fuzz/corpus/TARGET, seeded from fuzz/corpus/TARGET
# (small inputs and every finding, kept in the repository) and from public conformance files
# that Debian's source packages hold (fetched once into the conformance tests' cache). A
# crash, leak, sanitizer report, timeout, memory past the limit or broken promise fails the
# run, and the input is kept under the name the log prints (in the logs folder, which CI
# keeps). Each target's executions, coverage (edges) and features are printed at the end, and
# its log is kept. FUZZ_SEED fixes libFuzzer's random seed, as the test run does, so that a
# short run tries the same inputs every time; without it each run tries new ones.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$VANTOREL_ROOT/scripts/debian.sh"
source "$VANTOREL_ROOT/scripts/fuzz_libraries.sh"

FUZZ=$VANTOREL_BUILD/fuzz
FUZZ_BUILD=$FUZZ/build
FUZZ_LOGS=$LOGS/fuzz
CONFORMANCE_CACHE=$VANTOREL_WIN/conformance
# Every report stops the program, and the symbolizer names the lines.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14

build_native() {
  install_packages "${FUZZ_PACKAGES[@]}"
  build_fuzz_libraries
  quietly "configuring the sanitizer build" "$FUZZ_LOGS/configure.log" \
    cmake -S "$VANTOREL_ROOT/fuzz" -B "$FUZZ_BUILD" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE= \
    -DCMAKE_C_COMPILER="$FUZZ_CC" -DCMAKE_CXX_COMPILER="$FUZZ_CXX" -DFUZZ_DEPS="$FUZZ_DEPS"
  quietly "building the readers with sanitizers" "$FUZZ_LOGS/build.log" \
    cmake --build "$FUZZ_BUILD" -j"$(nproc)"
}

# The public files that seed a target, one folder a line; none when the sources cannot be
# fetched (the repository's seeds still run).
conformance_seeds() {
  local dir
  case $1 in
    BmpFuzzer)
      dir=$(cached_source pillow "$CONFORMANCE_CACHE") && echo "$dir/Tests/images/bmp" ;;
    JpegFuzzer)
      dir=$(cached_source libjpeg-turbo "$CONFORMANCE_CACHE") && echo "$dir/testimages" ;;
    PngFuzzer | ClipboardPngFuzzer)
      dir=$(cached_source libspng "$CONFORMANCE_CACHE") && echo "$dir/tests/images"
      dir=$(cached_source libpng1.6 "$CONFORMANCE_CACHE") && echo "$dir/contrib/pngsuite" ;;
  esac
  return 0
}

# The public files of one kind in a folder of their own, $FUZZ/seeds/TARGET, as libFuzzer
# takes every file of a folder it is given, whatever its name.
#   gather_seeds TARGET
gather_seeds() {
  local target=$1 seeds=$FUZZ/seeds/$1 dir pattern
  case $target in
    BmpFuzzer) pattern='*.bmp' ;;
    JpegFuzzer) pattern='*.jp*g' ;;
    *) pattern='*.png' ;;
  esac
  rm -rf "$seeds" && mkdir -p "$seeds"
  for dir in $(conformance_seeds "$target" 2>>"$FUZZ_LOGS/seeds.log"); do
    [ -d "$dir" ] && find "$dir" -type f -iname "$pattern" -exec cp -t "$seeds" {} +
  done
  return 0
}

# The processor time a process has used so far, in whole seconds.
cpu_seconds_of() {
  local fields
  read -ra fields <"/proc/$1/stat" 2>/dev/null || { echo 0; return; }
  # utime and stime, counted after the name's closing bracket, in clock ticks.
  local rest=${fields[*]}
  rest=${rest##*) }
  read -ra fields <<<"$rest"
  echo $(((fields[11] + fields[12]) / $(getconf CLK_TCK)))
}

# Watches a fuzzer until it ends and prints the processor time it used. With a LIMIT, stops
# it with SIGINT (it then prints its final figures) once it has used that much.
#   watch_fuzzer PID [LIMIT]
watch_fuzzer() {
  local pid=$1 limit=${2:-0} used=0 now
  while kill -0 "$pid" 2>/dev/null; do
    now=$(cpu_seconds_of "$pid")
    [ "$now" -gt "$used" ] && used=$now
    if [ "$limit" -gt 0 ] && [ "$used" -ge "$limit" ]; then
      kill -INT "$pid"
      break
    fi
    sleep 2
  done
  echo "$used"
}

# libFuzzer's exit status when interrupted.
INTERRUPTED=72

# Runs one target for SECONDS (of processor time with --cpu); prints its figures, or what it
# found and where the input is.
#   run_target TARGET SECONDS
run_target() {
  local target=$1 seconds=$2 corpus=$FUZZ/corpus/$1 findings=$FUZZ_LOGS/findings/$1 log_file=$FUZZ_LOGS/$1.log
  mkdir -p "$corpus" "$findings"
  local seeds=("$FUZZ/seeds/$target")
  [ -d "$VANTOREL_ROOT/fuzz/corpus/$target" ] && seeds+=("$VANTOREL_ROOT/fuzz/corpus/$target")
  local wall=$seconds
  [ "$cpu_time" = 1 ] && wall=$((seconds * 100))
  cd "$findings"
  local started=$SECONDS status=0
  "$FUZZ_BUILD/$target" -max_total_time="$wall" -rss_limit_mb=2048 -timeout=20 \
    -print_final_stats=1 ${FUZZ_SEED:+-seed="$FUZZ_SEED"} -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" \
    >"$log_file" 2>&1 &
  local pid=$! cpu limit=0
  [ "$cpu_time" = 1 ] && limit=$seconds
  cpu=$(watch_fuzzer "$pid" "$limit")
  wait "$pid" || status=$?
  [ "$limit" -gt 0 ] && [ "$cpu" -ge "$limit" ] && [ "$status" = "$INTERRUPTED" ] && status=0
  local runs cov ft
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log_file" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log_file" | tail -n 1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log_file" | tail -n 1 | cut -d' ' -f2)
  local peak
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log_file" | tail -n 1)
  if [ "$status" != 0 ]; then
    grep -E 'ERROR|broken promise|SUMMARY|Test unit written' "$log_file" | head -n 20 >&2 || true
    log "$target FAILED (status $status); the input is kept as named above, the log in $log_file"
    return 1
  fi
  log "$target: ${runs:-0} executions in $((SECONDS - started)) s (${cpu} s of processor time), ${cov:-0} edges, ${ft:-0} features, peak ${peak:-?} MB, no findings"
}

if [ "${1:-}" = --unit ]; then
  build_native
  log "running the readers' unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  exec "$FUZZ_BUILD/native_unit_tests"
fi

jobs=$(nproc)
if [ "${1:-}" = -j ]; then
  jobs=$2
  shift 2
fi
cpu_time=0
if [ "${1:-}" = --cpu ]; then
  cpu_time=1
  shift
fi
seconds=${1:-45}
[ $# -gt 0 ] && shift
build_native
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for target in "$FUZZ_BUILD"/*Fuzzer; do targets+=("${target##*/}"); done
fi
mkdir -p "$FUZZ_LOGS"
# One after the other: the targets share the sources fetched.
for target in "${targets[@]}"; do gather_seeds "$target"; done
log "fuzzing ${targets[*]} for $seconds s$([ "$cpu_time" = 1 ] && echo " of processor time") each, $jobs at a time"
failed=0
running=0
for target in "${targets[@]}"; do
  run_target "$target" "$seconds" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
