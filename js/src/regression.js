// The least-squares polynomial over a segment of a series, the index the abscissa (iRegrV1).

import { withHeap, lengthOf } from './arrays.js';
import { QuillaneError, Status } from './status.js';

const LARGEST_DEGREE = 8;

export function regressionFunctions(module) {
  // The fitted values over series[first .. first + span] (span defaults to the rest of the
  // series) and NaN elsewhere, in a new Float64Array as long as the series.
  function polyFit(series, degree, options = {}) {
    const n = lengthOf(series, 'series');
    const first = options.first ?? 0;
    const span = options.span ?? n - 1 - first;
    const whole = (v) => Number.isInteger(v);
    if (!whole(degree) || degree < 0 || degree > LARGEST_DEGREE) {
      throw new QuillaneError(`polyFit: degree must be 0 to ${LARGEST_DEGREE}, not ${degree}`,
                              Status.ERROR_ARGUMENT);
    }
    if (!whole(first) || !whole(span) || first < 0 || span < degree || first + span >= n) {
      throw new QuillaneError(`polyFit: the segment from ${first} over ${span + 1} values must ` +
                              `lie inside the ${n} values and hold at least ${degree + 1}`,
                              Status.ERROR_ARGUMENT);
    }
    return withHeap(module, (place, scratch) => {
      const s = place(series);
      const fitted = scratch(n);
      fitted.view.fill(NaN);
      try {
        module._iRegrV1(span, first, degree, s.address, fitted.address);
      } catch (failure) {
        throw new QuillaneError('polyFit: working storage could not be obtained',
                                Status.ERROR_NO_MEMORY);
      }
      return Float64Array.from(fitted.view);
    });
  }
  return { polyFit };
}
