#!/usr/bin/env bash
# Installs what is missing, builds everything in a Debug build with AddressSanitizer and UBSan
# (the layers as shared libraries, so the test programs stay small),
# and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMRIE_SANITIZE=ON -DTAMRIE_SHARED_LIBS=ON >/dev/null
cmake --build build/test -j "$(nproc)"
# The picture generators check what they draw (standard library only).
python3 -B -m unittest discover -s tools/art -p 'test_*.py'
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 300
