#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer) and runs them.
#
#   tests/fuzz/run_fuzz.sh TARGET SECONDS   one target for SECONDS
#   tests/fuzz/run_fuzz.sh all SECONDS      every target, SECONDS shared among them
#
# TARGET is one of: fou_reader grd_reader ccp4_reader fcf_reader element_table
# pov_header command_line.
# Each run first replays the worst-case inputs of make_large_inputs.sh (each
# under 1 MB), then fuzzes from the seeds in tests/fuzz/corpus/TARGET and the
# kept crashes in tests/fuzz/regressions/TARGET. It fails on any crash, leak,
# undefined behaviour, out-of-bounds access, allocation of VYR_FUZZ_MALLOC_MB
# (16) MB or more at once, RSS above VYR_FUZZ_RSS_MB (1536) MB, or an input
# that takes longer than VYR_FUZZ_TIMEOUT (1) second.
#
# Environment: VYR_FUZZ_BUILD (build folder, default build/fuzz),
# VYR_FUZZ_JOBS (parallel build jobs, default 2).
# Work files go to BUILD/fuzz-work/TARGET/ (grown corpus, large inputs, log);
# a failing input is saved as BUILD/fuzz-work/TARGET/crash-*, timeout-*, oom-*
# or leak-*: keep it as tests/fuzz/regressions/TARGET/NAME once fixed.
set -euo pipefail
cd "$(dirname "$0")/../.."

all_targets=(fou_reader grd_reader ccp4_reader fcf_reader element_table pov_header command_line)
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
if [ "$1" = all ]; then
  targets=("${all_targets[@]}")
else
  case " ${all_targets[*]} " in
    *" $1 "*) targets=("$1") ;;
    *) echo "run_fuzz.sh: unknown target '$1' (one of: ${all_targets[*]}, all)" >&2; exit 2 ;;
  esac
fi
seconds_each=$(( $2 / ${#targets[@]} ))
[ "$seconds_each" -ge 1 ] || seconds_each=1

build=${VYR_FUZZ_BUILD:-build/fuzz}
timeout_s=${VYR_FUZZ_TIMEOUT:-1}
rss_mb=${VYR_FUZZ_RSS_MB:-1536}
malloc_mb=${VYR_FUZZ_MALLOC_MB:-16}

# Longest input the fuzzer makes: a FOU needs ~40 header lines before its grid.
max_len() {
  case $1 in
    fou_reader) echo 16384 ;;
    grd_reader) echo 4096 ;;
    ccp4_reader) echo 4096 ;;
    fcf_reader) echo 8192 ;;
    element_table) echo 16384 ;;
    pov_header) echo 32768 ;;
    command_line) echo 1024 ;;
  esac
}
dict() {
  case $1 in
    fou_reader | grd_reader) echo tests/fuzz/map.dict ;;
    *) echo "tests/fuzz/$1.dict" ;;
  esac
}

# Configured on every run, so that an older build folder takes the options too.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVYR_FUZZ=ON -DVYR_STRICT=ON \
  -DVYR_BUILD_GUI=OFF -DVYR_BUILD_TESTS=OFF -DVYR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target vyr_fuzz -j "${VYR_FUZZ_JOBS:-2}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

work=$build/fuzz-work
rm -rf "$work/large"
bash tests/fuzz/make_large_inputs.sh "$work/large"

failed=()
for t in "${targets[@]}"; do
  bin=$build/bin/${t}_fuzz
  dir=$work/$t
  mkdir -p "$dir/corpus"
  common=(-timeout="$timeout_s" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$malloc_mb"
          -artifact_prefix="$dir/")
  log=$dir/fuzz.log
  seeds=(tests/fuzz/corpus/"$t")
  [ -d tests/fuzz/regressions/"$t" ] && seeds+=(tests/fuzz/regressions/"$t")

  echo "== $t: large inputs"
  : >"$dir/large.log"
  if [ -d "$work/large/$t" ] && ! "$bin" "${common[@]}" "$work/large/$t"/* >"$dir/large.log" 2>&1; then
    # A crash stops the replay: the input it was running is the one at fault.
    grep -E "ERROR|SUMMARY|Running:" "$dir/large.log" | tail -5
    echo "== $t: FAILED on a large input (log: $dir/large.log)"
    failed+=("$t")
  fi
  # libFuzzer checks the time limit only at its alarm ticks: check every run.
  slow=$(awk -v limit=$((timeout_s * 1000)) '/^Executed/ && $(NF-1) > limit' "$dir/large.log")
  grep -E "^Executed" "$dir/large.log" | sed "s|$work/large/||" || true
  if [ -n "$slow" ]; then
    echo "== $t: FAILED, over ${timeout_s}s on: $(awk '{print $2}' <<<"$slow" | xargs -n1 basename | xargs)"
    failed+=("$t")
  fi

  echo "== $t: fuzzing for ${seconds_each}s"
  if "$bin" "${common[@]}" -max_total_time="$seconds_each" -max_len="$(max_len "$t")" \
       -dict="$(dict "$t")" -print_final_stats=1 "$dir/corpus" "${seeds[@]}" >"$log" 2>&1; then
    done_line=$(grep -E "^#[0-9]+[[:space:]]+DONE" "$log" | tail -1 || true)
    runs=$(grep -E "stat::number_of_executed_units" "$log" | awk '{print $2}')
    rss=$(grep -E "stat::peak_rss_mb" "$log" | awk '{print $2}')
    cov=$(sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/cov \1, features \2, corpus \3/p' \
          <<<"$done_line")
    echo "== $t: ok, $runs executions, $cov, peak RSS ${rss} MB"
  else
    grep -E "ERROR|SUMMARY|artifact_prefix|Test unit written" "$log" | tail -6
    echo "== $t: FAILED (log: $log)"
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: $(printf "%s\n" "${failed[@]}" | sort -u | xargs)" >&2
  exit 1
fi
