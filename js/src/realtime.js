// Real-time indicators: rolling bands, the rolling regression channel, and streaming states
// that take one value at a time. Every value depends only on the values up to its own index, so
// nothing already drawn changes when a bar arrives.

import { HeapArray, withHeap, lengthOf } from './arrays.js';
import { QuillaneError, Status, check } from './status.js';
import { placeBlock } from './trend.js';

// quillane_stream_config in the 32-bit module: four int32, three doubles, a pointer (48 bytes);
// quillane_stream_point: an int64 count, line, slope, sigma, upper[3], lower[3] (80 bytes).
const CONFIG_BYTES = 48;
const POINT_BYTES = 80;
const Kind = Object.freeze({ ONE_SIDED_TREND: 1, ROLLING_TREND: 2, BANDS: 3, MEAN_BANDS: 4,
                             CHANNEL: 5 });

function factorsOf(factors, what) {
  if (!Array.isArray(factors) || factors.length > 3 ||
      !factors.every((f) => typeof f === 'number')) {
    throw new QuillaneError(`${what}: factors must be 0 to 3 numbers`, Status.ERROR_ARGUMENT);
  }
  return factors;
}

// One series' outputs from the toolkit's layout (pair p at [p * n, (p + 1) * n)).
function bandsOut(n, pairs, arrays) {
  const slice = (array, p) => Float64Array.from(array.view.subarray(p * n, (p + 1) * n));
  return {
    line: Float64Array.from(arrays.line.view),
    sigma: Float64Array.from(arrays.sigma.view),
    upper: pairs.map((f, p) => (f > 0 ? slice(arrays.upper, p) : null)),
    lower: pairs.map((f, p) => (f > 0 ? slice(arrays.lower, p) : null)),
  };
}

function readPoint(module, address) {
  const view = new DataView(module.memory.buffer, address, POINT_BYTES);
  const at = (k) => view.getFloat64(8 * k, true);
  return {
    count: Number(view.getBigInt64(0, true)),
    line: at(1), slope: at(2), sigma: at(3),
    upper: [at(4), at(5), at(6)], lower: [at(7), at(8), at(9)],
  };
}

export function realtimeFunctions(module) {
  // Bands whose sigma is taken over the trailing `window` values (divisor window + 1), around
  // options.centre when given, else around the window's own mean.
  function bandsRolling(series, window, factors, options = {}) {
    const n = lengthOf(series, 'series');
    const pairs = factorsOf(factors, 'bandsRolling');
    if (options.centre !== undefined && lengthOf(options.centre, 'centre') !== n) {
      throw new QuillaneError(`bandsRolling: centre holds ${options.centre.length} values for ${n}`,
                              Status.ERROR_ARGUMENT);
    }
    return withHeap(module, (place, scratch) => {
      const f = scratch(Math.max(pairs.length, 1));
      f.view.set(pairs);
      const s = place(series);
      const c = options.centre === undefined ? null : place(options.centre);
      const arrays = { line: scratch(n), sigma: scratch(n), upper: scratch(pairs.length * n),
                       lower: scratch(pairs.length * n) };
      check(module, module._quillane_bands_rolling(n, 1, window, pairs.length, f.address,
                                                   s.address, c ? c.address : 0,
                                                   arrays.line.address, arrays.sigma.address,
                                                   arrays.upper.address, arrays.lower.address),
            `bandsRolling: window ${window} of ${n} values`);
      return bandsOut(n, pairs, arrays);
    });
  }

  // The least-squares polynomial of `degree` over each trailing window: its last value (line),
  // its slope per step, and bands from the window's residual sigma.
  function regressionChannel(series, window, degree, factors = []) {
    const n = lengthOf(series, 'series');
    const pairs = factorsOf(factors, 'regressionChannel');
    return withHeap(module, (place, scratch) => {
      const f = scratch(Math.max(pairs.length, 1));
      f.view.set(pairs);
      const s = place(series);
      const arrays = { line: scratch(n), slope: scratch(n), sigma: scratch(n),
                       upper: scratch(pairs.length * n), lower: scratch(pairs.length * n) };
      check(module, module._quillane_regression_channel(n, 1, window, degree, pairs.length,
                                                        f.address, s.address,
                                                        arrays.line.address,
                                                        arrays.slope.address,
                                                        arrays.sigma.address,
                                                        arrays.upper.address,
                                                        arrays.lower.address),
            `regressionChannel: window ${window}, degree ${degree} of ${n} values`);
      return { ...bandsOut(n, pairs, arrays), slope: Float64Array.from(arrays.slope.view) };
    });
  }

  // Frees a stream's state on the module's heap when the stream object is collected, for
  // hosts that never call free().
  const collector = new FinalizationRegistry(({ state, point }) => {
    module._free(state);
    module._free(point);
  });

  // A streaming state on the module's heap: update() pushes one value and returns the newest
  // point, bit for bit the batch function's value at that index; snapshot() and restore() copy
  // the state's bytes (it holds no address), to roll a bar back.
  class Stream {
    constructor(kind, { window = 0, degree = 0, factors = [], smoothing } = {}) {
      const pairs = factorsOf(factors, 'stream');
      this.withCentre = kind === Kind.BANDS;
      withHeap(module, (place, scratch) => {
        const config = scratch(CONFIG_BYTES / 8);
        const view = new DataView(module.memory.buffer, config.address, CONFIG_BYTES);
        view.setInt32(0, kind, true);
        view.setInt32(4, window, true);
        view.setInt32(8, degree, true);
        view.setInt32(12, pairs.length, true);
        for (let p = 0; p < 3; p += 1) view.setFloat64(16 + 8 * p, pairs[p] ?? 0, true);
        const block = smoothing ? placeBlock(module, scratch, smoothing, 'stream') : null;
        new DataView(module.memory.buffer, config.address, CONFIG_BYTES)
          .setUint32(40, block ? block.address : 0, true);
        const size = scratch(1);
        check(module, module._quillane_stream_size(config.address, size.address), 'stream');
        this.bytes = new DataView(module.memory.buffer, size.address, 4).getUint32(0, true);
        this.state = module._malloc(this.bytes);
        if (this.state === 0) {
          throw new QuillaneError('stream: no room for its state', Status.ERROR_NO_MEMORY);
        }
        const status = module._quillane_stream_init(config.address, this.state, this.bytes);
        if (status !== Status.OK) module._free(this.state);
        check(module, status, 'stream');
      });
      this.point = module._malloc(POINT_BYTES);
      if (this.point === 0) {
        module._free(this.state);
        throw new QuillaneError('stream: no room for its newest point', Status.ERROR_NO_MEMORY);
      }
      collector.register(this, { state: this.state, point: this.point }, this);
    }

    update(value, centre) {
      return this.updateMany([value], centre === undefined ? undefined : [centre]).at(-1);
    }

    // Pushes every value in turn; the newest point after each.
    updateMany(values, centres) {
      const n = lengthOf(values, 'values');
      if (this.withCentre && (centres === undefined || lengthOf(centres, 'centres') !== n)) {
        throw new QuillaneError('update: this stream needs a centre with every value',
                                Status.ERROR_ARGUMENT);
      }
      return withHeap(module, (place, scratch) => {
        const v = place(values);
        const c = this.withCentre ? place(centres) : null;
        const points = scratch(Math.max(1, n) * POINT_BYTES / 8);
        check(module, module._quillane_stream_push(this.state, n, v.address, c ? c.address : 0,
                                                   points.address), 'update');
        return Array.from({ length: n }, (_, i) => readPoint(module, points.address + i * POINT_BYTES));
      });
    }

    get newest() {
      check(module, module._quillane_stream_newest(this.state, this.point), 'newest');
      return readPoint(module, this.point);
    }

    snapshot() {
      return new Uint8Array(module.memory.buffer, this.state, this.bytes).slice();
    }

    restore(snapshot) {
      if (!(snapshot instanceof Uint8Array) || snapshot.length !== this.bytes) {
        throw new QuillaneError('restore: not a snapshot of this stream', Status.ERROR_ARGUMENT);
      }
      new Uint8Array(module.memory.buffer, this.state, this.bytes).set(snapshot);
    }

    free() {
      if (this.state === 0) return;
      collector.unregister(this);
      module._free(this.state);
      module._free(this.point);
      this.state = 0;
      this.point = 0;
    }
  }

  return {
    bandsRolling,
    regressionChannel,
    OneSidedTrend: class extends Stream {
      constructor(smoothing) { super(Kind.ONE_SIDED_TREND, { smoothing }); }
    },
    RollingTrend: class extends Stream {
      constructor(window, smoothing) { super(Kind.ROLLING_TREND, { window, smoothing }); }
    },
    RollingBands: class extends Stream {
      // With { centre: true } each update takes (value, centre); else the window's mean.
      constructor(window, factors, { centre = false } = {}) {
        super(centre ? Kind.BANDS : Kind.MEAN_BANDS, { window, factors });
      }
    },
    ChannelStream: class extends Stream {
      constructor(window, degree, factors = []) { super(Kind.CHANNEL, { window, degree, factors }); }
    },
  };
}
