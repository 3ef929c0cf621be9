#!/usr/bin/env bash
# The README's test command builds the Python package whenever pybind11 and numpy are found and
# then runs its tests with the rest. CI installs them, so a build without the Python tests means
# the package was skipped: fail rather than pass without them.
set -euo pipefail
cd "$(dirname "$0")/../.."

count=$(ctest --test-dir build/default -N -L python | sed -n 's/^Total Tests: //p')
if [ "${count:-0}" -eq 0 ]; then
  echo "the test workflow ran no Python tests; see 'Python package' in its configure output" >&2
  exit 1
fi
echo "the test workflow ran ${count} Python test files"
