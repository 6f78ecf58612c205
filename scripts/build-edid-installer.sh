#!/usr/bin/env bash
# Builds the EDID installer template that the client's ".exe" form patches:
#   scripts/build-edid-installer.sh OUT
# The output is committed; this script must give it again byte for byte, so
# nothing of the build (time, paths) may reach the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: build-edid-installer.sh OUT}
size=54272
src=src/Client/EdidModel/InstallerTemplate/EdidInstaller.c

if ! command -v i686-w64-mingw32-gcc >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends gcc-mingw-w64-i686 binutils-mingw-w64-i686
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Relative source path from the root: the compiler sees no build folder.
(cd "$root" && i686-w64-mingw32-gcc -std=c99 -Os -s -Wall -Werror -ffile-prefix-map="$root"=. \
  -Wl,--no-insert-timestamp -o "$work/installer.exe" "$src")
actual=$(stat -c %s "$work/installer.exe")
if [ "$actual" -gt "$size" ]; then
  echo "build-edid-installer: the program is $actual bytes, more than $size" >&2
  exit 1
fi
# The template's size is fixed: a zero overlay fills it up.
truncate -s "$size" "$work/installer.exe"
mv "$work/installer.exe" "$out"
