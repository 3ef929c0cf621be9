"""The example scripts run as a user runs them and do what they say."""

import os
import subprocess
import sys

import pytest

from support import EXAMPLES, sample_csv

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def run_example(script, *arguments):
    return subprocess.run([sys.executable, str(EXAMPLES / script), *arguments],
                          capture_output=True, text=True, timeout=240, env=dict(os.environ))


def test_plot_gdp_writes_a_png(tmp_path):
    pytest.importorskip("matplotlib")
    output = tmp_path / "gdp.png"
    result = run_example("plot_gdp.py", str(output), "--sample", str(sample_csv()))
    assert result.returncode == 0, result.stderr
    image = output.read_bytes()
    assert image.startswith(PNG_SIGNATURE) and len(image) > 20_000


def test_many_series_dask_reports_identical_results():
    pytest.importorskip("distributed")
    result = run_example("many_series_dask.py", "--series", "300", "--length", "200")
    assert result.returncode == 0, result.stderr
    assert "bit for bit the in-process results: True" in result.stdout
