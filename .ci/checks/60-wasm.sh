#!/usr/bin/env bash
# The WebAssembly build and its npm package: built with emscripten, then tested in node (the
# shared vector table bit for bit, the package's behaviour), installed offline from `npm pack`
# into a scratch project, and run in headless Chromium. The test workflow has already checked
# that the vector table is what the native libraries give.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --workflow --preset wasm
