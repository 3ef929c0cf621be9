#!/usr/bin/env bash
# The README's first command, from a clean build directory: builds the library and the
# quillane command and runs the demo, which must write its chart.
set -euo pipefail
cd "$(dirname "$0")/../.."
rm -rf build/demo
cmake --workflow --preset demo
test -s build/demo/demo.svg
