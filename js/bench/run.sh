#!/usr/bin/env bash
# Installs the peers into a scratch copy of this directory (npm's registry; the native ones,
# tulind and talib, are compiled against the system's node headers) and runs bench.mjs there
# against a built package:  js/bench/run.sh build/wasm/js/package
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
package_dir=$(cd "${1:-$here/../../build/wasm/js/package}" && pwd)
scratch=${QUILLANE_BENCH_DIR:-$(mktemp -d)}
cp "$here/package.json" "$here/bench.mjs" "$scratch/"
cd "$scratch"
npm install --no-audit --no-fund --silent --ignore-scripts
# The native peers' own build steps, which npm leaves to an explicit approval.
(cd node_modules/tulind && npx --yes node-pre-gyp install --fallback-to-build --nodedir=/usr) \
  > tulind-build.log 2>&1 || echo "tulind did not build (tulind-build.log); left out"
(cd node_modules/talib && node ./src/lib/build.js && npx --yes node-gyp configure build --nodedir=/usr) \
  > talib-build.log 2>&1 || echo "talib did not build (talib-build.log); left out"
node bench.mjs "$package_dir"
