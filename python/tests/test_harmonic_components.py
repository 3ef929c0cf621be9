"""harmonic_model(..., components=True): the same model, and the table of what each harmonic is."""

import csv
import math

import numpy as np
import pytest

import quillane
from support import SOURCE_ROOT, assert_same_bits, gdp

pd = pytest.importorskip("pandas")

COLUMNS = ["frequency", "period", "offset", "cos_amplitude", "sin_amplitude", "amplitude",
           "phase", "variance_share", "passes", "restart_passes", "restarted"]


def sunspots():
    with open(SOURCE_ROOT / "data" / "sunspots.csv", newline="") as data:
        return pd.Series([float(row["SUNACTIVITY"]) for row in csv.DictReader(data)],
                         index=range(1700, 2009), name="sunspots")


@pytest.mark.parametrize("harmonics, tolerance", [(0, 1e-6), (1, 1e-6), (3, 1e-9), (2, 2.0)])
def test_model_is_harmonic_models_to_the_bit(harmonics, tolerance):
    x = gdp()
    model, table = quillane.harmonic_model(x, harmonics, tolerance, components=True)
    assert_same_bits(model, quillane.harmonic_model(x, harmonics, tolerance))
    assert list(table.columns) == COLUMNS
    assert list(table.index) == list(range(1, harmonics + 1))
    assert table.index.name == "harmonic"


def test_sunspot_cycle_and_what_the_columns_mean():
    x = sunspots()
    model, table = quillane.harmonic_model(x, 2, components=True)
    assert isinstance(model, pd.Series) and model.name == "sunspots_model"
    assert model.index.equals(x.index)
    first = table.loc[1]
    # The solar cycle, found by the restart at the periodogram peak.
    assert 10.0 < first["period"] < 12.0
    assert bool(first["restarted"]) and first["restart_passes"] >= 1
    assert first["period"] == 6.283185307179586 / first["frequency"]
    assert first["amplitude"] == math.sqrt(first["cos_amplitude"] ** 2 + first["sin_amplitude"] ** 2)
    assert first["amplitude"] * math.cos(first["phase"]) == pytest.approx(first["cos_amplitude"])
    assert first["amplitude"] * math.sin(first["phase"]) == pytest.approx(first["sin_amplitude"])
    assert 0.2 < first["variance_share"] < 0.35
    assert table["passes"].dtype == np.int32 and table["restarted"].dtype == bool


def test_refusals_are_those_of_harmonic_model():
    with pytest.raises(ValueError):
        quillane.harmonic_model([1.0], 1, components=True)
    with pytest.raises(ValueError):
        quillane.harmonic_model([1.0, math.nan, 2.0], 1, nan_policy="raise", components=True)
