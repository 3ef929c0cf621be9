"""US real GDP with its Hodrick-Prescott trend and deviation bands, drawn into a PNG.

Run from the source tree after `cmake --workflow --preset test`:

    PYTHONPATH=build/default/python /usr/bin/python3 python/examples/plot_gdp.py gdp.png

The sample is data/macrodata.csv (quarterly, 1959Q1-2009Q3). The trend has lambda 1600, the
customary weight for quarterly data (Ravn and Uhlig's rule for 4 observations a year), which
cuts off cycles longer than hp_period(1600), about 39.7 quarters; the bands lie at 1 and 2 sigma
of the series around its trend.
"""

import argparse
import csv
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only, no display
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import quillane  # noqa: E402

SAMPLE = Path(__file__).resolve().parents[2] / "data" / "macrodata.csv"
LAMBDA = quillane.ravn_uhlig_lambda(4)  # 1600


def read_sample(path):
    """Decimal years (1959.0, 1959.25, ...) and real GDP from the bundled sample."""
    with open(path, newline="") as sample:
        rows = list(csv.DictReader(sample))
    years = np.array([float(r["year"]) + (float(r["quarter"]) - 1.0) / 4.0 for r in rows])
    return years, np.array([float(r["realgdp"]) for r in rows])


def plot(years, gdp, output):
    cycle, trend = quillane.hp_filter(gdp, LAMBDA, nan_policy="raise")
    (upper1, lower1), (upper2, lower2) = quillane.sigma_bands(gdp, trend, (1.0, 2.0))

    figure, (levels, deviations) = plt.subplots(
        2, 1, figsize=(10, 7), sharex=True, gridspec_kw={"height_ratios": [2, 1]})
    levels.fill_between(years, lower2, upper2, color="tab:blue", alpha=0.2, label="2 sigma band")
    levels.fill_between(years, lower1, upper1, color="tab:blue", alpha=0.35, label="1 sigma band")
    levels.plot(years, gdp, color="black", linewidth=1.0, label="real GDP")
    levels.plot(years, trend, color="tab:red", linewidth=1.5,
                label=f"HP trend, lambda {LAMBDA:.0f} (cut-off "
                      f"{quillane.hp_period(LAMBDA):.1f} quarters)")
    levels.set_ylabel("billions of chained 2005 dollars")
    levels.set_title("US real GDP, quarterly, with its Hodrick-Prescott trend")
    levels.legend(loc="upper left")
    # The same bands around the trend, seen from the trend: the cycle against +-1 and 2 sigma.
    deviations.fill_between(years, lower2 - trend, upper2 - trend, color="tab:blue", alpha=0.12)
    deviations.fill_between(years, lower1 - trend, upper1 - trend, color="tab:blue", alpha=0.25)
    deviations.axhline(0.0, color="tab:red", linewidth=1.0)
    deviations.plot(years, cycle, color="black", linewidth=1.0)
    deviations.set_ylabel("GDP - trend")
    deviations.set_xlabel("year")
    figure.tight_layout()
    figure.savefig(output, dpi=100)
    plt.close(figure)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", nargs="?", default="gdp_trend.png", help="PNG file to write")
    parser.add_argument("--sample", default=SAMPLE, help="the macrodata.csv sample")
    options = parser.parse_args()
    plot(*read_sample(options.sample), options.output)
    print(f"wrote {options.output}")


if __name__ == "__main__":
    main()
