"""The package's warning classes, issued through Python's warnings by the argument checks."""


class QuillaneWarning(UserWarning):
    """A request inside the contract whose result is not what it seems to ask for, such as a
    harmonic model with a tolerance of 2 or more, which runs no iteration."""


class ConditioningWarning(QuillaneWarning):
    """A request that the library answers with fewer than 8 significant digits, as measured
    for the trend by cut-off period and for the regression by degree and last index (see the
    conditioning tables of docs/reference.md). Turn it into an error with
    warnings.simplefilter("error", quillane.ConditioningWarning)."""
