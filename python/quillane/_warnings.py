"""The package's warning classes, issued through Python's warnings, and how the package issues
them: attributed to the line that called the package, never to the package itself."""

import contextlib
import os
import sys
import threading
import warnings


class QuillaneWarning(UserWarning):
    """A request inside the contract whose result is not what it seems to ask for, such as a
    harmonic model with a tolerance of 2 or more, which runs no iteration. The base class of
    the package's other warnings."""


class ConditioningWarning(QuillaneWarning):
    """A request that the library answers with fewer than 8 significant digits, as measured
    for the trend by cut-off period and for the regression by degree and last index (see the
    conditioning tables of docs/reference.md). Turn it into an error with
    warnings.simplefilter("error", quillane.ConditioningWarning)."""


class MissingValueWarning(QuillaneWarning):
    """Missing values (NaN, masked entries, pd.NA) that nan_policy='propagate', the default,
    lets spread through a result, making it NaN in part or in whole. The message counts them
    and names the policy that handles them: nan_policy='omit' where the function can leave
    them out, nan_policy='raise' to refuse them. Silence it by choosing a policy, or with
    warnings.simplefilter("ignore", quillane.MissingValueWarning)."""


# Shown, raised and pickled as quillane.<name>, where users import them from.
for _category in (QuillaneWarning, ConditioningWarning, MissingValueWarning):
    _category.__module__ = "quillane"

_PACKAGE = os.path.dirname(os.path.abspath(__file__))


def caller_level():
    """The stack level of the first frame outside the package, for warnings.warn called by
    the function that calls this one."""
    frame, level = sys._getframe(1), 1
    while frame is not None and os.path.dirname(
            os.path.abspath(frame.f_code.co_filename)) == _PACKAGE:
        frame, level = frame.f_back, level + 1
    return level


_capture = threading.local()


@contextlib.contextmanager
def captured():
    """The package's warnings issued on this thread inside the block, collected as (text,
    category) pairs instead of shown. warnings.catch_warnings swaps process-wide state, so blocks
    of a lazy call computed on several threads at once would lose each other's warnings."""
    records = []
    previous = getattr(_capture, "records", None)
    _capture.records = records
    try:
        yield records
    finally:
        _capture.records = previous


def warn(text, category):
    """warnings.warn from the caller's line: the frame after the package's own."""
    records = getattr(_capture, "records", None)
    if records is not None:
        records.append((text, category))
        return
    warnings.warn(text, category, stacklevel=caller_level())
