// Quillane for JavaScript: the library's WebAssembly build behind functions on Float64Arrays.
//
//   import { load } from 'quillane';
//   const quillane = await load();
//   const { cycle, trend } = quillane.hpFilter(gdp, { lamb: 1600 });
//
// Every result is bit for bit the native library's for the trends, bands and regression (the
// same sources, the same order of operations, IEEE double arithmetic in WebAssembly); the
// harmonic model agrees to the last few digits, its sines and cosines coming from the module's
// own C library rather than the system's.

import createQuillaneModule from './quillane_wasm.mjs';
import { HeapArray } from './arrays.js';
import { QuillaneError, Status, statusText } from './status.js';
import { trendFunctions } from './trend.js';
import { bandFunctions } from './bands.js';
import { regressionFunctions } from './regression.js';
import { harmonicFunctions } from './harmonic.js';
import { realtimeFunctions } from './realtime.js';

export { HeapArray, QuillaneError, Status };

const onNode = typeof process === 'object' && typeof process.versions?.node === 'string';

// The module's settings. The loader is built for browsers and workers (its node branch is
// CommonJS, which an ES module cannot run, and its fetch() of a file path fails under node):
// under node the package reads the wasm file from beside this one and hands over its bytes.
async function moduleSettings(options) {
  if (options.wasmBinary) return { wasmBinary: options.wasmBinary };
  const wasm = new URL('./quillane_wasm.wasm', import.meta.url);
  if (onNode) {
    const { readFile } = await import('node:fs/promises');
    return { wasmBinary: await readFile(wasm) };
  }
  return { locateFile: (file) => new URL(file, import.meta.url).href };
}

// Instantiates one module (its own memory) and returns the package's functions over it. Any
// number may be loaded; each call on one module runs to completion before the next starts.
export async function load(options = {}) {
  const module = await createQuillaneModule(await moduleSettings(options));
  Object.defineProperty(module, 'memory', {
    get() { return module.HEAPU8; },
  });
  return Object.freeze({
    ...trendFunctions(module),
    ...bandFunctions(module),
    ...regressionFunctions(module),
    ...harmonicFunctions(module),
    ...(typeof module._quillane_stream_push === 'function' ? realtimeFunctions(module) : {}),
    // n doubles on the module's heap: pass it in place of a Float64Array (no copy in) and as
    // `out` (no copy out); free() it when done.
    array: (length) => new HeapArray(module, length),
    statusText: (status) => statusText(module, status),
    // The C functions themselves, by their exported names (addresses on the module's heap).
    c: module,
  });
}
