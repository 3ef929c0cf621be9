// Doubles on the module's heap, and the copies in and out of it.
//
// The module's memory can grow during any call that obtains working storage; growing replaces
// its ArrayBuffer, and every Float64Array made over the old one is then detached (length 0).
// So a HeapArray hands out a fresh view on each `view` read, and the package never keeps one
// across a call.

import { QuillaneError, Status } from './status.js';

const DOUBLE = 8;

export class HeapArray {
  constructor(module, length) {
    if (!Number.isInteger(length) || length < 0) {
      throw new QuillaneError(`array length must be a whole number >= 0, not ${length}`,
                              Status.ERROR_ARGUMENT);
    }
    this.module = module;
    this.length = length;
    this.address = length === 0 ? 0 : module._malloc(length * DOUBLE);
    if (length !== 0 && this.address === 0) {
      throw new QuillaneError(`no room for ${length} doubles on the module's heap`,
                              Status.ERROR_NO_MEMORY);
    }
  }

  // A Float64Array over the doubles themselves (no copy), valid until the next call into the
  // library or the next HeapArray: read it again after either.
  get view() {
    if (this.address === 0 && this.length !== 0) {
      throw new QuillaneError('the array has been freed', Status.ERROR_ARGUMENT);
    }
    return new Float64Array(this.module.memory.buffer, this.address, this.length);
  }

  free() {
    if (this.address !== 0) this.module._free(this.address);
    this.address = 0;
  }
}

// Runs `body` with the inputs on the heap (HeapArrays as they are, anything else copied in)
// and frees every temporary it made, on any exit.
export function withHeap(module, body) {
  const temporaries = [];
  const place = (values) => {
    if (values instanceof HeapArray) {
      values.view;  // throws for a freed array: its doubles are no longer the caller's
      return values;
    }
    const array = new HeapArray(module, values.length);
    temporaries.push(array);
    if (values.length !== 0) array.view.set(values);
    return array;
  };
  const scratch = (length) => {
    const array = new HeapArray(module, length);
    temporaries.push(array);
    return array;
  };
  try {
    return body(place, scratch);
  } finally {
    for (const array of temporaries) array.free();
  }
}

// The result array: the caller's HeapArray when given as `out` (no copy), else a new
// Float64Array copied from the scratch result.
export function deliver(out, result) {
  if (out instanceof HeapArray) return out;
  return Float64Array.from(result.view);
}

export function lengthOf(values, name) {
  if (values == null || typeof values.length !== 'number') {
    throw new QuillaneError(`${name} must be a Float64Array, an array of numbers or a HeapArray`,
                            Status.ERROR_ARGUMENT);
  }
  return values.length;
}

export function outputFor(module, out, length, scratch, name) {
  if (out === undefined) return scratch(length);
  if (out instanceof HeapArray) out.view;  // a freed array is refused as an input is
  if (!(out instanceof HeapArray) || out.length !== length) {
    throw new QuillaneError(`${name}: out must be a HeapArray of ${length} doubles`,
                            Status.ERROR_ARGUMENT);
  }
  return out;
}
