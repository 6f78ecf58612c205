#!/usr/bin/env bash
# Sets up, builds and runs every test twice: with AddressSanitizer and
# UndefinedBehaviorSanitizer, and in the build operators run (scripts/run.sh:
# RelWithDebInfo, no sanitizers), where timing and memory layout differ.
# Then runs each fuzz harness for a few seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== sanitizer build (build-test)"
build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=ON -DKR_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300

echo "== operators' build (build-rel, RelWithDebInfo)"
rel="$root/build-rel"
cmake -S "$root" -B "$rel" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_WERROR=ON >/dev/null
cmake --build "$rel" --parallel "$jobs"
ctest --test-dir "$rel" --output-on-failure --parallel "$jobs" --timeout 300

"$root/scripts/fuzz.sh" 5 # each fuzz harness for a few seconds from its seeds
