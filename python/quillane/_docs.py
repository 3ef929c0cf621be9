"""Sections that several of the package's docstrings share, filled in by `shared_sections`, so
that help() of each function states its whole contract."""

from string import Template

SECTIONS = {
    "x_panel": """\
    x : array-like, pandas Series or DataFrame
        At least 2 values, real numbers (int, float or bool; masked entries, pd.NA and None
        are missing values). A DataFrame or a 2-d array is a panel of series filtered in one
        call: a DataFrame's columns for axis=0, its rows for axis=1; an array's series lie
        along `axis`. Every column of a DataFrame is a series: select the numeric ones.""",
    "smoothing": """\
    lamb : float, optional
        lambda itself, finite, 0 or more, the second positional argument as in statsmodels'
        hpfilter(x, lamb) (1600 for quarterly data, 6.25 or 100 for annual, 129600 for
        monthly; hp_lambda_for(per_year) gives the Ravn-Uhlig rule for any frequency).
    period : int or float, keyword only
        The cut-off period in samples, 2 <= period <= 2**31 - 1: lambda = hp_weight(period)
        (a float period, 39.7 say, is the same as lamb=hp_weight(period)).
        Exactly one of lamb and period; when x has a pandas index of known frequency and
        neither is given, the TypeError names the lambda the Ravn-Uhlig rule gives for it.""",
    "axis_workers": """\
    axis : int, optional
        For a 2-d x, the axis along which its series lie: 0 (the default, the columns) or 1.
    workers : int, optional
        Threads for a panel, as scipy.fft counts them: None (the default) is 1, -1 every core,
        -2 all but one. The results do not depend on it.""",
    "trend_errors": """\
    Raises
    ------
    TypeError
        An entry of x that is not a real number (named by position, and by label and column
        for pandas), a period that is not an integer, a lamb that is not a real number, or
        not exactly one of period and lamb.
    ValueError
        x with too few values or more than 2 dimensions; period or lamb out of range (for the
        window functions also window, or more than 2**37 window values in all, see Notes);
        under nan_policy='raise' a missing or non-finite value (named); under 'omit' a
        series with fewer than 2 values present, or lamb=0 with a gap.
    MemoryError
        The library could not obtain its working storage; nothing was computed.

    Warns
    -----
    ConditioningWarning
        The period or lambda gives a trend of fewer than 8 significant digits.
    MissingValueWarning
        Under nan_policy='propagate', x holds missing values; the message counts them.""",
    "one_series": """\
    x : array-like or pandas Series
        One series of real numbers (int, float or bool; masked entries, pd.NA and None are
        missing values).""",
}


def shared_sections(function):
    """The function, its docstring's $name placeholders replaced by the shared sections."""
    function.__doc__ = Template(function.__doc__).substitute(SECTIONS)
    return function
