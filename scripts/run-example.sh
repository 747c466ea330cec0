#!/usr/bin/env bash
# Installs what is missing, builds Vyr and shows a bundled example map.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vyr

example=examples/lidocaine_menthol_rho_64x60x68.fou
exec build/release/bin/vyr --info "$example"
