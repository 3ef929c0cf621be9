#!/usr/bin/env bash
# Every test executable of the default build run under valgrind memcheck; any memory error or
# definite or indirect leak fails its test.
set -euo pipefail
cd "$(dirname "$0")/../.."
rm -rf build/memcheck
cmake --workflow --preset memcheck
