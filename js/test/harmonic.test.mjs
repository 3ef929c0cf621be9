// The harmonic model by method, its evaluation anywhere and its forecast.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadPackage } from './package_under_test.mjs';

const quillane = await loadPackage();
const available = typeof quillane.harmonicEvaluate === 'function';
const signal = (i) => 5 + 3 * Math.cos(2 * Math.PI * i / 20 + 0.3) + Math.sin(2 * Math.PI * i / 53);
const n = 240;
const series = Array.from({ length: n }, (_, i) => signal(i));

test('the iteration model evaluated inside the series is the model to the bit', { skip: !available }, () => {
  const fit = quillane.harmonicModel(series, 2, { horizon: 12 });
  const inside = quillane.harmonicEvaluate(fit, 0, n);
  assert.ok(Array.from(inside).every((v, i) => Object.is(v, fit.model[i])));
  assert.deepEqual(fit.forecast, quillane.harmonicEvaluate(fit, n, 12));
  assert.deepEqual(quillane.harmonicEvaluate(fit, -3, 3).length, 3);
});

test('the refined fit forecasts a clean two-tone signal to rounding', { skip: !available }, () => {
  const fit = quillane.harmonicModel(series, 2, { method: 'ml', horizon: 20 });
  // Two exact tones: the joint least squares recovers them; the forecast's error grows only
  // with the rounding of the fitted frequencies (about 1e-14 rad) times the index.
  fit.forecast.forEach((v, j) => assert.ok(Math.abs(v - signal(n + j)) < 1e-10, `step ${j}: ${v}`));
  assert.throws(() => quillane.harmonicModel(series, 2, { method: 'exact' }), (e) => e.status === 1);
});
