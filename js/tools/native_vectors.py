#!/usr/bin/env python3
"""The shared vector table of the WebAssembly build: calls of the native libraries' C functions
and their results, which the node and browser tests replay on the module bit for bit.

  native_vectors.py --libraries CORE TOOLKIT --write   rewrite js/test/vectors.json
  native_vectors.py --libraries CORE TOOLKIT --check   fail if the native build no longer gives it

CORE and TOOLKIT are the paths of libquillane and libquillane_toolkit of a native build.

Every double is stored as the 16 hex digits of its bit pattern, so the file is exact. A call is
{"function", "arguments", "compare"}; each argument is {"int": v} (with "wide": a ptrdiff_t), {"double": bits},
{"in": [bits...]} or {"series": name, "start": i, "count": n}
(values of a series of the table's "series"), {"block": name} (an earlier output reused), {"out": name, "length": n}, or
{"null": true}. compare is "bits", or "digits" with the relative tolerance of the harmonic model,
whose sines and cosines come from each platform's own C library. Expected outputs of a "bits"
call are the SHA-256 of the output's doubles as little-endian bytes, which keeps the file small;
those of a "digits" call are the values.
"""
import argparse
import csv
import ctypes
import hashlib
import json
import math
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent
TABLE = HERE.parent / "test" / "vectors.json"
SAMPLE = HERE.parent.parent / "data" / "macrodata.csv"

# Relative to the largest magnitude of the native model: the C libraries' sine, cosine and arc
# cosine differ by about one unit in the last place on a few percent of arguments, which the
# frequency iteration and the fits carry into the 13th or 14th significant digit.
HARMONIC_TOLERANCE = 1e-11


def bits(value):
    return struct.pack("<d", value).hex()


def value(hexed):
    return struct.unpack("<d", bytes.fromhex(hexed))[0]


def walk(count, seed):
    """A random walk from a 32-bit linear congruential generator: the same on every host."""
    state, level, values = seed, 100.0, []
    for _ in range(count):
        state = (1664525 * state + 1013904223) % 2**32
        level += state / 2**32 - 0.5
        values.append(level)
    return values


def gdp():
    with open(SAMPLE, newline="") as handle:
        return [float(row["realgdp"]) for row in csv.DictReader(handle)]


def cases():
    series = {
        "worked": [1.0, 2.0, 4.0, 3.0, 5.0],
        "two": [100.0, 100.5],
        "three": [7.93, 7.95, 8.02],
        "pi": [3.0, 1.0, 4.0, 1.0, 5.0, 9.0, 2.0, 6.0],
        "walk200": walk(200, 7),
        "walk1000": walk(1000, 11),
        "gdp": gdp(),
        "gaps": [v if i % 7 != 3 else math.nan for i, v in enumerate(walk(60, 5))],
    }
    table = []
    block_names = {}

    def stride(step):
        """A ptrdiff_t argument: 64 bits natively, 32 in the 32-bit module."""
        return {"int": step, "wide": True}

    def part(name, start=0, count=None):
        count = len(series[name]) - start if count is None else count
        return {"series": name, "start": start, "count": count}

    def block(kind, parameter):
        name = f"block_{kind}_{parameter}"
        if name not in block_names:
            function = ("quillane_hp_block_from_lambda" if kind == "lambda"
                        else "quillane_hp_block_from_period")
            argument = {"double": bits(parameter)} if kind == "lambda" else {"int": parameter}
            table.append({"function": function,
                          "arguments": [argument, {"out": name, "length": 7, "fill": bits(0.0)}],
                          "compare": "bits"})
            block_names[name] = True
        return {"block": name}

    for period in (2, 6, 10, 40):
        table.append({"function": "prepareHPFDLL",
                      "arguments": [{"int": period}, {"out": f"prepared_{period}", "length": 7,
                                                      "fill": bits(0.0)}],
                      "compare": "bits"})
    for name in ("two", "three", "worked", "pi", "walk200", "gdp"):
        values = series[name]
        for period in (6, 40):
            table.append({"function": "HPFDLL",
                          "arguments": [{"int": period}, {"int": len(values)}, part(name),
                                        {"out": "trend", "length": len(values)}],
                          "compare": "bits"})
    for lamb in (1600.0, 6.25, 129600.0):
        for name in ("walk200", "gdp"):
            values = series[name]
            n = len(values)
            data = part(name)
            table.append({"function": "HPFDLLnoLambda",
                          "arguments": [{"int": 0}, {"int": n - 3}, {"int": 3},
                                        block("lambda", lamb), data,
                                        {"out": "trend", "length": n - 3}],
                          "compare": "bits"})
            table.append({"function": "quillane_hp_trend_one_sided",
                          "arguments": [block("lambda", lamb), {"int": n}, data,
                                        {"out": "trend", "length": n}],
                          "compare": "bits"})
            for window in (4, 40):
                table.append({"function": "quillane_hp_trend_rolling",
                              "arguments": [block("lambda", lamb), {"int": n}, {"int": window},
                                            data, {"out": "last", "length": n}],
                              "compare": "bits"})
            if lamb != 1600.0:
                continue
            table.append({"function": "quillane_hp_trend_windows",
                          "arguments": [block("lambda", lamb), {"int": n}, {"int": 24}, data,
                                        {"out": "trends", "length": (n - 24 + 1) * 24},
                                        stride(24)],
                          "compare": "bits"})
    for count, n in ((37, 27), (5, 200)):
        table.append({"function": "quillane_hp_trend_many",
                      "arguments": [block("lambda", 1600.0), {"int": n}, {"int": count},
                                    part("walk1000", 0, count * n), stride(n), stride(1),
                                    {"out": "trends", "length": count * n},
                                    stride(n), stride(1)],
                      "compare": "bits"})
    gappy = series["gaps"]
    weights = [0.0 if math.isnan(v) else 1.0 for v in gappy]
    for function in ("quillane_hp_trend_weighted", "quillane_hp_trend_one_sided_weighted"):
        table.append({"function": function,
                      "arguments": [block("lambda", 1600.0), {"int": len(gappy)},
                                    part("gaps"),
                                    {"in": [bits(w) for w in weights]},
                                    {"out": "trend", "length": len(gappy)}],
                      "compare": "bits"})
    for name in ("walk200", "gdp"):
        values = series[name]
        n = len(values)
        centre = [sum(values[max(0, i - 9):i + 1]) / len(values[max(0, i - 9):i + 1])
                  for i in range(n)]
        data = [part(name), {"in": [bits(c) for c in centre]}]
        table.append({"function": "sigma3Bands",
                      "arguments": [{"int": n}, {"double": bits(1.0)}, {"double": bits(2.0)},
                                    {"double": bits(3.0)}] + data +
                                   [{"out": f"band{k}", "length": n} for k in range(6)],
                      "compare": "bits"})
        table.append({"function": "sigmaBands",
                      "arguments": [{"int": n}, {"double": bits(2.0)}, {"double": bits(0.0)}]
                                   + data + [{"out": "upper", "length": n},
                                             {"out": "lower", "length": n},
                                             {"null": True}, {"null": True}],
                      "compare": "bits"})
        for degree in (0, 1, 3, 8):
            table.append({"function": "iRegrV1",
                          "arguments": [{"int": 49}, {"int": 20}, {"int": degree},
                                        data[0], {"out": "fitted", "length": n,
                                                  "fill": bits(0.0)}],
                          "compare": "bits"})
    for name, harmonics in (("walk200", 2), ("gdp", 3), ("pi", 1)):
        values = series[name]
        table.append({"function": "calculateQuillaneDll",
                      "arguments": [{"int": len(values)}, {"int": harmonics},
                                    {"double": bits(1e-6)}, part(name),
                                    {"out": "model", "length": len(values)}],
                      "compare": "digits"})
    return {name: [bits(v) for v in values] for name, values in series.items()}, table


def run(libraries, series, table):
    """Each call's outputs from the native libraries, as hex bit patterns."""
    outputs_by_name = {}
    results = []
    for case in table:
        function = None
        for library in libraries:
            function = getattr(library, case["function"], None)
            if function is not None:
                break
        if function is None:
            raise SystemExit(f"no native function {case['function']}")
        arguments, outputs, types = [], [], []
        for argument in case["arguments"]:
            if "int" in argument:
                arguments.append(argument["int"])
                types.append(ctypes.c_int64 if argument.get("wide") else ctypes.c_int32)
            elif "double" in argument:
                arguments.append(value(argument["double"]))
                types.append(ctypes.c_double)
            elif "in" in argument or "series" in argument:
                values = argument.get("in") or series[argument["series"]][
                    argument["start"]:argument["start"] + argument["count"]]
                arguments.append((ctypes.c_double * len(values))(*[value(v) for v in values]))
                types.append(ctypes.c_void_p)
            elif "block" in argument:
                arguments.append((ctypes.c_double * 7)(*outputs_by_name[argument["block"]]))
                types.append(ctypes.c_void_p)
            elif "out" in argument:
                fill = value(argument.get("fill", bits(math.nan)))
                array = (ctypes.c_double * argument["length"])(*([fill] * argument["length"]))
                arguments.append(array)
                outputs.append((argument["out"], array))
                types.append(ctypes.c_void_p)
            else:
                arguments.append(None)
                types.append(ctypes.c_void_p)
        function.argtypes = types
        function(*arguments)
        result = {}
        for name, array in outputs:
            if case["compare"] == "bits":
                result[name] = hashlib.sha256(struct.pack(f"<{len(array)}d", *array)).hexdigest()
            else:
                result[name] = [bits(v) for v in array]
            outputs_by_name[name] = list(array)
        results.append(result)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--libraries", required=True, nargs=2, metavar=("CORE", "TOOLKIT"))
    action = parser.add_mutually_exclusive_group(required=True)
    action.add_argument("--write", action="store_true")
    action.add_argument("--check", action="store_true")
    options = parser.parse_args()
    libraries = [ctypes.CDLL(path) for path in options.libraries]
    series, table = cases()
    results = run(libraries, series, table)
    document = {"harmonicTolerance": HARMONIC_TOLERANCE, "series": series,
                "calls": [dict(case, expected=result) for case, result in zip(table, results)]}
    if options.write:
        TABLE.write_text(json.dumps(document, separators=(",", ":")) + "\n")
        print(f"wrote {len(table)} calls to {TABLE}")
        return 0
    stored = json.loads(TABLE.read_text())
    if stored != document:
        changed = [case["function"] for case, old in zip(document["calls"], stored["calls"])
                   if case != old]
        print(f"{TABLE} differs from the native libraries ({', '.join(sorted(set(changed)))}"
              f"); rewrite it with --write after checking the change", file=sys.stderr)
        return 1
    print(f"the native libraries give all {len(table)} calls of {TABLE}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
