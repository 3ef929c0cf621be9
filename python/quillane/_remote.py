"""The part of a lazy call that runs on the Dask workers, and the way their warnings come back.

A block's task is a `BlockTask`. It travels as a small function pickled by value (cloudpickle,
which every Dask installation has), so a worker without quillane unpickles it and then fails
with an ImportError that says what to install, rather than an unpickling error that names a
module. A worker whose quillane is another version refuses the block: results are defined to
the last bit only for one version of the library.

Warnings: conditioning and other argument warnings were issued once in the client when the
graph was built, and are silenced here. A missing-value warning of a block is reported once
per call: on a distributed worker as an event that the client's subscription (`subscribe`)
turns into one warning, in a local scheduler's thread directly, the first block's only.
"""

import functools
import sys
import threading
import warnings

import cloudpickle

TOPIC = "quillane-warning"


def _portable_entry(plan, *blocks, block_id=None):
    """Imports quillane on the worker and runs the block; pickled by value."""
    try:
        from quillane import _remote as remote
    except ImportError as error:
        where = "this process"
        try:
            from distributed import get_worker
            where = f"Dask worker {get_worker().address}"
        except (ImportError, ValueError):
            pass
        raise ImportError(
            f"quillane cannot be imported on {where} ({error}): install the client's quillane "
            f"{plan['version']} on every worker (pip install quillane-{plan['version']}-*.whl, "
            f"the wheel the client uses), in the environment the workers run") from error
    return remote.compute_block(plan, blocks, block_id)


_by_value_lock = threading.Lock()


class BlockTask:
    """The task of every block of one lazy call: (series argument blocks) -> result array."""

    def __init__(self, plan):
        self.plan = plan

    def __call__(self, *blocks, block_id=None):
        return _portable_entry(self.plan, *blocks, block_id=block_id)

    def __reduce__(self):
        # A partial of the entry pickled by value: a worker rebuilds it with cloudpickle alone.
        module = sys.modules[__name__]
        with _by_value_lock:
            cloudpickle.register_pickle_by_value(module)
            try:
                payload = cloudpickle.dumps(functools.partial(_portable_entry, self.plan))
            finally:
                cloudpickle.unregister_pickle_by_value(module)
        return cloudpickle.loads, (payload,)

    def __dask_tokenize__(self):
        return self.plan["token"]


def compute_block(plan, blocks, block_id):
    import importlib

    import numpy as np

    import quillane
    from ._lazy import apply_to_block
    from ._warnings import MissingValueWarning, captured
    if quillane.__version__ != plan["version"]:
        raise RuntimeError(f"the client's quillane is {plan['version']}, this worker's "
                           f"{quillane.__version__}: install the client's version on every "
                           "worker (results are defined to the last bit for one version)")
    if block_id is not None and len(block_id) > blocks[0].ndim:
        block_id = block_id[1:]  # the results' leading axis, one entry per result
    module, qualname = plan["function"]
    function = getattr(importlib.import_module(module), qualname)
    function = getattr(function, "__wrapped__", function)
    # The package's own warnings only: argument warnings were issued in the client, a
    # missing-value warning is reported once per call; anything else passes as it comes.
    with captured() as caught:
        try:
            leaves = apply_to_block(function, plan["kind"], plan["axis"],
                                    dict(zip(plan["series"], blocks)), plan["arguments"])
        except (ValueError, TypeError) as error:
            raise type(error)(f"{_block_text(plan, blocks, block_id)}: {error}") from None
    for text, category in caught:
        if issubclass(category, MissingValueWarning):
            report(plan["token"], f"{_block_text(plan, blocks, block_id)}: {text} "
                   "(the other blocks of this call are not reported)")
    if _extended(plan, blocks, block_id):
        # The values copied in from the block before: their results belong to that block.
        along = plan["axis"] if blocks[0].ndim == 2 else 0
        leaves = [leaf[(slice(None),) * along + (slice(plan["reach"], None),)]
                  for leaf in leaves]
    return leaves[0] if len(leaves) == 1 else np.stack(leaves)


def _extended(plan, blocks, block_id):
    """Whether the block holds the reach before it too (a windowed function's block after
    the first along time)."""
    if not plan.get("reach"):
        return False
    if block_id is None:
        raise RuntimeError("a block of a windowed function was computed without its place")
    return block_id[plan["axis"] if blocks[0].ndim == 2 else 0] > 0


def _block_text(plan, blocks, block_id):
    """Where a block lies: its index and the series it holds, for errors and warnings
    (positions in the message count from the values copied in before an extended block)."""
    before = (f", positions counted from the {plan['reach']} values before it"
              if _extended(plan, blocks, block_id) else "")
    if block_id is None:
        return "x (one block)"
    if blocks[0].ndim == 1:
        return f"block {tuple(block_id)} of x{before}" if before else "x (one block)"
    across = 1 - plan["axis"]
    first = sum(plan["series_chunks"][:block_id[across]])
    last = first + blocks[0].shape[across] - 1
    return f"block {tuple(block_id)} of x (its series {first} to {last}{before})"


_reported = set()
_reported_lock = threading.Lock()


def _first_time(token):
    with _reported_lock:
        if token in _reported:
            return False
        _reported.add(token)
        return True


def report(token, text):
    """A missing-value warning of one block of call `token`, once per call in the client."""
    try:
        from distributed import get_worker
        worker = get_worker()
    except (ImportError, ValueError):
        worker = None
    if worker is not None:
        worker.log_event(TOPIC, {"token": token, "text": text})
        return
    if _first_time(token):
        from ._warnings import MissingValueWarning
        warnings.warn(text, MissingValueWarning, stacklevel=2)


_subscribed = set()


def subscribe(client):
    """Turns the workers' warning events into warnings in this process, once per call."""
    with _reported_lock:
        if id(client) in _subscribed:
            return
        _subscribed.add(id(client))
    client.subscribe_topic(TOPIC, _warn_event)


def _warn_event(event):
    _, message = event
    if isinstance(message, dict) and _first_time(message.get("token")):
        from ._warnings import MissingValueWarning
        warnings.warn(message["text"], MissingValueWarning)
