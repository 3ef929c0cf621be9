#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (halt on the first
# finding, leak detection on).
set -euo pipefail
cd "$(dirname "$0")/../.."
rm -rf build/asan
cmake --workflow --preset asan
