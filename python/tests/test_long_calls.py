"""Requests whose cost is out of all proportion are refused before the library is called,
since a call in progress runs to its end (Ctrl-C cannot stop it)."""

import numpy as np
import pytest

import quillane

LONG = np.zeros(1_000_000)

REFUSED = [
    (lambda: quillane.harmonic_model(np.arange(10.0), 6),
     "a series of 10 values carries at most 5"),
    (lambda: quillane.harmonic_model(LONG, 1000), "may take up to .* value passes"),
    (lambda: quillane.hp_trend_rolling(LONG, period=40, window=500_000), "windows of 500000 values"),
    (lambda: quillane.hp_trend_windows(LONG, period=40, window=500_000), "windows of 500000 values"),
    (lambda: quillane.hp_trend_rolling(np.broadcast_to(LONG[:100_000], (60, 100_000)), period=40,
                                       window=50_000, axis=1), "3e\\+06 windows of 50000 values"),
]


@pytest.mark.parametrize("call, message", REFUSED, ids=[m for _, m in REFUSED])
def test_out_of_proportion_requests_are_refused(call, message):
    with pytest.raises(ValueError, match=message):
        call()


def test_requests_at_the_edge_of_what_a_series_carries_still_run():
    assert quillane.harmonic_model(np.cos(np.arange(10.0)), 5).shape == (10,)
    assert quillane.hp_trend_rolling(np.arange(2000.0), period=40, window=1000).shape == (2000,)


# A model that would run for about a minute (tolerance 0 on noise: every harmonic runs all 5001
# passes) is stopped by Ctrl-C long before: KeyboardInterrupt, in a fresh interpreter whose
# main thread makes the call. The bound is generous (the call alone takes about 50 s); a call
# that could not be stopped would run it out.
CTRL_C_CHILD = """
import sys, time
import numpy as np
import quillane
x = np.random.default_rng(7).standard_normal(400_000)
print("started", flush=True)
try:
    quillane.harmonic_model(x, 10, 0.0)
    print("finished", flush=True)
except KeyboardInterrupt:
    print("interrupted", flush=True)
"""


def test_ctrl_c_stops_a_long_harmonic_model():
    import os
    import signal
    import subprocess
    import sys
    import time
    child = subprocess.Popen([sys.executable, "-c", CTRL_C_CHILD], stdout=subprocess.PIPE,
                             text=True, env=os.environ.copy())
    assert child.stdout.readline().strip() == "started"
    time.sleep(1.0)
    signalled = time.monotonic()
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=120)
    waited = time.monotonic() - signalled
    assert out.strip() == "interrupted"
    assert child.returncode == 0
    assert waited < 20, f"Ctrl-C took {waited:.1f} s to stop the call"
