"""The library's one failure, working storage it cannot obtain, reaches Python as MemoryError.

A child process limits its own address space so that the result array of a long series still
fits but the library's working storage for the same length does not; each call must raise
the binding's MemoryError (not numpy's, which would mean the result itself did not fit), and the process must carry on computing afterwards, never abort.
"""

import subprocess
import sys
import textwrap

CHILD = textwrap.dedent("""
    import resource
    import numpy as np
    import quillane

    n = 20_000_000                     # 160 MB a series
    x = np.linspace(0.0, 1.0, n)
    with open("/proc/self/status") as status:
        used = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
    # Room for one more series (the result) and some slack, not for the library's
    # working storage of another one to three series.
    limit = used + 8 * n + 64 * 2**20
    resource.setrlimit(resource.RLIMIT_AS, (limit, resource.getrlimit(resource.RLIMIT_AS)[1]))

    calls = {
        "hp_trend": lambda: quillane.hp_trend(x, period=40),
        "hp_filter": lambda: quillane.hp_filter(x, period=40),
        "hp_trend_windows": lambda: quillane.hp_trend_windows(x, period=40, window=n),
        "harmonic_model": lambda: quillane.harmonic_model(x, 1),
    }
    for name, call in calls.items():
        try:
            call()
            print(name, "returned")
        except MemoryError as error:
            print(name, "MemoryError:", error)
    print("afterwards", quillane.hp_trend([1.0, 2.0, 4.0, 3.0, 5.0], period=6).round(3).tolist())
""")


def test_allocation_failure_raises_memory_error_and_the_process_goes_on():
    child = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True,
                           timeout=120)
    assert child.returncode == 0, child.stderr
    assert child.stdout.splitlines() == [
        "hp_trend MemoryError: the library could not obtain its working storage",
        "hp_filter MemoryError: the library could not obtain its working storage",
        "hp_trend_windows MemoryError: the library could not obtain its working storage",
        "harmonic_model MemoryError: the library could not obtain its working storage",
        "afterwards [1.083, 2.167, 3.167, 3.833, 4.75]",
    ]
