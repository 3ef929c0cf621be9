#!/usr/bin/env bash
# The R package as users get it, offline:
# 1. R CMD build r/quillane (the library's sources copied in by tools/vendor-sources.sh) and
#    R CMD check --no-manual of the tarball, which installs it and runs its tinytest suite
#    (mFilter, zoo and xts installed, so every cross-check runs); any ERROR or WARNING fails.
# 2. The installed package against the C libraries of the test workflow's build, bit for bit
#    (r/tools/compare-with-library.py through ctypes); then once more installed with a user's
#    ~/.R/Makevars asking for -O3 -march=native -ffast-math, which the exact-arithmetic flags
#    must override: the same bits.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_root=$PWD

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# R CMD build packs the package directory as it is: copy the library's sources in first.
(cd r/quillane && tools/vendor-sources.sh)
(
  cd "$scratch"
  R CMD build "$source_root/r/quillane"
  # Every suggested package must be there (a missing one fails the check instead of skipping
  # its cross-checks). The check's "unable to access index" message is R looking for CRAN,
  # which CI cannot reach; it is a note of R's, not a finding of the check.
  # The check's own exit status is not the verdict (it fails on an ERROR before the install
  # log below could be shown): the Status line is.
  _R_CHECK_FORCE_SUGGESTS_=true R CMD check --no-manual quillane_*.tar.gz | tee check.log || true
  status=$(sed -n 's/^Status: //p' check.log)
  case "$status" in
    *ERROR*|*WARNING*|'') echo "R CMD check: ${status:-no status}" >&2
                          cat quillane.Rcheck/00install.out >&2 || true
                          cat quillane.Rcheck/tests/*.Rout.fail >&2 2>/dev/null || true
                          exit 1 ;;
  esac
)
compare() {  # compare <R library holding the package>
  R_LIBS="$1" Rscript r/tools/library-bits.R data/macrodata.csv > "$scratch/r-bits.txt"
  /usr/bin/python3 r/tools/compare-with-library.py build/default "$scratch/r-bits.txt" \
    data/macrodata.csv
}
compare "$scratch/quillane.Rcheck"  # the package the check installed from the tarball
mkdir "$scratch/hostile"
printf 'CXX17FLAGS = -O3 -march=native -ffast-math\n' > "$scratch/hostile.mk"
R_MAKEVARS_USER="$scratch/hostile.mk" R CMD INSTALL --no-test-load -l "$scratch/hostile" \
  "$scratch"/quillane_*.tar.gz > "$scratch/hostile.log" 2>&1 || { cat "$scratch/hostile.log"; exit 1; }
grep -q -- '-ffast-math -ffp-contract=off -fno-fast-math' "$scratch/hostile.log"
compare "$scratch/hostile"
