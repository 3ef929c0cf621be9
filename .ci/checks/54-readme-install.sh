#!/usr/bin/env bash
# The README as a newcomer follows it: the install lines of its Python section run exactly as
# written, in a fresh copy of the source tree, and then its Python example with the virtual
# environment's interpreter. (The README's C examples are compiled against an installed tree
# by the test install.consumer_builds_both_ways.) Cost: one Release build of the library and
# the extension by pip, about two minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z --cached --others --exclude-standard | tar --null -cf - -T - | tar -xf - -C "$scratch"

# The first ```sh block and the first ```python block after the heading "## Python".
block() {
  awk -v kind="$1" '/^## Python/ { section = 1; next }
                    /^## / { section = 0 }
                    section && !done && $0 == "```" kind { inside = 1; next }
                    inside && $0 == "```" { inside = 0; done = 1; next }
                    inside { print }' README.md
}
install_lines=$(block sh)
example=$(block python)
if [ -z "$install_lines" ] || [ -z "$example" ]; then
  echo "the README's Python section has no sh or python block" >&2
  exit 1
fi
echo "running the README's lines in a fresh copy of the source tree:"
echo "$install_lines"
(cd "$scratch" && bash -euo pipefail -c "$install_lines")
(cd "$scratch" && .venv/bin/python -c "$example")
echo "the README's Python install and example work as written"

# A virtual environment without the system's packages has neither numpy nor wheel, as one made
# from another interpreter: the build must say what to do, not "invalid command 'bdist_wheel'".
/usr/bin/python3 -m venv "$scratch/bare"
if (cd "$scratch" && bare/bin/python -m pip install --no-index --no-build-isolation . \
      > "$scratch/bare.log" 2>&1); then
  echo "pip installed into an environment without numpy and wheel" >&2
  exit 1
fi
if ! grep -q "create the virtual environment from the system interpreter" "$scratch/bare.log"; then
  cat "$scratch/bare.log" >&2
  echo "the failed build did not say which interpreter to use" >&2
  exit 1
fi
echo "an environment without numpy and wheel is told which interpreter to use"
