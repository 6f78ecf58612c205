#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang and runs each from
# its committed seed corpus.
#
#   scripts/fuzz.sh [SECONDS] [NAME...]
#
# SECONDS per harness (default 600); NAME a harness (RecordCodec or
# fuzz_RecordCodec), every harness when none is named. Harnesses run side by
# side, at most FUZZ_JOBS at a time (default: half the processors). Each works
# on a temporary copy of its corpus, so the committed one is never written.
# A finding (crash, sanitizer report, leak, timeout, out of memory) fails the
# run; its input and log are kept in build-fuzz/findings/<harness>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
harnesses="$root/tests/fuzz"

seconds=600
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 ))}
[ "$jobs" -ge 1 ] || jobs=1

names=()
if [ $# -eq 0 ]; then
  for source in "$harnesses"/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name#fuzz_}")
  done
else
  for name in "$@"; do
    name=${name#fuzz_}
    if [ ! -f "$harnesses/fuzz_$name.cpp" ]; then
      echo "fuzz: no harness $name (tests/fuzz/fuzz_$name.cpp)" >&2
      exit 2
    fi
    names+=("$name")
  done
fi

# clang with libFuzzer: a program that links against it is the proof.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
have_libfuzzer() {
  command -v clang++ >/dev/null 2>&1 || return 1
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }\n' >"$work/probe.cpp"
  clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1
}
if ! have_libfuzzer; then
  "$root/scripts/setup.sh"
  if ! have_libfuzzer; then
    echo "fuzz: clang++ with libFuzzer is missing (Debian packages clang and libclang-rt-dev)" >&2
    exit 2
  fi
fi

# Libraries get coverage and sanitizers; only the harnesses link libFuzzer.
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS=-O1 -fsanitize=fuzzer-no-link" -DKR_SANITIZE=ON -DKR_WERROR=OFF -DKR_FUZZ=ON \
  >"$work/configure.log" 2>&1; then
  grep -A6 'CMake Error' "$work/configure.log" | head -40 >&2
  echo "fuzz: build-fuzz cannot be configured" >&2
  exit 2
fi
# One harness that does not build (someone's work in progress) stops no other.
failed=0
built=()
for name in "${names[@]}"; do
  if cmake --build "$build" --parallel "$(nproc)" --target "fuzz_$name" >"$work/build-$name.log" 2>&1; then
    built+=("$name")
  else
    grep -E -i -A12 'error|failed' "$work/build-$name.log" | head -40 >&2
    echo "fuzz_$name: does not build (build-fuzz)" >&2
    failed=2
  fi
done

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS="suppressions=$harnesses/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local name=$1
  local dir="$work/$name"
  mkdir -p "$dir/corpus"
  if ! ls "$harnesses/corpus/$name"/* >/dev/null 2>&1; then
    echo "fuzz: tests/fuzz/corpus/$name holds no seeds" >"$dir/log"
    return 2
  fi
  cp -r "$harnesses/corpus/$name"/. "$dir/corpus/"
  rm -rf "$build/findings/$name"
  # An input that takes 20 s, or makes one allocation above 512 MiB, is a
  # finding: nothing these parsers read needs either, and a peer that can
  # cause one can stall or end the program. Paths are absolute: a harness
  # may change its working folder.
  (cd "$dir" && "$build/fuzz-bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 -malloc_limit_mb=512 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" >"$dir/log" 2>&1)
}

report() {
  local name=$1 status=$2
  local dir="$work/$name"
  local runs coverage
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 || true)
  if [ "$status" -eq 0 ]; then
    printf 'fuzz_%-20s %8s runs  %-10s no finding\n' "$name" "${runs:-?}" "${coverage:-}"
    return 0
  fi
  local kept="$build/findings/$name"
  mkdir -p "$kept"
  cp "$dir/log" "$kept/log"
  find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \
    -o -name 'slow-unit-*' \) -exec cp {} "$kept/" \;
  echo "fuzz_$name: FINDING (exit $status); input and log in $kept" >&2
  # The report from its first line: what was found, and where.
  local found
  found=$(awk '/ERROR|finding:|runtime error|ASSERT/ { found = 1 } found && shown++ < 45' "$dir/log")
  if [ -n "$found" ]; then
    echo "$found" >&2
  else
    tail -20 "$dir/log" >&2
  fi
  return 1
}

echo "fuzz: ${#built[@]} harnesses, ${seconds} s each, ${jobs} at a time"
pids=()
started=()
finish_oldest() {
  local status=0
  wait "${pids[0]}" || status=$?
  report "${started[0]}" "$status" || [ "$failed" -ne 0 ] || failed=1
  pids=("${pids[@]:1}")
  started=("${started[@]:1}")
}
for name in "${built[@]}"; do
  [ "${#pids[@]}" -lt "$jobs" ] || finish_oldest
  run_one "$name" &
  pids+=($!)
  started+=("$name")
done
while [ "${#pids[@]}" -gt 0 ]; do
  finish_oldest
done
exit "$failed"
