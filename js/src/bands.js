// Deviation bands: one to three pairs at factor times sigma around a centre line, sigma the
// root-mean-square distance of the series from it over valueCount + 1 (sigmaBands, sigma3Bands).

import { HeapArray, withHeap, lengthOf } from './arrays.js';
import { QuillaneError, Status } from './status.js';

export function bandFunctions(module) {
  // { upper, lower }: arrays of one Float64Array per factor; a factor not greater than 0 (NaN
  // included) is a disabled pair, whose entries are null, as the routines leave it untouched.
  function sigmaBands(series, centre, factors) {
    const n = lengthOf(series, 'series');
    if (lengthOf(centre, 'centre') !== n) {
      throw new QuillaneError(`sigmaBands: centre holds ${centre.length} values for ${n}`,
                              Status.ERROR_ARGUMENT);
    }
    if (!Array.isArray(factors) || factors.length < 1 || factors.length > 3 ||
        !factors.every((f) => typeof f === 'number' && !(Math.abs(f) === Infinity))) {
      throw new QuillaneError('sigmaBands: factors must be 1 to 3 finite numbers (or NaN)',
                              Status.ERROR_ARGUMENT);
    }
    return withHeap(module, (place, scratch) => {
      const s = place(series);
      const c = place(centre);
      const f = [0, 0, 0].map((zero, p) => (p < factors.length ? factors[p] : zero));
      const pairs = f.map((factor) => (factor > 0 ? [scratch(n), scratch(n)] : null));
      const address = (p, side) => (pairs[p] ? pairs[p][side].address : 0);
      if (n > 0) {
        module._sigma3Bands(n, f[0], f[1], f[2], s.address, c.address, address(0, 0),
                            address(0, 1), address(1, 0), address(1, 1), address(2, 0),
                            address(2, 1));
      }
      const copy = (pair, side) => (pair ? Float64Array.from(pair[side].view) : null);
      const shown = pairs.slice(0, factors.length);
      return { upper: shown.map((pair) => copy(pair, 0)), lower: shown.map((pair) => copy(pair, 1)) };
    });
  }
  return { sigmaBands };
}

export { HeapArray };
