"""Real-time indicators from Python: rolling bands, the regression channel and the streams, held
to the batch functions bit for bit, to numpy's polyfit and pandas' rolling sums to rounding."""

import copy
import pickle
import warnings

import numpy as np
import pandas as pd
import pytest

import quillane
from support import assert_same_bits

RNG = np.random.default_rng(22)
WALK = 1000.0 + np.cumsum(RNG.normal(size=600))
OFFSET = 1e6 + np.cumsum(RNG.normal(scale=0.01, size=600))


def test_rolling_bands_are_the_hand_written_rolling_formula_and_one_pair_is_enough():
    trend = quillane.hp_trend(WALK, period=40)
    (upper, lower), = quillane.sigma_bands(WALK, trend, (2,), window=20)
    # What users wrote by hand, sum of squares over the window / (w + 1); rounding differs
    # (pandas' running sum), so to 1e-9 relative.
    sigma = ((pd.Series(WALK) - trend) ** 2).rolling(20).sum().div(21) ** 0.5
    np.testing.assert_allclose(upper[19:], trend[19:] + 2 * sigma[19:], rtol=1e-9)
    assert np.isnan(upper[:19]).all() and np.isnan(lower[:19]).all()
    for factors in ((2, 0), (2, 0, 0)):
        (again, _), = quillane.sigma_bands(WALK, trend, factors, window=20)
        assert_same_bits(again, upper)
    # The whole-series bands take one pair too, and a 0 factor draws none.
    (whole, _), = quillane.sigma_bands(WALK, trend, (0, 2))
    (alone, _), = quillane.sigma_bands(WALK, trend, (2,))
    assert_same_bits(whole, alone)


def test_a_rolling_trend_as_centre_keeps_its_warm_up_local():
    centre = quillane.hp_trend_rolling(WALK, period=40, window=60)
    (upper, _), = quillane.sigma_bands(WALK, centre, (2,), window=20)
    assert np.isnan(upper[:59 + 19]).all()
    assert np.isfinite(upper[59 + 19:]).all()


def test_mean_bands_are_bollinger_bands_with_the_divisor_w_plus_1_and_never_repaint():
    for series in (WALK, OFFSET):
        (upper, lower), = quillane.sigma_bands(series, None, (2,), window=20)
        frame = pd.Series(series)
        mean = frame.rolling(20).mean()
        sigma = frame.rolling(20).std(ddof=0) * np.sqrt(20 / 21)
        # pandas' running moments lose digits at the offset; its error is what is allowed.
        np.testing.assert_allclose(((upper + lower) / 2)[19:], mean[19:], rtol=1e-12)
        np.testing.assert_allclose(((upper - lower) / 4)[19:], sigma[19:], rtol=1e-3)
        for end in (20, 21, 300):
            (head, _), = quillane.sigma_bands(series[:end], None, (2,), window=20)
            assert_same_bits(head, upper[:end])


# 23 series of 6000 values: enough work for every worker count below to start its threads, and
# ranges of series that do not all hold the same number of series.
PANEL = np.column_stack([WALK[k % 7:][:500].repeat(12) + k for k in range(23)])


@pytest.mark.parametrize("workers", [2, 3, 7, -1])
def test_the_number_of_workers_never_changes_a_bit(workers):
    centre = PANEL[::-1].copy()
    calls = {
        "bands": lambda **k: quillane.sigma_bands(PANEL, centre, (2, 0, 1), window=20, **k),
        "mean bands": lambda **k: quillane.sigma_bands(PANEL.T.copy(), None, (0.5,), window=9,
                                                       axis=1, **k),
        "channel": lambda **k: quillane.regression_channel(PANEL, 30, 1, (0, 2), **k),
        "channel without bands": lambda **k: quillane.regression_channel(PANEL, 12, 3, **k),
    }
    for name, call in calls.items():
        one, split = call(), call(workers=workers)
        if isinstance(one, tuple):  # a Channel
            for a, b in zip(one[:3], split[:3]):
                assert_same_bits(b, a)
            one, split = one.bands, split.bands
        assert len(one) == len(split), name
        for pair, again in zip(one, split):
            assert_same_bits(again[0], pair[0])
            assert_same_bits(again[1], pair[1])


@pytest.mark.parametrize("call", [
    lambda w: quillane.sigma_bands(PANEL, None, (2,), window=20, workers=w),
    lambda w: quillane.regression_channel(PANEL, 30, 1, (2,), workers=w),
], ids=["sigma_bands", "regression_channel"])
def test_workers_outside_the_contract(call):
    with pytest.raises(ValueError, match="workers must not be 0"):
        call(0)
    with pytest.raises(TypeError, match="workers must be an integer"):
        call(2.0)


def test_many_series_in_one_call_are_each_series_alone():
    panel = np.column_stack([WALK, OFFSET, WALK[::-1].copy()])
    bands = quillane.sigma_bands(panel, None, (1, 2), window=15)
    channel = quillane.regression_channel(pd.DataFrame(panel, columns=list("abc")), 30, 2, (2,))
    for k in range(3):
        single = quillane.sigma_bands(panel[:, k], None, (1, 2), window=15)
        for (u, l), (su, sl) in zip(bands, single):
            assert_same_bits(u[:, k], su)
            assert_same_bits(l[:, k], sl)
        alone = quillane.regression_channel(panel[:, k], 30, 2, (2,))
        assert_same_bits(channel.line.iloc[:, k].to_numpy(), alone.line)
        assert_same_bits(channel.bands[0][0].iloc[:, k].to_numpy(), alone.bands[0][0])
    assert list(channel.line.columns) == ["a_channel", "b_channel", "c_channel"]


@pytest.mark.parametrize("series", [WALK, OFFSET], ids=["walk", "offset"])
@pytest.mark.parametrize("degree", [0, 1, 2, 4, 8])
def test_the_channel_is_numpys_polyfit_on_each_window(series, degree):
    window = 30
    channel = quillane.regression_channel(series, window, degree, (2,))
    t = np.arange(window) - (window - 1) / 2
    for i in range(window - 1, len(series), 7):
        y = series[i + 1 - window:i + 1]
        # polyfit on the same centred abscissa, about the window's last value (so that numpy
        # meets only the spread, as the library does): value, slope, residual sigma.
        coefficients = np.polyfit(t, y - y[-1], degree)
        fitted = np.polyval(coefficients, t) + y[-1]
        spread = np.abs(y - y[-1]).max()
        assert abs(channel.line[i] - fitted[-1]) <= 1e-10 * spread + 2 * np.spacing(fitted[-1])
        slope = np.polyval(np.polyder(coefficients), t[-1]) if degree else 0.0
        assert abs(channel.slope[i] - slope) <= 1e-9 * spread
        sigma = np.sqrt(((y - fitted) ** 2).sum() / (window + 1))
        assert abs(channel.sigma[i] - sigma) <= 1e-9 * spread
        assert channel.bands[0][0][i] == channel.line[i] + 2 * channel.sigma[i]


def streams_and_batches():
    centre = quillane.hp_trend(WALK, period=30)
    x = WALK.copy()
    x[333] = np.nan
    return [
        (quillane.OneSidedTrendStream(period=40), lambda v: quillane.hp_trend_one_sided(v, period=40),
         lambda p: p),
        (quillane.RollingTrendStream(lamb=1600, window=25),
         lambda v: quillane.hp_trend_rolling(v, window=25, lamb=1600), lambda p: p),
        (quillane.BandsStream(20, (1, 0, 2), mean=True),
         lambda v: np.array([b for pair in quillane.sigma_bands(v, None, (1, 0, 2), window=20)
                             for b in pair]),
         lambda p: np.array([p.upper[0], p.lower[0], p.upper[2], p.lower[2]])),
        (quillane.ChannelStream(30, 3, (2,)),
         lambda v: np.array([quillane.regression_channel(v, 30, 3, (2,)).line,
                             quillane.regression_channel(v, 30, 3, (2,)).slope]),
         lambda p: np.array([p.line, p.slope])),
    ], x, centre


def test_streams_are_the_batch_at_every_step_through_pickles_and_copies():
    cases, x, _ = streams_and_batches()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", quillane.MissingValueWarning)
        for stream, batch, pick in cases:
            expected = batch(x)
            steps = [pick(stream.update(v)) for v in x[:200]]
            snapshot = pickle.loads(pickle.dumps(stream))
            rest = pick(stream.update_many(x[200:]))
            copied = copy.copy(snapshot)
            assert_same_bits(pick(copied.update_many(x[200:])), rest)
            assert snapshot.count == 200 and stream.count == len(x)
            for i in range(200):
                assert_same_bits(np.asarray(steps[i]), np.asarray(expected)[..., i])
            assert_same_bits(rest, np.asarray(expected)[..., 200:])


def test_bands_stream_takes_its_centre_with_each_value():
    _, _, centre = streams_and_batches()
    stream = quillane.BandsStream(20, (2,))
    point = stream.update_many(WALK, centre)
    (upper, lower), = quillane.sigma_bands(WALK, centre, (2,), window=20)
    assert_same_bits(point.upper[0], upper)
    assert_same_bits(point.lower[0], lower)
    assert_same_bits(point.line, centre)


def test_one_pair_under_omit_takes_sigma_over_the_pairs_present():
    x = WALK[:50].copy()
    x[[3, 17]] = np.nan
    centre = quillane.hp_trend(WALK[:50], period=20)
    (upper, lower), = quillane.sigma_bands(x, centre, (2, 0), nan_policy="omit")
    kept = np.isfinite(x)
    (expected, _), = quillane.sigma_bands(x[kept], centre[kept], (2,))
    assert_same_bits(upper[kept], expected)
    np.testing.assert_allclose(upper - centre, upper[0] - centre[0], rtol=1e-12)  # one sigma


# Panels as numpy and pandas lay them out: each a (K, n) view of the same 23 series.
LAYOUTS = {
    "rows": lambda p: (p.T.copy(), 1),                       # series one after another
    "columns": lambda p: (p, 0),                             # series side by side
    "rows apart": lambda p: (np.repeat(p.T, 2, axis=0)[::2], 1),  # rows not adjacent
    "reversed": lambda p: (p[::-1, ::-1], 0),                # negative strides
    "frame": lambda p: (pd.DataFrame(p), 0),                 # a DataFrame of a 2-d array
    "frame of runs": lambda p: (pd.DataFrame(p.T.copy()).T, 0),
}


@pytest.mark.parametrize("layout", LAYOUTS.values(), ids=LAYOUTS.keys())
@pytest.mark.parametrize("workers", [None, 3])
def test_every_layout_gives_each_series_alone_to_the_bit(layout, workers):
    x, axis = layout(PANEL)
    centre, _ = layout(PANEL[:, ::-1] * 0.999)
    series = np.asarray(x).T if axis == 0 else np.asarray(x)
    centres = np.asarray(centre).T if axis == 0 else np.asarray(centre)
    about = quillane.sigma_bands(x, centre, (2, 0, 1), window=20, axis=axis, workers=workers)
    around = quillane.sigma_bands(x, None, (0, 3), window=9, axis=axis, workers=workers)
    channel = quillane.regression_channel(x, 30, 2, (1, 2, 3), axis=axis, workers=workers)
    for k in (0, 5, 22):
        def at(result):
            result = np.asarray(result)
            return result[:, k] if axis == 0 else result[k]
        alone = quillane.sigma_bands(series[k].copy(), centres[k].copy(), (2, 0, 1), window=20)
        for (u, l), (su, sl) in zip(about, alone):
            assert_same_bits(at(u), su)
            assert_same_bits(at(l), sl)
        for (u, _), (su, _) in zip(around, quillane.sigma_bands(series[k].copy(), None, (0, 3),
                                                                 window=9)):
            assert_same_bits(at(u), su)
        single = quillane.regression_channel(series[k].copy(), 30, 2, (1, 2, 3))
        for got, expected in zip(channel[:3], single[:3]):
            assert_same_bits(at(got), expected)
        assert_same_bits(at(channel.bands[2][1]), single.bands[2][1])
    if isinstance(x, pd.DataFrame):
        assert [list(u.columns)[:1] for u, _ in about] == [["0_upper1"], ["0_upper3"]]


@pytest.mark.parametrize("call, effect", [
    (lambda x, **k: quillane.sigma_bands(x, None, (2,), window=20, **k), "sigma and the bands"),
    (lambda x, **k: quillane.regression_channel(x, 30, **k), "the channel NaN"),
], ids=["sigma_bands", "regression_channel"])
def test_missing_values_of_a_panel_are_counted_where_the_library_reads_them(call, effect):
    frame = pd.DataFrame(PANEL, columns=[f"s{k}" for k in range(23)])
    frame.iloc[[3, 4000], 7] = np.nan
    frame.iloc[5999, 19] = np.nan
    frame.iloc[10, 2] = np.inf  # a value, not a gap
    for x in (frame, frame.to_numpy().T.copy()):
        axis = 0 if isinstance(x, pd.DataFrame) else 1
        for workers in (None, 4):
            with pytest.warns(quillane.MissingValueWarning) as caught:
                call(x, axis=axis, workers=workers)
            message = str(caught[0].message)
            assert len(caught) == 1 and "x holds 3 missing values" in message, message
            first = "x['s7']" if axis == 0 else "series 7 of x"
            assert f"in 2 of its 23 series (first: {first})" in message and effect in message
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        call(frame.fillna(0.0))  # the infinity is left: a value, not a gap
    with pytest.raises(ValueError, match=r"x\['s2'\]\[10\] is not finite \(inf\)"):
        call(frame, nan_policy="raise")
