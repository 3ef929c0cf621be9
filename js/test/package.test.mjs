// The package's own behaviour: arguments, errors, arrays on the heap, missing values, memory.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadPackage } from './package_under_test.mjs';

const quillane = await loadPackage();
const { QuillaneError, Status } = quillane.exports;

const refusals = [
  // [what, call, status]
  ['one value', () => quillane.hpTrend([1], { lamb: 1 }), Status.ERROR_ARGUMENT],
  ['neither lamb nor period', () => quillane.hpTrend([1, 2, 3, 4]), Status.ERROR_ARGUMENT],
  ['both lamb and period', () => quillane.hpTrend([1, 2, 3, 4], { lamb: 1, period: 6 }),
   Status.ERROR_ARGUMENT],
  ['negative lamb', () => quillane.hpTrend([1, 2, 3, 4], { lamb: -1 }), Status.ERROR_ARGUMENT],
  ['period 0', () => quillane.hpTrend([1, 2, 3, 4], { period: 0 }), Status.ERROR_ARGUMENT],
  ['window beyond the series', () => quillane.hpTrendRolling([1, 2, 3], 4, { lamb: 1 }),
   Status.ERROR_ARGUMENT],
  ['one present value', () => quillane.hpTrendWeighted([NaN, 2, NaN, NaN], { lamb: 1 }),
   Status.ERROR_TOO_FEW_WEIGHTS],
  ['lamb 0 across a gap', () => quillane.hpTrendWeighted([1, NaN, 3, 4], { lamb: 0 }),
   Status.ERROR_ARGUMENT],
  ['ragged panel', () => quillane.hpTrendMany(new Float64Array(7), 2, { lamb: 1 }),
   Status.ERROR_ARGUMENT],
  ['four band factors', () => quillane.sigmaBands([1, 2], [1, 2], [1, 2, 3, 4]),
   Status.ERROR_ARGUMENT],
  ['degree 9', () => quillane.polyFit(new Float64Array(20), 9), Status.ERROR_ARGUMENT],
  ['negative harmonics', () => quillane.harmonicModel([1, 2, 3], -1), Status.ERROR_ARGUMENT],
];

test('refusals are QuillaneErrors with the status and the library text', () => {
  for (const [what, call, status] of refusals) {
    assert.throws(call, (error) => error instanceof QuillaneError && error.status === status &&
                  error.message.length > 10, what);
  }
  assert.equal(quillane.statusText(Status.ERROR_NO_MEMORY), 'working storage could not be obtained');
});

test('the trend of a period is the trend of its lambda, and the filter is series minus trend', () => {
  const series = Array.from({ length: 50 }, (_, i) => Math.sin(i / 3) + i / 10);
  const lamb = quillane.hpBlock({ period: 40 })[0];
  assert.deepEqual(quillane.hpTrend(series, { period: 40 }), quillane.hpTrend(series, { lamb }));
  const { cycle, trend } = quillane.hpFilter(series, { lamb: 1600 });
  cycle.forEach((c, i) => assert.equal(c, series[i] - trend[i]));
});

test('NaN is missing for the weighted trend: bridged inside the span, NaN outside it', () => {
  const series = [NaN, NaN, 1, 2, NaN, 4, 5, NaN];
  const trend = quillane.hpTrendWeighted(series, { lamb: 100 });
  assert.ok(Number.isNaN(trend[0]) && Number.isNaN(trend[1]) && Number.isNaN(trend[7]));
  const inside = quillane.hpTrendWeighted(series.slice(2, 7), {
    lamb: 100, weights: [1, 1, 0, 1, 1],
  });
  assert.deepEqual(trend.slice(2, 7), inside);
  assert.ok(trend.slice(2, 7).every(Number.isFinite));
});

test('rolling trends with missing: omit solve each gapped window over its own span', () => {
  const series = Array.from({ length: 30 }, (_, i) => 10 + Math.sin(i / 4));
  series[12] = NaN;
  const last = quillane.hpTrendRolling(series, 6, { lamb: 100, missing: 'omit' });
  const plain = quillane.hpTrendRolling(series, 6, { lamb: 100 });
  assert.ok(Number.isNaN(last[12]) && Number.isNaN(plain[13]));
  const window = series.slice(8, 14);
  const alone = quillane.hpTrendWeighted(window, { lamb: 100 });
  assert.ok(Object.is(last[13], alone[5]), 'the window 8..13 bridged as the weighted trend');
  assert.ok(Object.is(last[20], plain[20]), 'windows without a gap keep their bits');
  assert.throws(() => quillane.hpTrendRolling(series, 6, { lamb: 100, missing: 'drop' }));
});

test('one band pair is accepted and a disabled pair is null', () => {
  const series = [1, 3, 2, 5, 4];
  const centre = [2, 2, 3, 3, 4];
  const one = quillane.sigmaBands(series, centre, [2]);
  const two = quillane.sigmaBands(series, centre, [2, 0]);
  assert.equal(one.upper.length, 1);
  assert.deepEqual(two.upper[0], one.upper[0]);
  assert.equal(two.upper[1], null);
});

test('HeapArrays go in and out without copies and stay valid across memory growth', () => {
  const n = 1000;
  const series = quillane.array(n);
  const out = quillane.array(n);
  try {
    series.view.set(Array.from({ length: n }, (_, i) => Math.cos(i / 20)));
    const copied = quillane.hpTrend(Float64Array.from(series.view), { lamb: 1600 });
    assert.equal(quillane.hpTrend(series, { lamb: 1600, out }), out);
    assert.deepEqual(Float64Array.from(out.view), copied);
    const before = out.view;
    const big = quillane.array(64 * 1024 * 1024);  // 512 MB: the module's memory grows
    big.free();
    assert.equal(before.length, 0, 'a view made before the growth is detached');
    assert.deepEqual(Float64Array.from(out.view), copied, 'a fresh view reads the same doubles');
  } finally {
    series.free();
    out.free();
  }
  assert.throws(() => quillane.hpTrend(series, { lamb: 1 }));
});

test('working storage that cannot be obtained is a status, never an abort', () => {
  // 2^27 values: the toolkit's working storage (24 doubles a value) exceeds the module's 4 GB.
  const n = 2 ** 27;
  const series = quillane.array(n);
  try {
    assert.throws(() => quillane.hpTrendMany(series, 1, { lamb: 1600 }),
                  (error) => error.status === Status.ERROR_NO_MEMORY);
    // The seven exports raise std::bad_alloc, which reaches JavaScript as an exception.
    assert.throws(() => quillane.c._HPFDLL(6, n, series.address, series.address));
  } finally {
    series.free();
  }
  assert.deepEqual(Array.from(quillane.hpTrend([1, 2, 4, 3, 5], { period: 6 }), (v) => v.toFixed(5)),
                   ['1.08333', '2.16667', '3.16667', '3.83333', '4.75000']);
});

test('the harmonic model gives the components of a clean cycle', () => {
  const series = Array.from({ length: 400 }, (_, i) => 5 + 3 * Math.cos(2 * Math.PI * i / 20));
  const { model, components } = quillane.harmonicModel(series, 1);
  assert.equal(components.length, 1);
  assert.ok(Math.abs(components[0].period - 20) < 0.01, `period ${components[0].period}`);
  assert.ok(Math.abs(components[0].amplitude - 3) < 0.01);
  assert.ok(Math.max(...model.map((v, i) => Math.abs(v - series[i]))) < 0.05);
});
