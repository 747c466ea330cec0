#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Vyr.
# Only missing packages are installed, so a second run is quick.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  libfast-float-dev libcli11-dev nlohmann-json3-dev libpng-dev gemmi-dev tao-pegtl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth xdotool x11-apps imagemagick
  povray povray-includes
  clang libclang-rt-14-dev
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

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
