"""Builds the `quillane` package's extension with the project's CMake.

setuptools supplies the metadata (pyproject.toml) and the wheel; the compiled part (the pybind11
extension and the shared libraries it loads) comes from the same CMake build as the library
itself, so the exact-arithmetic flags, export maps and version are those of every other build.
The CMake install of component Python, in its self-contained layout, puts the extension and the
libraries (found through $ORIGIN) into the package directory of the wheel.

Environment: CMAKE (the cmake executable, default "cmake"), CMAKE_BUILD_PARALLEL_LEVEL (build
jobs, default 4), QUILLANE_CMAKE_ARGS (extra configure arguments, split like a shell would).
"""

import importlib.util
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE_ROOT = Path(__file__).resolve().parent


def project_version():
    """The version of project(... VERSION x.y.z.w) in CMakeLists.txt, the one version source."""
    text = (SOURCE_ROOT / "CMakeLists.txt").read_text()
    found = re.search(r"project\(\s*Quillane\s+VERSION\s+([0-9.]+)", text)
    if not found:
        raise RuntimeError("CMakeLists.txt names no project(Quillane VERSION ...)")
    return found.group(1)


class CMakeExtension(Extension):
    """An extension whose sources CMake knows; setuptools only places the result."""

    def __init__(self, name):
        super().__init__(name, sources=[])


class BuildWithCMake(build_ext):
    def build_extension(self, ext):
        cmake = os.environ.get("CMAKE", "cmake")
        build_dir = Path(self.build_temp).resolve() / "cmake"
        # The package directory of the wheel's tree: build_lib/quillane.
        package_root = Path(self.get_ext_fullpath(ext.name)).resolve().parent.parent
        configure = [
            cmake, "-S", str(SOURCE_ROOT), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython_EXECUTABLE={sys.executable}",
            "-DQUILLANE_BUILD_PYTHON=ON",
            "-DQUILLANE_BUILD_TESTS=OFF",
            "-DQUILLANE_BUILD_CLI=OFF",
            "-DQUILLANE_PYTHON_BUNDLE_LIBRARIES=ON",
            "-DQUILLANE_PYTHON_INSTALL_DIR=.",
        ]
        try:
            import pybind11  # a pip-installed pybind11; Debian's pybind11-dev needs no hint
            configure.append(f"-Dpybind11_DIR={pybind11.get_cmake_dir()}")
        except ImportError:
            pass
        configure += shlex.split(os.environ.get("QUILLANE_CMAKE_ARGS", ""))
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.run(configure, check=True)
        subprocess.run([cmake, "--build", str(build_dir), "--target", "quillane_python",
                        "--parallel", jobs], check=True)
        subprocess.run([cmake, "--install", str(build_dir), "--component", "Python",
                        "--prefix", str(package_root)], check=True)


def require_build_tools():
    """A clear stop where the interpreter lacks what a build without isolation uses: pip's
    --no-build-isolation installs nothing, and setuptools without the `wheel` package only
    says "invalid command 'bdist_wheel'" (a virtual environment made from an interpreter other
    than Debian's, which has neither wheel nor numpy)."""
    needs = {"wheel": ("dist_info", "bdist_wheel", "editable_wheel"),
             "numpy": ("bdist_wheel", "build_ext", "install", "develop", "editable_wheel")}
    missing = [name for name, commands in needs.items()
               if any(command in sys.argv for command in commands)
               and importlib.util.find_spec(name) is None]
    if missing:
        sys.exit(f"quillane: {sys.executable} cannot import {' or '.join(missing)}, which "
                 "building the package needs. On Debian create the virtual environment from "
                 "the system interpreter, which has them (python3-wheel, python3-numpy):\n"
                 "  /usr/bin/python3 -m venv --system-site-packages .venv\n"
                 "  .venv/bin/python -m pip install --no-build-isolation .")


require_build_tools()

setup(
    version=project_version(),
    ext_modules=[CMakeExtension("quillane._quillane")],
    cmdclass={"build_ext": BuildWithCMake},
)
