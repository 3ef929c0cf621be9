#!/usr/bin/env bash
# The Python package as users get it.
#
# 1. The README's test command builds the package whenever pybind11 and numpy are found and
#    runs its tests with the rest. CI installs them, so a build without the Python tests means
#    the package was skipped: fail rather than pass without them.
# 2. `pip install --no-build-isolation .` into a fresh virtual environment (Debian's numpy and
#    pandas through --system-site-packages, no package index), then the whole Python suite
#    against that installation, run from outside the source tree with the build trees gone
#    (test_dask.py's LocalCluster workers import the installed package too, and check it).
# 3. `python3 -m build --no-isolation --wheel`, and the wheel's contents checked.
# 4. `cmake --install` of the test build into a scratch prefix: the package imports from there.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_root=$PWD
python=/usr/bin/python3

count=$(ctest --test-dir build/default -N -L python | sed -n 's/^Total Tests: //p')
if [ "${count:-0}" -eq 0 ]; then
  echo "the test workflow ran no Python tests; see 'Python package' in its configure output" >&2
  exit 1
fi
echo "the test workflow ran ${count} Python test files"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
setuptools_trees() { rm -rf build/temp.* build/lib.* build/bdist.* python/quillane.egg-info; }

setuptools_trees
"$python" -m venv --system-site-packages "$scratch/venv"
"$scratch/venv/bin/python" -m pip install --quiet --no-index --no-build-isolation "$source_root"
setuptools_trees
(
  cd "$scratch"
  QUILLANE_INSTALLED=1 QUILLANE_SAMPLE_CSV="$source_root/data/macrodata.csv" MPLBACKEND=Agg \
    "$scratch/venv/bin/python" -B -m pytest -q -rs -p no:cacheprovider "$source_root/python/tests"
)

"$python" -m build --no-isolation --wheel --outdir "$scratch/dist" "$source_root" \
  > "$scratch/build.log" || { cat "$scratch/build.log"; exit 1; }
setuptools_trees
(
  cd "$scratch"
  QUILLANE_WHEEL=$(ls "$scratch"/dist/quillane-*.whl) \
    "$scratch/venv/bin/python" -B -m pytest -q -rs -p no:cacheprovider \
    "$source_root/python/tests/test_installation.py"
)

cmake --install build/default --prefix "$scratch/prefix" --component Python > /dev/null
cmake --install build/default --prefix "$scratch/prefix" --component Runtime > /dev/null
site=$(cmake -L -N build/default | sed -n 's/^QUILLANE_PYTHON_INSTALL_DIR:STRING=//p')
(
  cd "$scratch"
  PYTHONPATH="$scratch/prefix/$site" "$python" -B -c \
    'import quillane, sys; sys.exit(not quillane.__file__.startswith(sys.argv[1]))' "$scratch/prefix"
)
echo "the installed package passed its tests; the wheel and the CMake installation import"
