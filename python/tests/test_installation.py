"""The package as installed from its wheel: self-contained, described by its metadata.

These run where the package was installed (QUILLANE_INSTALLED=1) or a wheel was built
(QUILLANE_WHEEL=<path>), as the CI's installation check does; the build-tree run skips them.
"""

import email.parser
import os
import re
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

import pytest

import quillane

WHEEL = os.environ.get("QUILLANE_WHEEL")
needs_wheel = pytest.mark.skipif(not WHEEL, reason="QUILLANE_WHEEL names no built wheel")
needs_installation = pytest.mark.skipif(not os.environ.get("QUILLANE_INSTALLED"),
                                        reason="the package under test is not an installed one")
needs_readelf = pytest.mark.skipif(shutil.which("readelf") is None, reason="no readelf")


def dynamic_section(path):
    """(NEEDED libraries, RUNPATH or RPATH) of an ELF file, as readelf shows them."""
    shown = subprocess.run(["readelf", "-d", str(path)], check=True, capture_output=True,
                           text=True).stdout
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]", shown)
    run_path = re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\]", shown)
    return needed, run_path


@needs_wheel
def test_wheel_metadata_names_version_licence_and_dependencies():
    with zipfile.ZipFile(WHEEL) as wheel:
        name = next(n for n in wheel.namelist() if n.endswith(".dist-info/METADATA"))
        metadata = email.parser.Parser().parsestr(wheel.read(name).decode())
    assert metadata["Name"] == "quillane"
    assert metadata["Version"] == quillane.__version__
    assert metadata["License"] == "MIT"
    requirements = metadata.get_all("Requires-Dist")
    assert any(r.startswith("numpy") for r in requirements)
    extra = re.compile(r"extra == ['\"]pandas")
    assert any(r.startswith("pandas") and extra.search(r) for r in requirements)
    assert "pandas" in metadata.get_all("Provides-Extra")
    for package, extra in (("dask", "dask"), ("distributed", "dask"), ("xarray", "xarray")):
        marker = re.compile(rf"extra == ['\"]{extra}['\"]")
        assert any(r.startswith(package) and marker.search(r) for r in requirements), package
    assert {"dask", "xarray"} <= set(metadata.get_all("Provides-Extra"))


@needs_wheel
@needs_readelf
def test_wheel_carries_the_extension_and_every_library_it_loads(tmp_path):
    with zipfile.ZipFile(WHEEL) as wheel:
        names = wheel.namelist()
        wheel.extractall(tmp_path)
    for module in ("__init__.py", "__init__.pyi", "_quillane.pyi", "py.typed"):
        assert f"quillane/{module}" in names
    package = tmp_path / "quillane"
    extensions = list(package.glob("_quillane*.so"))
    assert len(extensions) == 1
    carried = {p.name for p in package.glob("lib*.so*")}
    assert {"libquillane.so.1", "libquillane_toolkit.so.1"} <= carried
    # The extension and the libraries find one another through $ORIGIN alone: no path into
    # a build tree, no dependence on the loader's search path.
    for binary in extensions + [package / name for name in carried]:
        needed, run_path = dynamic_section(binary)
        ours = [n for n in needed if n.startswith("libquillane")]
        assert set(ours) <= carried, (binary.name, ours)
        if ours:
            assert run_path == ["$ORIGIN"], (binary.name, run_path)
    needed, _ = dynamic_section(extensions[0])
    assert {"libquillane.so.1", "libquillane_toolkit.so.1"} <= set(needed)


@needs_installation
def test_installed_package_loads_only_libraries_from_its_own_directory(tmp_path):
    """A fresh interpreter with no search-path hints imports the package and finds the
    library beside the extension, not in a build tree or a system directory."""
    probe = ("import quillane\n"
             "maps = open('/proc/self/maps').read().split('\\n')\n"
             "print('\\n'.join(sorted({l.split()[-1] for l in maps if 'libquillane' in l})))\n"
             "print(quillane.__file__)\n")
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("PYTHONPATH", "LD_LIBRARY_PATH", "LD_PRELOAD")}
    shown = subprocess.run([sys.executable, "-c", probe], check=True, capture_output=True,
                           text=True, cwd=tmp_path, env=environment).stdout.split()
    package = Path(shown[-1]).parent
    loaded = [Path(p) for p in shown[:-1]]
    assert loaded, "no libquillane was mapped"
    assert all(p.parent == package for p in loaded), (package, loaded)
    assert Path(quillane.__file__).parent == package


@needs_wheel
def test_wheel_installs_on_its_own_and_uninstalls_without_a_trace(tmp_path):
    """Into a fresh virtual environment with no package index: the package imports from there
    with no source or build tree in reach, and pip uninstall leaves the site directory as it
    was, bytecode written by the import included."""
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    python = str(venv / "bin" / "python")
    site = Path(subprocess.run([python, "-c", "import sysconfig; "
                                "print(sysconfig.get_paths()['purelib'])"],
                               check=True, capture_output=True, text=True).stdout.strip())
    before = set(site.rglob("*"))
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--no-index", WHEEL], check=True)
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("PYTHONPATH", "LD_LIBRARY_PATH", "LD_PRELOAD",
                                "PYTHONDONTWRITEBYTECODE")}
    probe = ("import quillane; print(quillane.__file__); "
             "print(quillane.hp_trend([1.0, 2.0, 4.0, 3.0, 5.0], period=6).round(3).tolist())")
    shown = subprocess.run([python, "-c", probe], check=True, capture_output=True, text=True,
                           cwd=tmp_path, env=environment).stdout.split("\n")
    assert Path(shown[0]).parent == site / "quillane"
    assert shown[1] == "[1.083, 2.167, 3.167, 3.833, 4.75]"
    subprocess.run([python, "-m", "pip", "uninstall", "--quiet", "--yes", "quillane"],
                   check=True)
    assert set(site.rglob("*")) == before
