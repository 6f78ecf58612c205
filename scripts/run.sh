#!/usr/bin/env bash
# Sets up, builds, starts the device emulator on loopback and the client against it.
# Arguments go to the emulator (for example --kind matrix, --port 5900); the
# emulator reads its line commands (help, status, route 1 2, poll step…) from
# this terminal while the client runs, a restarted client included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

exec "$root/scripts/run-session.sh" "$build/bin/device-emulator" "$build/bin/Client" "$@"
