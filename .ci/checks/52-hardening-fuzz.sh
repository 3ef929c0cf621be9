#!/usr/bin/env bash
# Every libFuzzer target for a bounded time (QUILLANE_FUZZ_SECONDS, default 50), all at once,
# from the committed seed corpus. New inputs go to build/fuzz/work, findings to
# build/fuzz/artifacts; any finding fails the check.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${QUILLANE_FUZZ_SECONDS:-50}"
rm -rf build/fuzz
cmake --workflow --preset fuzz

# The targets are listed once, in fuzz/CMakeLists.txt: run every fuzz_<export> the build made.
targets=()
for path in build/fuzz/fuzz/fuzz_*; do
  if [ -f "${path}" ] && [ -x "${path}" ]; then
    targets+=("${path##*/fuzz_}")
  fi
done
if [ "${#targets[@]}" -eq 0 ]; then
  echo "the fuzz build made no fuzz_* targets" >&2
  exit 1
fi
declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "build/fuzz/work/${target}" "build/fuzz/artifacts/${target}"
  "build/fuzz/fuzz/fuzz_${target}" -max_total_time="${seconds}" -timeout=10 -max_len=4096 \
    -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/${target}/" \
    "build/fuzz/work/${target}" "fuzz/corpus/${target}" \
    > "build/fuzz/artifacts/${target}.log" 2>&1 &
  pids[${target}]=$!
done

failed=0
for target in "${targets[@]}"; do
  if wait "${pids[${target}]}" && [ -z "$(ls -A "build/fuzz/artifacts/${target}")" ]; then
    echo "fuzz_${target}: $(grep -E '^Done [0-9]+ runs' "build/fuzz/artifacts/${target}.log" || echo 'no summary')"
  else
    echo "fuzz_${target}: FINDING (inputs in build/fuzz/artifacts/${target}/)"
    tail -n 60 "build/fuzz/artifacts/${target}.log"
    failed=1
  fi
done
exit "${failed}"
