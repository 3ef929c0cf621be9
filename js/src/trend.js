// The Hodrick-Prescott trends, each through the toolkit's checked C functions, so every result
// is bit for bit that of the native libraries (HPFDLL for a block of its period).

import { HeapArray, withHeap, deliver, lengthOf, outputFor } from './arrays.js';
import { QuillaneError, Status, check } from './status.js';

const BLOCK_SIZE = 7;
const LARGEST_COUNT = 2147483647;

// The values as JavaScript reads them (a copy of a HeapArray's, which a later call may move).
const valuesOf = (values) => (values instanceof HeapArray ? Float64Array.from(values.view) : values);

function countOf(values, name) {
  const n = lengthOf(values, name);
  if (n > LARGEST_COUNT) {
    throw new QuillaneError(`${name} holds ${n} values; the library takes at most ${LARGEST_COUNT}`,
                            Status.ERROR_ARGUMENT);
  }
  return n;
}

function wholeNumber(value, name) {
  if (!Number.isInteger(value) || value < -LARGEST_COUNT - 1 || value > LARGEST_COUNT) {
    throw new QuillaneError(`${name} must be a 32-bit whole number, not ${value}`,
                            Status.ERROR_ARGUMENT);
  }
  return value;
}

// options.missing: 'propagate' (the default: a NaN spoils every window holding it) or 'omit'
// (NaN is missing: a window holding one is solved over its own span, NaN outside it).
function omits(options, what) {
  const missing = options.missing ?? 'propagate';
  if (missing !== 'propagate' && missing !== 'omit') {
    throw new QuillaneError(`${what}: missing must be 'propagate' or 'omit', not ${missing}`,
                            Status.ERROR_ARGUMENT);
  }
  return missing === 'omit';
}

// The coefficient block of { lamb } or { period } (exactly one), on the heap.
export function placeBlock(module, scratch, options, what) {
  const { lamb, period } = options ?? {};
  if ((lamb === undefined) === (period === undefined)) {
    throw new QuillaneError(`${what}: give exactly one of lamb and period`, Status.ERROR_ARGUMENT);
  }
  const block = scratch(BLOCK_SIZE);
  block.view.fill(0);
  if (lamb !== undefined) {
    if (typeof lamb !== 'number') {
      throw new QuillaneError(`${what}: lamb must be a number`, Status.ERROR_ARGUMENT);
    }
    check(module, module._quillane_hp_block_from_lambda(lamb, block.address), `${what}: lamb ${lamb}`);
  } else {
    check(module, module._quillane_hp_block_from_period(wholeNumber(period, 'period'), block.address),
          `${what}: period ${period}`);
  }
  return block;
}

export function trendFunctions(module) {
  // The frame every single-series trend shares: the block of options' lamb or period, the
  // series on the heap, the result (options.out, or scratch copied out afterwards) of `length`
  // doubles, and solve(block, series, result), which calls the C function.
  function onHeap(what, series, options, length, solve) {
    return withHeap(module, (place, scratch) => {
      const block = placeBlock(module, scratch, options, what);
      const input = place(series);
      const result = outputFor(module, options.out, length, scratch, what);
      solve(block, input, result);
      return deliver(options.out, result);
    });
  }

  // The seven-slot block itself, as prepareHPFDLL lays it out (slot 3 is 0 here).
  function hpBlock(options) {
    return withHeap(module, (place, scratch) =>
      Float64Array.from(placeBlock(module, scratch, options, 'hpBlock').view));
  }

  function hpTrend(series, options = {}) {
    const n = countOf(series, 'series');
    // One series: the scalar solve of HPFDLLnoLambda (the many-series kernel would fill one of
    // its lanes); the same bits. It checks nothing, so the count is checked here, and its one
    // failure, std::bad_alloc, arrives as an exception.
    if (n < 2) {
      throw new QuillaneError(`hpTrend: ${n} values; the trend needs two or more`,
                              Status.ERROR_ARGUMENT);
    }
    return onHeap('hpTrend', series, options, n, (block, input, trend) => {
      try {
        module._HPFDLLnoLambda(0, n, 0, block.address, input.address, trend.address);
      } catch (failure) {
        throw new QuillaneError('hpTrend: working storage could not be obtained',
                                Status.ERROR_NO_MEMORY);
      }
    });
  }

  // { cycle, trend } with cycle = series - trend, as statsmodels' hpfilter returns them.
  function hpFilter(series, options = {}) {
    const values = valuesOf(series);
    const trend = hpTrend(values, { ...options, out: undefined });
    const cycle = new Float64Array(trend.length);
    for (let i = 0; i < trend.length; i += 1) cycle[i] = values[i] - trend[i];
    return { cycle, trend };
  }

  function hpTrendOneSided(series, options = {}) {
    const n = countOf(series, 'series');
    return onHeap('hpTrendOneSided', series, options, n, (block, input, trend) => {
      check(module, module._quillane_hp_trend_one_sided(block.address, n, input.address,
                                                        trend.address), 'hpTrendOneSided');
    });
  }

  // The last trend value of every trailing window of `window` values; NaN before the first.
  function hpTrendRolling(series, window, options = {}) {
    const n = countOf(series, 'series');
    const w = wholeNumber(window, 'window');
    const solve = omits(options, 'hpTrendRolling') ? module._quillane_hp_trend_rolling_omit
                                                   : module._quillane_hp_trend_rolling;
    return onHeap('hpTrendRolling', series, options, n, (block, input, last) => {
      check(module, solve(block.address, n, w, input.address, last.address),
            `hpTrendRolling: window ${window} of ${n} values`);
    });
  }

  // The whole trend of every window: window k's trend at [k * window, (k + 1) * window).
  function hpTrendWindows(series, window, options = {}) {
    const n = countOf(series, 'series');
    const w = wholeNumber(window, 'window');
    const count = w >= 2 && w <= n ? (n - w + 1) * w : 0;
    const solve = omits(options, 'hpTrendWindows') ? module._quillane_hp_trend_windows_omit
                                                   : module._quillane_hp_trend_windows;
    return onHeap('hpTrendWindows', series, options, count, (block, input, trends) => {
      check(module, solve(block.address, n, w, input.address, trends.address, w),
            `hpTrendWindows: window ${window} of ${n} values`);
    });
  }

  // The weighted trend. With `weights`, those weights (0 = missing); without, NaN marks a
  // missing value: weight 0 inside the series' span, bridged by the trend, and NaN in the trend
  // before the first and after the last present value.
  function hpTrendWeighted(series, options = {}) {
    const n = countOf(series, 'series');
    return withHeap(module, (place, scratch) => {
      const block = placeBlock(module, scratch, options, 'hpTrendWeighted');
      const trend = outputFor(module, options.out, n, scratch, 'hpTrendWeighted');
      if (options.weights !== undefined) {
        if (countOf(options.weights, 'weights') !== n) {
          throw new QuillaneError(`hpTrendWeighted: ${options.weights.length} weights for ${n} values`,
                                  Status.ERROR_ARGUMENT);
        }
        const input = place(series);
        const weights = place(options.weights);
        check(module, module._quillane_hp_trend_weighted(block.address, n, input.address,
                                                         weights.address, trend.address),
              'hpTrendWeighted');
        return deliver(options.out, trend);
      }
      const data = valuesOf(series);
      let first = 0;
      while (first < n && Number.isNaN(data[first])) first += 1;
      let last = n - 1;
      while (last > first && Number.isNaN(data[last])) last -= 1;
      const span = first < n ? last - first + 1 : 0;
      const spanSeries = scratch(span);
      const weights = scratch(span);
      let gaps = 0;
      {
        const values = spanSeries.view;
        const w = weights.view;
        for (let i = 0; i < span; i += 1) {
          const value = data[first + i];
          const missing = Number.isNaN(value);
          gaps += missing ? 1 : 0;
          values[i] = missing ? 0 : value;
          w[i] = missing ? 0 : 1;
        }
      }
      if (span - gaps < 2) {
        throw new QuillaneError(`hpTrendWeighted: ${span - gaps} present values; the trend needs ` +
                                'two or more', Status.ERROR_TOO_FEW_WEIGHTS);
      }
      if (gaps > 0 && block.view[0] === 0) {
        throw new QuillaneError('hpTrendWeighted: lamb 0 cannot bridge a gap (the trend is the ' +
                                'series itself, undefined where a value is missing)',
                                Status.ERROR_ARGUMENT);
      }
      const spanTrend = scratch(span);
      check(module, module._quillane_hp_trend_weighted(block.address, span, spanSeries.address,
                                                       weights.address, spanTrend.address),
            `hpTrendWeighted: ${span - gaps} present values`);
      const result = trend.view;
      result.fill(NaN);
      result.set(spanTrend.view, first);
      return deliver(options.out, trend);
    });
  }

  // seriesCount series of valueCount values each, one after another in `values` (row-major);
  // the trends in the same layout.
  function hpTrendMany(values, seriesCount, options = {}) {
    const total = lengthOf(values, 'values');
    const k = wholeNumber(seriesCount, 'seriesCount');
    if (k <= 0 || total % k !== 0) {
      throw new QuillaneError(`hpTrendMany: ${total} values are not ${seriesCount} series of one length`,
                              Status.ERROR_ARGUMENT);
    }
    const n = wholeNumber(total / k, 'valueCount');
    return onHeap('hpTrendMany', values, options, total, (block, input, trends) => {
      check(module, module._quillane_hp_trend_many(block.address, n, k, input.address, n, 1,
                                                   trends.address, n, 1), 'hpTrendMany');
    });
  }

  return { hpBlock, hpTrend, hpFilter, hpTrendOneSided, hpTrendRolling, hpTrendWindows,
           hpTrendWeighted, hpTrendMany };
}
