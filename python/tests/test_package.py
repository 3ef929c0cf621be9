"""The package as a user meets it: documented examples that hold, stubs that match."""

import ast
import doctest
import inspect
import os
from pathlib import Path

import quillane
import quillane._routines
import quillane._trend


def test_every_documented_example_gives_what_it_shows():
    results = [doctest.testmod(module) for module in (quillane._routines, quillane._trend)]
    assert sum(r.failed for r in results) == 0
    assert sum(r.attempted for r in results) >= len(quillane.__all__)


def test_every_function_documents_its_contract_and_an_example():
    for name in quillane.__all__:
        documentation = inspect.getdoc(getattr(quillane, name))
        assert "Example:" in documentation and ">>> " in documentation, name


def stub_signatures():
    """(name, [(parameter, kind, has default)]) for every function in the package's stubs."""
    stub = Path(quillane.__file__).with_name("__init__.pyi")
    signatures = {}
    for node in ast.parse(stub.read_text()).body:
        if isinstance(node, ast.FunctionDef):
            arguments = node.args
            positional = arguments.args
            defaults = [False] * (len(positional) - len(arguments.defaults)) + [True] * len(
                arguments.defaults)
            shape = [(a.arg, "positional", d) for a, d in zip(positional, defaults)]
            shape += [(a.arg, "keyword", d is not None)
                      for a, d in zip(arguments.kwonlyargs, arguments.kw_defaults)]
            signatures.setdefault(node.name, []).append(shape)
    return signatures


def runtime_shape(function):
    kinds = {inspect.Parameter.POSITIONAL_OR_KEYWORD: "positional",
             inspect.Parameter.KEYWORD_ONLY: "keyword"}
    return [(p.name, kinds[p.kind], p.default is not inspect.Parameter.empty)
            for p in inspect.signature(function).parameters.values()]


def test_stubs_match_the_functions():
    stubs = stub_signatures()
    assert set(stubs) == set(quillane.__all__)
    for name, overloads in stubs.items():
        for shape in overloads:
            assert shape == runtime_shape(getattr(quillane, name)), name
    assert Path(quillane.__file__).with_name("py.typed").exists()
    assert quillane.__version__ == os.environ.get("QUILLANE_PROJECT_VERSION", quillane.__version__)
