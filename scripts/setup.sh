#!/usr/bin/env bash
# Installs the Debian packages the build, the run and the tests need.
# Does nothing when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  libqt5serialport5-dev libqt5sql5-sqlite
  qt5keychain-dev libprotobuf-dev protobuf-compiler
  libturbojpeg0-dev
  qttranslations5-l10n opencc fonts-wqy-microhei imagemagick
  # The EDID timing cross-check compares with edid-decode; the fuzzers need
  # clang's libFuzzer runtime.
  edid-decode clang libclang-rt-14-dev
  # The EDID installer template is rebuilt with mingw-w64 (scripts/build-edid-installer.sh).
  gcc-mingw-w64-i686 binutils-mingw-w64-i686
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
