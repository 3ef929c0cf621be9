#!/usr/bin/env bash
# The test suite under ThreadSanitizer, the concurrency tests included; the single-threaded
# guard-page tests and fuzz replays are left to the AddressSanitizer run.
set -euo pipefail
cd "$(dirname "$0")/../.."
rm -rf build/tsan
cmake --workflow --preset tsan
