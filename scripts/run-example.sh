#!/usr/bin/env bash
# Installs what is missing, builds Vyr and shows a bundled example map. With no
# display to open a window on, it writes the example's picture instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vyr

example=examples/lidocaine_menthol_rho_64x60x68.fou
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/bin/vyr "$example"
fi
picture=build/release/vyr-example.bmp
echo "No display is available to open the viewer on; writing the picture of $example instead."
build/release/bin/vyr --output "$picture" --size 1024x768 "$example"
echo "Wrote $picture"
