#!/usr/bin/env python3
"""Rolling-origin forecasts of two statsmodels datasets: quillane's harmonic models against
statsmodels peers, each fitted afresh at every origin on the data before it.

    PYTHONPATH=build/default/python python3 tools/forecast_study/forecast_study.py

co2 (weekly Mauna Loa CO2, W-SAT, 59 empty weeks), horizon 52 weeks, 12 origins a year apart
ending a year before the data end, each fitted on the 15 years before it:
  quad + H harmonics (iteration | ml): a quadratic in the week (least squares) plus H
      harmonics of its residual, both extrapolated; ml fits with the empty weeks omitted, the
      iteration on the interpolated residual.
  HP trend + H harmonics (ml): quillane's HP trend (cut-off period 260 weeks), the trend
      continued by its last year's slope, plus the harmonics of the residual.
  seasonal naive + drift: the value 52 weeks before plus the mean yearly change.
  ARIMA(1,1,1) with drift on the interpolated series; unobserved components (local linear
      trend, a 52.18-week frequency-domain season of 3 harmonics, irregular).
sunspots (yearly 1700-2008), horizon 11 years, origins 1950 ... 1997, fitted on all years
before the origin:
  mean + H harmonics (iteration | ml);  AR(9) (AutoReg, constant);  ARIMA(2,0,1) with a
  constant;  the climatology (the training mean).
Prints the RMSE over every origin and lead (and by lead band for sunspots) as markdown.
"""
import warnings

import numpy as np
import pandas as pd
import statsmodels.api as sm
from statsmodels.tsa.ar_model import AutoReg
from statsmodels.tsa.arima.model import ARIMA

import quillane

warnings.simplefilter("ignore")


def rmse(errors):
    e = np.asarray(errors, dtype=float)
    return float(np.sqrt(np.mean(e * e)))


def harmonic_forecast(values, harmonics, method, horizon):
    """The model's continuation `horizon` samples past `values` (NaN omitted under ml)."""
    x = np.asarray(values, dtype=float)
    if method == "ml":
        whole = quillane.harmonic_model(x, harmonics, method="ml", nan_policy="omit",
                                        horizon=horizon)
    else:
        filled = pd.Series(x).interpolate(limit_direction="both").to_numpy()
        whole = quillane.harmonic_model(filled, harmonics, horizon=horizon)
    return whole[len(x):]


def quadratic(train_t, train_y, future_t):
    present = ~np.isnan(train_y)
    coefficients = np.polyfit(train_t[present], train_y[present], 2)
    return np.polyval(coefficients, train_t), np.polyval(coefficients, future_t)


def co2_study(harmonics=6, horizon=52, origins=12, years=15):
    y = sm.datasets.co2.load_pandas().data["co2"]
    values = y.to_numpy()
    n = len(values)
    results = {}

    def add(name, forecast, truth):
        results.setdefault(name, []).extend(forecast - truth)

    for o in range(origins):
        origin = n - horizon - (origins - 1 - o) * 52
        start = origin - years * 52
        train = values[start:origin]
        truth = values[origin:origin + horizon]
        keep = ~np.isnan(truth)
        t = np.arange(start, origin, dtype=float)
        future = np.arange(origin, origin + horizon, dtype=float)
        fitted, ahead = quadratic(t, train, future)
        for method in ("iteration", "ml"):
            cycle = harmonic_forecast(train - fitted, harmonics, method, horizon)
            add(f"quad + {harmonics} harmonics ({method})", (ahead + cycle)[keep], truth[keep])
        filled = pd.Series(train).interpolate(limit_direction="both").to_numpy()
        trend = quillane.hp_trend(filled, period=260)
        slope = (trend[-1] - trend[-53]) / 52
        trend_ahead = trend[-1] + slope * np.arange(1, horizon + 1)
        cycle = harmonic_forecast(train - trend, harmonics, "ml", horizon)
        add(f"HP trend + {harmonics} harmonics (ml)", (trend_ahead + cycle)[keep], truth[keep])
        drift = (filled[-1] - filled[0]) / (len(filled) - 1) * 52
        naive = filled[-52:][:horizon] + drift
        add("seasonal naive + drift", naive[keep], truth[keep])
        arima = ARIMA(filled, order=(1, 1, 1), trend="t").fit()
        add("ARIMA(1,1,1) + drift", arima.forecast(horizon)[keep], truth[keep])
        uc = sm.tsa.UnobservedComponents(
            filled, level="local linear trend",
            freq_seasonal=[{"period": 52.18, "harmonics": 3}]).fit(disp=False)
        add("unobserved components", uc.forecast(horizon)[keep], truth[keep])
    print(f"co2: {origins} origins, horizon {horizon} weeks, {years}-year windows")
    print("| model | RMSE (ppm) |")
    print("|---|---|")
    for name, errors in sorted(results.items(), key=lambda item: rmse(item[1])):
        print(f"| {name} | {rmse(errors):.3f} |")
    print()


def sunspot_study(horizon=11, first=1950, last=1997):
    frame = sm.datasets.sunspots.load_pandas().data
    years = frame["YEAR"].astype(int).to_numpy()
    values = frame["SUNACTIVITY"].to_numpy()
    results = {}
    for origin in range(first, last + 1):
        cut = int(np.searchsorted(years, origin))
        train, truth = values[:cut], values[cut:cut + horizon]
        for h in (1, 2, 3):
            for method in ("iteration", "ml"):
                forecast = harmonic_forecast(train, h, method, horizon)
                results.setdefault(f"mean + {h} harmonics ({method})", []).append(
                    forecast - truth)
        ar = AutoReg(train, lags=9, trend="c").fit()
        results.setdefault("AR(9)", []).append(ar.predict(cut, cut + horizon - 1) - truth)
        arima = ARIMA(train, order=(2, 0, 1), trend="c").fit()
        results.setdefault("ARIMA(2,0,1)", []).append(arima.forecast(horizon) - truth)
        results.setdefault("training mean", []).append(np.full(horizon, train.mean()) - truth)
    print(f"sunspots: origins {first}-{last}, horizon {horizon} years")
    print("| model | RMSE, leads 1-11 | leads 1-3 | leads 4-11 |")
    print("|---|---|---|---|")
    for name, errors in sorted(results.items(), key=lambda item: rmse(np.array(item[1]))):
        e = np.array(errors)
        print(f"| {name} | {rmse(e):.1f} | {rmse(e[:, :3]):.1f} | {rmse(e[:, 3:]):.1f} |")
    print()


if __name__ == "__main__":
    co2_study()
    sunspot_study()
