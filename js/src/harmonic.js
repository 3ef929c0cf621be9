// The harmonic model: the mean plus sinusoids found one after another, with what was found for
// each (quillane_harmonic_components, whose model is calculateQuillaneDll's to the bit).

import { withHeap, lengthOf } from './arrays.js';
import { check } from './status.js';

// quillane_harmonic_component: eight doubles, then four 32-bit integers.
const RECORD_BYTES = 80;
const DOUBLE_FIELDS = ['frequency', 'period', 'offset', 'cosAmplitude', 'sinAmplitude',
                       'amplitude', 'phase', 'varianceShare'];
const INTEGER_FIELDS = ['passes', 'restartPasses', 'restarted'];

export function harmonicFunctions(module) {
  function harmonicModel(series, harmonics, options = {}) {
    const n = lengthOf(series, 'series');
    const tolerance = options.tolerance ?? 1e-6;
    const h = Number.isInteger(harmonics) ? harmonics : NaN;
    return withHeap(module, (place, scratch) => {
      const s = place(series);
      const model = scratch(n);
      const records = scratch(Math.max(0, Math.ceil((h > 0 ? h : 0) * RECORD_BYTES / 8)));
      check(module, module._quillane_harmonic_components(n, Number.isNaN(h) ? -1 : h, tolerance,
                                                         s.address, model.address,
                                                         records.address),
            `harmonicModel: ${harmonics} harmonics of ${n} values, tolerance ${tolerance}`);
      const bytes = new DataView(module.memory.buffer, records.address, records.length * 8);
      const components = [];
      for (let k = 0; k < h; k += 1) {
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
      return { model: Float64Array.from(model.view), components };
    });
  }
  return { harmonicModel };
}
