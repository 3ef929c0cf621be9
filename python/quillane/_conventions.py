"""The conventions that give lambda: the library's relation between lambda and a cut-off
period, the Ravn-Uhlig rule from the observations per year, and the frequency of a pandas
index. The arithmetic is the shared front-end layer's (the quillane command gives the same
numbers); here are the Python words for it."""

import numbers
import operator

from . import _quillane
from ._arrays import as_integer, as_real

# Observations per year of pandas' frequency codes, by their leading letters (the rest of a
# code, such as "-DEC" or "S", names the anchor, not the spacing).
_PER_YEAR = (("BQ", 4), ("BA", 1), ("BY", 1), ("BM", 12), ("SM", 24), ("Q", 4), ("A", 1),
             ("Y", 1), ("M", 12), ("W", 52), ("B", 260), ("D", 365))


def hp_weight(period):
    """The Hodrick-Prescott smoothing weight lambda for a cut-off period.

    lambda = 1 / (16 sin^4(pi / period)), the weight at which the filter's gain for a cycle of
    `period` samples is one half; it grows about as period**4 (period 40 gives 1649.3, near the
    customary 1600 for quarterly data). hp_period is its inverse.

    Parameters
    ----------
    period : int or float
        The cut-off period in samples, 2 or more. An integer gives, bit for bit, the weight the
        trend functions use for period=period (2 <= period <= 2**31 - 1); a non-integer period
        (39.7) the same relation in the same order of operations.

    Returns
    -------
    lamb : float
        The weight.

    Raises
    ------
    TypeError
        period is not a real number.
    ValueError
        period is out of range, NaN or infinite.

    Examples
    --------
    >>> hp_weight(6)
    1.0000000000000004
    >>> round(hp_weight(39.7), 1)
    1600.5
    """
    if isinstance(period, numbers.Integral) or hasattr(period, "__index__"):
        return float(_quillane.hp_block(as_integer(period, "period"), None)[0])
    return _quillane.lambda_of_period(as_real(period, "period"))


def hp_period(lamb):
    """The cut-off period whose smoothing weight is `lamb`: the inverse of hp_weight.

    period = pi / arcsin((1 / (16 lambda))**(1/4)), a real number of samples (1600 gives
    39.70, the period that quarterly data's lambda cuts off: about ten years).

    Parameters
    ----------
    lamb : float
        lambda, finite, 0.0625 or more (0.0625 is the lambda of period 2, the shortest).

    Returns
    -------
    period : float
        hp_weight(period) equals lamb to a few units in the last place.

    Raises
    ------
    TypeError
        lamb is not a real number.
    ValueError
        lamb is below 0.0625, NaN or infinite.

    Examples
    --------
    >>> round(hp_period(1600), 2)
    39.7
    """
    return _quillane.period_of_lambda(as_real(lamb, "lamb"))


def ravn_uhlig_lambda(per_year, power=4):
    """lambda for data with `per_year` observations per year, by Ravn and Uhlig's rule:
    1600 * (per_year / 4)**power.

    Quarterly data keep 1600; power 4 (the default, Ravn and Uhlig's) gives 6.25 for annual,
    129600 for monthly and about 4.6e7 for weekly data; power 2 gives the older 100 for annual
    and 14400 for monthly.

    Parameters
    ----------
    per_year : float
        Observations per year, finite and greater than 0.
    power : float, optional
        The power, finite (default 4).

    Returns
    -------
    lamb : float

    Raises
    ------
    TypeError
        per_year or power is not a real number.
    ValueError
        per_year is not finite and greater than 0, or power is not finite.

    Examples
    --------
    >>> ravn_uhlig_lambda(12)
    129600.0
    >>> ravn_uhlig_lambda(1, power=2)
    100.0
    """
    return _quillane.ravn_uhlig_lambda(as_real(per_year, "per_year"), as_real(power, "power"))


def per_year_of_frequency(code):
    """Observations per year of a pandas frequency code ("QS-OCT", "2M", "W-SUN"), or None."""
    digits = 0
    while digits < len(code) and code[digits].isdigit():
        digits += 1
    multiple = int(code[:digits]) if digits else 1
    letters = code[digits:].upper()
    for prefix, count in _PER_YEAR:
        if letters.startswith(prefix) and multiple > 0:
            return count / multiple
    return None


def index_frequency(x):
    """(frequency code, observations per year) of the pandas index of x when it has a known
    frequency (set, or inferred from three or more dates), else None."""
    index = getattr(x, "index", None)
    if index is None or not hasattr(x, "values"):
        return None
    code = getattr(index, "freqstr", None)
    if code is None and getattr(index, "inferred_type", None) in ("datetime64", "date"):
        try:
            import pandas
            code = pandas.infer_freq(index) if len(index) >= 3 else None
        except (TypeError, ValueError):
            code = None
    if not code:
        return None
    per_year = per_year_of_frequency(code)
    return None if per_year is None else (code, per_year)


def refuse_unstated_smoothing(function, x):
    """TypeError for a call that gives neither lamb nor period, naming the lambda of the
    Ravn-Uhlig rule when x has an index of known frequency (no silent default)."""
    found = index_frequency(x)
    if found is None:
        raise TypeError(f"{function} needs exactly one of lamb (the second positional "
                        "argument) and period=")
    code, per_year = found
    lamb = ravn_uhlig_lambda(per_year)
    raise TypeError(
        f"{function} needs lamb or period=: x has an index of frequency {code!r} "
        f"({per_year:g} observations a year), for which Ravn and Uhlig's rule "
        f"1600 * (per_year / 4)**4 gives lamb={lamb:.6g}; pass it "
        f"({function}(x, {lamb:.6g})) or choose another")
