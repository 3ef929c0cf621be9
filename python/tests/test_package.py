"""The package as a user meets it: documented examples that hold, stubs that match."""

import ast
import doctest
import inspect
import os
import re
from pathlib import Path

import quillane
import quillane._conventions
import quillane._realtime
import quillane._routines
import quillane._trend

FUNCTIONS = [n for n in quillane.__all__ if inspect.isfunction(getattr(quillane, n))]
WARNINGS = [n for n in quillane.__all__ if inspect.isclass(getattr(quillane, n))]


def test_every_documented_example_gives_what_it_shows():
    results = [doctest.testmod(module)
               for module in (quillane._conventions, quillane._routines, quillane._trend,
                              quillane._realtime)]
    assert sum(r.failed for r in results) == 0
    assert sum(r.attempted for r in results) >= len(FUNCTIONS)


def test_every_function_documents_its_contract_and_an_example():
    for name in FUNCTIONS:
        function = getattr(quillane, name)
        documentation = inspect.getdoc(function)
        headings = re.findall(r"^(\w+)\n-+$", documentation, flags=re.M)
        assert headings[:3] == ["Parameters", "Returns", "Raises"], (name, headings)
        assert headings[-1] == "Examples" and ">>> " in documentation, name
        assert "$" not in documentation, name  # every shared section filled in
        parameters = documentation.split("Parameters\n----------\n")[1].split("\n\n")[0]
        documented = re.findall(r"^(\w+) : ", parameters, flags=re.M)
        assert sorted(documented) == sorted(inspect.signature(function).parameters), name


def stub_nodes():
    return ast.parse(Path(quillane.__file__).with_name("__init__.pyi").read_text()).body


def stub_signatures():
    """(name, [(parameter, kind, has default)]) for every function in the package's stubs."""
    signatures = {}
    for node in stub_nodes():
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
    assert set(stubs) == set(FUNCTIONS)
    for name, overloads in stubs.items():
        for shape in overloads:
            assert shape == runtime_shape(getattr(quillane, name)), name
    classes = [(node.name, [base.id for base in node.bases]) for node in stub_nodes()
               if isinstance(node, ast.ClassDef) and not node.name.startswith("_")]
    assert sorted(classes) == sorted(
        (name, [getattr(quillane, name).__base__.__name__]) for name in WARNINGS)
    assert Path(quillane.__file__).with_name("py.typed").exists()
    assert quillane.__version__ == os.environ.get("QUILLANE_PROJECT_VERSION", quillane.__version__)


def test_binding_stubs_name_the_bindings_parameters():
    """The compiled module's stub against the signatures pybind11 writes into each binding's
    docstring, 'name(a: type, b: type) -> result'."""
    import quillane._quillane as bindings
    stub = ast.parse(Path(bindings.__file__).with_name("_quillane.pyi").read_text()).body
    stubbed = {node.name: [a.arg for a in node.args.args] for node in stub
               if isinstance(node, ast.FunctionDef)}
    # A class's methods as "Class.method", their parameters after self.
    stubbed.update({f"{node.name}.{item.name}": [a.arg for a in item.args.args][1:]
                    for node in stub if isinstance(node, ast.ClassDef)
                    for item in node.body if isinstance(item, ast.FunctionDef)})
    compiled = {}
    for name in dir(bindings):
        value = getattr(bindings, name)
        if name.startswith("_") or not callable(value):
            continue
        if isinstance(value, type):
            compiled.update({f"{name}.{method}": getattr(value, method) for method in dir(value)
                             if method == "__init__" or not method.startswith("_")})
        else:
            compiled[name] = value
    assert set(stubbed) == set(compiled)
    for name, binding in compiled.items():
        shown = binding.__doc__.splitlines()[0]
        arguments = shown[shown.index("(") + 1:shown.rindex(") ->")]
        named = re.findall(r"(\w+): ", arguments)
        assert (named[1:] if "." in name else named) == stubbed[name], shown
