// Statuses of the toolkit's C functions, and the one error type of the package.

export const Status = Object.freeze({
  OK: 0,
  ERROR_ARGUMENT: 1,
  ERROR_NO_MEMORY: 2,
  ERROR_TOO_FEW_WEIGHTS: 3,
});

const fallbackTexts = [
  'success',
  'an argument is outside the contract',
  'working storage could not be obtained',
  'fewer than two positive weights',
];

// A refusal or failure of the library. `status` is the toolkit's status code; `message` says
// which call failed and why.
export class QuillaneError extends Error {
  constructor(message, status) {
    super(message);
    this.name = 'QuillaneError';
    this.status = status;
  }
}

// The library's own text for a status when the module exports it, else the same sentences kept
// here for modules built before it did.
export function statusText(module, status) {
  if (typeof module._quillane_status_text === 'function') {
    const address = module._quillane_status_text(status);
    const bytes = new Uint8Array(module.memory.buffer);
    let end = address;
    while (bytes[end] !== 0) end += 1;
    return new TextDecoder().decode(bytes.subarray(address, end));
  }
  return fallbackTexts[status] ?? 'unknown status';
}

export function check(module, status, what) {
  if (status !== Status.OK) {
    throw new QuillaneError(`${what}: ${statusText(module, status)}`, status);
  }
}
