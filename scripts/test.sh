#!/usr/bin/env bash
# Installs what is missing, builds everything in a Debug build with AddressSanitizer and UBSan
# (the layers as shared libraries, so the test programs stay small),
# runs every test headless, and builds and checks the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMRIE_SANITIZE=ON -DTAMRIE_SHARED_LIBS=ON >/dev/null
cmake --build build/test -j "$(nproc)"
# The picture generators check what they draw (standard library only).
python3 -B -m unittest discover -s tools/art -p 'test_*.py'
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 300
# The Debian package, made as a teacher makes it, unpacked and checked like an installed prefix.
scripts/package.sh >/dev/null
bash tests/install/installed_prefix_test.sh build/package . 0 build/package/tamrie_*.deb
