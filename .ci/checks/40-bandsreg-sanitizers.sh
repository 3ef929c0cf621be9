#!/usr/bin/env bash
# The band and regression suites once more under AddressSanitizer and UndefinedBehaviorSanitizer:
# a write past the regression's ten-entry storage or before a caller array leaves no trace the
# plain suite can see. A separate build directory outside the source tree, two test targets.
set -euo pipefail
cd "$(dirname "$0")/../.."

build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUILLANE_BUILD_TESTS=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build "$build" --parallel --target bands_test regression_test
"$build/tests/bands_test"
"$build/tests/regression_test"
