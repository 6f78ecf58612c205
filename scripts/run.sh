#!/usr/bin/env bash
# Sets up, builds, starts the device emulator on loopback and the client against it.
# Arguments go to the emulator (for example --kind matrix); the emulator reads
# its line commands (help, status, route 1 2, poll step…) from this terminal
# while the client runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

emulator="$build/bin/device-emulator"
client="$build/bin/Client"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

port="${KR_EMULATOR_PORT:-5800}"
# A background job of a script reads /dev/null unless told otherwise.
exec 4<&0
"$emulator" --address 127.0.0.1 --port "$port" "$@" <&4 &
pids+=($!)
# Wait until the emulator listens, at most about five seconds.
for _ in $(seq 50); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    break
  fi
  sleep 0.1
done

"$client"
