// Replays the shared vector table (vectors.json, made from the native libraries) on the
// module's C functions. Runs under node and in the browser page alike; returns one line per
// call that does not match.

const hexToDouble = (hex) => {
  const bytes = new Uint8Array(8);
  for (let i = 0; i < 8; i += 1) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
  return new Float64Array(bytes.buffer)[0];
};

async function sha256(doubles) {
  const copy = Float64Array.from(doubles);
  const digest = await crypto.subtle.digest('SHA-256', new Uint8Array(copy.buffer));
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

export async function replay(quillane, table) {
  const module = quillane.c;
  const failures = [];
  const blocks = {};
  for (const [index, call] of table.calls.entries()) {
    const heap = [];
    const outputs = [];
    const argumentsOf = call.arguments.map((argument) => {
      if ('int' in argument) return argument.int;
      if ('double' in argument) return hexToDouble(argument.double);
      if ('null' in argument) return 0;
      let values;
      if ('in' in argument) values = argument.in.map(hexToDouble);
      else if ('series' in argument) {
        values = table.series[argument.series]
          .slice(argument.start, argument.start + argument.count).map(hexToDouble);
      } else if ('block' in argument) values = blocks[argument.block];
      else {
        const fill = hexToDouble(argument.fill ?? '000000000000f87f');
        values = new Array(argument.length).fill(fill);
      }
      const array = quillane.array(values.length);
      heap.push(array);
      array.view.set(values);
      if ('out' in argument) outputs.push([argument.out, array]);
      return array.address;
    });
    try {
      module[`_${call.function}`](...argumentsOf);
      for (const [name, array] of outputs) {
        const got = Float64Array.from(array.view);
        if (name.startsWith('block_')) blocks[name] = got;
        const expected = call.expected[name];
        if (call.compare === 'bits') {
          if ((await sha256(got)) !== expected) {
            failures.push(`call ${index} ${call.function}: ${name} differs from the native bits ` +
                          `(first values ${Array.from(got.slice(0, 3)).join(', ')})`);
          }
        } else {
          const native = expected.map(hexToDouble);
          const scale = Math.max(...native.map(Math.abs));
          const worst = Math.max(...native.map((v, i) => Math.abs(v - got[i])));
          if (!(worst <= table.harmonicTolerance * scale)) {
            failures.push(`call ${index} ${call.function}: ${name} ${worst / scale} from the ` +
                          `native values relative to their scale (allowed ${table.harmonicTolerance})`);
          }
        }
      }
    } finally {
      for (const array of heap) array.free();
    }
  }
  return failures;
}
