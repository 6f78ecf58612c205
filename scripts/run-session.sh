#!/usr/bin/env bash
# Usage: run-session.sh EMULATOR CLIENT [EMULATOR-ARGUMENT...]
#
# Starts the device emulator on loopback, then the client, and keeps the
# emulator (and this terminal as its line-command input) until the last client
# of this run has ended. The client starts itself again, detached, when it
# must restart (a rights change, a device kind change, a factory reset,
# standby left with "退出"): the first process then ends with 0 while its
# successor goes on, so waiting for the first one alone would take the
# emulator away from the restarted client.
#
# The clients of this run are the processes of CLIENT's executable whose
# environment carries this run's KR_RUN_SESSION mark; a restarted client
# inherits it, a client started by hand does not.
#
# The emulator listens on KR_EMULATOR_PORT (default 5800) unless the
# arguments give --port; the port is taken from the emulator's own
# "listening on" line, so --port 0 (a free port) works too.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 EMULATOR CLIENT [EMULATOR-ARGUMENT...]" >&2
  exit 2
fi
emulator=$1
client=$2
shift 2
client_exe=$(readlink -f "$client")
port="${KR_EMULATOR_PORT:-5800}"

mark="$$-$(cat /proc/sys/kernel/random/uuid 2>/dev/null || date +%s%N)"
emulator_pid=
tail_pid=
log=$(mktemp "${TMPDIR:-/tmp}/kr-run-emulator.XXXXXX")

# Process ids of the running clients of this run.
session_clients() {
  local proc exe
  for proc in /proc/[0-9]*; do
    # A zombie or another user's process has no readable executable.
    exe=$(readlink "$proc/exe" 2>/dev/null) || continue
    exe=${exe% (deleted)}
    [ "$exe" = "$client_exe" ] || continue
    if grep -qzxF "KR_RUN_SESSION=$mark" "$proc/environ" 2>/dev/null; then
      echo "${proc#/proc/}"
    fi
  done
}

cleanup() {
  local p
  # A second Ctrl-C must not cut the clean-up short and leave the emulator.
  trap '' INT TERM HUP
  # Interrupted (Ctrl-C, the terminal closed): the clients of this run would
  # be left without their device.
  for p in $(session_clients); do kill "$p" 2>/dev/null || true; done
  if [ -n "$emulator_pid" ]; then kill "$emulator_pid" 2>/dev/null || true; fi
  # The emulator's last words reach the terminal; tail ends with it.
  if [ -n "$tail_pid" ]; then
    for _ in $(seq 50); do
      kill -0 "$tail_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$tail_pid" 2>/dev/null || true
  fi
  rm -f "$log"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# A background job of a script reads /dev/null unless told otherwise.
exec 4<&0
"$emulator" --address 127.0.0.1 --port "$port" "$@" <&4 2>"$log" &
emulator_pid=$!
# The emulator's messages still reach the terminal.
tail -n +1 -f --pid="$emulator_pid" "$log" >&2 &
tail_pid=$!

# Start the client once the emulator listens; stop when it cannot start.
listening=
for _ in $(seq 300); do
  if listening=$(grep -m1 -o 'listening on [^ ]*' "$log"); then
    break
  fi
  if ! kill -0 "$emulator_pid" 2>/dev/null; then
    code=0
    wait "$emulator_pid" || code=$?
    echo "run: the device emulator ended (exit code $code) before it listened" >&2
    exit $((code == 0 ? 1 : code))
  fi
  sleep 0.1
done
if [ -z "$listening" ]; then
  echo "run: the device emulator does not listen after 30 s; starting the client all the same" >&2
fi

code=0
KR_RUN_SESSION="$mark" "$client" || code=$?

# A client that restarted itself lives on under a new process.
while [ -n "$(session_clients)" ]; do
  sleep 0.5
done
exit "$code"
