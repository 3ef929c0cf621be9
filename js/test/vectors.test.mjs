// The module against the native libraries: every call of the shared table, bit for bit (the
// harmonic model to the table's stated digits).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { replay } from './replay.js';
import { loadPackage } from './package_under_test.mjs';

test('every call of the shared vector table gives the native results', async () => {
  const quillane = await loadPackage();
  const table = JSON.parse(await readFile(new URL('./vectors.json', import.meta.url), 'utf8'));
  assert.ok(table.calls.length > 50);
  assert.deepEqual(await replay(quillane, table), []);
});
