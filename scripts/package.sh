#!/usr/bin/env bash
# Builds the Debian package a teacher installs on the classroom's machines:
# build/package/tamrie_<version>_<architecture>.deb, made from an optimised build by CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMRIE_TESTS=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build/package --target tamrie -j "$(nproc)"
rm -f build/package/tamrie_*.deb
(cd build/package && cpack -G DEB >/dev/null)
ls build/package/tamrie_*.deb
