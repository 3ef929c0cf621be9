#!/usr/bin/env bash
# The npm package as a user gets it: `npm pack` of the built package, installed offline into a
# scratch project (the package has no dependencies), imported there by its name and run.
set -euo pipefail
package_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$package_dir" && npm pack --silent --pack-destination "$scratch" > "$scratch/name")
tarball="$scratch/$(tail -n 1 "$scratch/name")"
listing=$(tar -tzf "$tarball")
for file in package/package.json package/LICENSE package/README.md package/dist/index.js \
            package/dist/index.d.ts package/dist/quillane_wasm.mjs package/dist/quillane_wasm.wasm; do
  grep -qx "$file" <<< "$listing" || { echo "the tarball lacks $file" >&2; exit 1; }
done

mkdir "$scratch/project"
cd "$scratch/project"
npm init --yes > /dev/null
npm install --offline --no-audit --no-fund --silent "$tarball"
cat > check.mjs <<'JS'
import { load } from 'quillane';
const quillane = await load();
const trend = quillane.hpTrend([1, 2, 4, 3, 5], { period: 6 });
const expected = [13 / 12, 13 / 6, 19 / 6, 23 / 6, 19 / 4];
if (!trend.every((v, i) => Math.abs(v - expected[i]) < 1e-14)) {
  console.error(`unexpected trend ${Array.from(trend)}`);
  process.exit(1);
}
console.log(`the installed package runs: ${Array.from(trend, (v) => v.toFixed(5)).join(' ')}`);
JS
node check.mjs
