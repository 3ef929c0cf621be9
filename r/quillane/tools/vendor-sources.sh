#!/bin/sh
# Copies the library's sources into src/lib, where the package compiles them: the core and the
# exports of both libraries (src/{trend,harmonic,bands,regression,toolkit}), the frame headers
# and the public headers, with quillane_version.h written from the project's version. Run from
# the package directory; a no-op outside the repository (a built tarball already carries the
# copy), and the sample data/macrodata.csv into inst/extdata. R CMD build and R CMD INSTALL both see the copy; git ignores it.
set -e
repo=../..
# Only the repository's own r/quillane: an unpacked tarball elsewhere has no sources above it.
if [ ! -f "$repo/src/frame/c_math.h" ] || [ "$(cd "$repo" && pwd)/r/quillane" != "$(pwd)" ]; then
  exit 0
fi
rm -rf src/lib inst/extdata
mkdir -p inst/extdata
cp "$repo/data/macrodata.csv" inst/extdata/
mkdir -p src/lib/include src/lib/frame
for part in trend harmonic bands regression toolkit; do
  mkdir -p "src/lib/$part"
  cp "$repo/src/$part"/*.cpp "$repo/src/$part"/*.h "src/lib/$part/"
done
cp "$repo/src/frame"/*.h src/lib/frame/
cp "$repo/include/quillane.h" "$repo/include/quillane_toolkit.h" src/lib/include/
version=$(sed -n 's/^project(Quillane VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
major=$(echo "$version" | cut -d. -f1); minor=$(echo "$version" | cut -d. -f2)
patch=$(echo "$version" | cut -d. -f3); tweak=$(echo "$version" | cut -d. -f4)
sed -e "s/@PROJECT_VERSION_MAJOR@/$major/" -e "s/@PROJECT_VERSION_MINOR@/$minor/" \
    -e "s/@PROJECT_VERSION_PATCH@/$patch/" -e "s/@PROJECT_VERSION_TWEAK@/${tweak:-0}/" \
    -e "s/@PROJECT_VERSION@/$version/" \
    "$repo/include/quillane_version.h.in" > src/lib/include/quillane_version.h
