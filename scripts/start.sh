#!/usr/bin/env bash
# Installs what is missing, builds Tamrie (optimised) and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMRIE_TESTS=OFF >/dev/null
cmake --build build/release --target tamrie -j "$(nproc)"
exec build/release/bin/tamrie "$@"
