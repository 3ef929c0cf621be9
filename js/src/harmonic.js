// The harmonic model: the mean plus sinusoids found one after another, with what was found for
// each (quillane_harmonic_components, whose model is calculateQuillaneDll's to the bit).

import { withHeap, lengthOf } from './arrays.js';
import { QuillaneError, Status, check } from './status.js';

// quillane_harmonic_component: eight doubles, then four 32-bit integers.
const RECORD_BYTES = 80;
const DOUBLE_FIELDS = ['frequency', 'period', 'offset', 'cosAmplitude', 'sinAmplitude',
                       'amplitude', 'phase', 'varianceShare'];
const INTEGER_FIELDS = ['passes', 'restartPasses', 'restarted'];

const METHODS = { iteration: 0, ml: 1 };

function readComponents(module, records, count) {
  const bytes = new DataView(module.memory.buffer, records.address, records.length * 8);
  const components = [];
  for (let k = 0; k < count; k += 1) {
    const record = {};
    DOUBLE_FIELDS.forEach((name, i) => {
      record[name] = bytes.getFloat64(k * RECORD_BYTES + 8 * i, true);
    });
    INTEGER_FIELDS.forEach((name, i) => {
      record[name] = bytes.getInt32(k * RECORD_BYTES + 64 + 4 * i, true);
    });
    record.restarted = record.restarted !== 0;
    components.push(record);
  }
  return components;
}

function writeComponents(module, records, components) {
  const bytes = new DataView(module.memory.buffer, records.address, records.length * 8);
  components.forEach((record, k) => {
    DOUBLE_FIELDS.forEach((name, i) => bytes.setFloat64(k * RECORD_BYTES + 8 * i, record[name], true));
    INTEGER_FIELDS.forEach((name, i) => {
      bytes.setInt32(k * RECORD_BYTES + 64 + 4 * i, Number(record[name]), true);
    });
    bytes.setInt32(k * RECORD_BYTES + 76, 0, true);
  });
}

const recordDoubles = (count) => Math.ceil(Math.max(0, count) * RECORD_BYTES / 8);

export function harmonicFunctions(module) {
  const canFit = typeof module._quillane_harmonic_fit === 'function';

  // The model of a fit at indices first .. first + count - 1, before 0, inside or past the
  // series alike; inside, the fitted model's own bits.
  function harmonicEvaluate(fit, first, count) {
    if (!canFit) {
      throw new QuillaneError('harmonicEvaluate: this module has no quillane_harmonic_evaluate',
                              Status.ERROR_ARGUMENT);
    }
    return withHeap(module, (place, scratch) => {
      const records = scratch(recordDoubles(fit.components.length));
      writeComponents(module, records, fit.components);
      const values = scratch(count);
      check(module, module._quillane_harmonic_evaluate(fit.mean, fit.components.length,
                                                       records.address, BigInt(first), count,
                                                       values.address),
            `harmonicEvaluate: ${count} values from index ${first}`);
      return Float64Array.from(values.view);
    });
  }

  // { model, mean, components } and, with options.horizon, the forecast of the next horizon
  // samples. options.method: 'iteration' (calculateQuillaneDll's model, the default) or 'ml'
  // (the joint least-squares refinement).
  function harmonicModel(series, harmonics, options = {}) {
    const n = lengthOf(series, 'series');
    const tolerance = options.tolerance ?? 1e-6;
    const h = Number.isInteger(harmonics) ? harmonics : -1;
    const method = METHODS[options.method ?? 'iteration'];
    if (method === undefined) {
      throw new QuillaneError(`harmonicModel: method must be 'iteration' or 'ml', not ${options.method}`,
                              Status.ERROR_ARGUMENT);
    }
    if (!canFit && (method !== 0 || options.horizon !== undefined)) {
      throw new QuillaneError('harmonicModel: this module has no refined fit or forecast',
                              Status.ERROR_ARGUMENT);
    }
    const fit = withHeap(module, (place, scratch) => {
      const s = place(series);
      const model = scratch(n);
      const records = scratch(recordDoubles(h));
      const what = `harmonicModel: ${harmonics} harmonics of ${n} values, tolerance ${tolerance}`;
      if (!canFit) {
        check(module, module._quillane_harmonic_components(n, h, tolerance, s.address,
                                                           model.address, records.address), what);
        return { model: Float64Array.from(model.view), components: readComponents(module, records, h) };
      }
      const mean = scratch(1);
      check(module, module._quillane_harmonic_fit(n, h, tolerance, method, s.address,
                                                  model.address, mean.address, records.address),
            what);
      return { model: Float64Array.from(model.view), mean: mean.view[0],
               components: readComponents(module, records, h) };
    });
    if (options.horizon !== undefined) fit.forecast = harmonicEvaluate(fit, n, options.horizon);
    return fit;
  }
  return canFit ? { harmonicModel, harmonicEvaluate } : { harmonicModel };
}
