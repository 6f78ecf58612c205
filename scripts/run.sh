#!/usr/bin/env bash
# Sets up, builds, starts the device emulator on loopback and the client against it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"

emulator="$build/bin/device-emulator"
client="$build/bin/Client"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

if [ -x "$emulator" ]; then
  "$emulator" --address 127.0.0.1 --port "${KR_EMULATOR_PORT:-5800}" &
  pids+=($!)
  sleep 0.5
fi

if [ -x "$client" ]; then
  "$client"
else
  echo "The client is not built yet; the emulator runs until Ctrl+C."
  wait
fi
