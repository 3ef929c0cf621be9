// Rolling bands, the regression channel and the streams: each stream's newest value is the
// batch function's at that index, bit for bit; a snapshot rolls a bar back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadPackage } from './package_under_test.mjs';

const quillane = await loadPackage();
const available = typeof quillane.RollingBands === 'function';
const n = 400;
// A walk far from 0, where running sums lose their digits.
const series = Array.from({ length: n }, (_, i) => 1e6 + Math.sin(i / 7) + i / 50);
const same = (a, b) => a.length === b.length && Array.from(a).every((v, i) => Object.is(v, b[i]));

test('every stream gives the batch values at every step', { skip: !available }, () => {
  const bands = quillane.bandsRolling(series, 20, [1, 2]);
  const channel = quillane.regressionChannel(series, 30, 2, [2]);
  const oneSided = quillane.hpTrendOneSided(series, { lamb: 1600 });
  const rolling = quillane.hpTrendRolling(series, 25, { lamb: 100 });
  const cases = [
    [new quillane.RollingBands(20, [1, 2]), (p) => [p.line, p.sigma, p.upper[0], p.lower[1]],
     (i) => [bands.line[i], bands.sigma[i], bands.upper[0][i], bands.lower[1][i]]],
    [new quillane.ChannelStream(30, 2, [2]), (p) => [p.line, p.slope, p.sigma, p.upper[0]],
     (i) => [channel.line[i], channel.slope[i], channel.sigma[i], channel.upper[0][i]]],
    [new quillane.OneSidedTrend({ lamb: 1600 }), (p) => [p.line], (i) => [oneSided[i]]],
    [new quillane.RollingTrend(25, { lamb: 100 }), (p) => [p.line], (i) => [rolling[i]]],
  ];
  for (const [stream, got, expected] of cases) {
    const points = [...stream.updateMany(series.slice(0, 100)),
                    ...series.slice(100).map((v) => stream.update(v))];
    points.forEach((point, i) => assert.ok(same(got(point), expected(i)), `${stream.constructor.name} at ${i}`));
    assert.equal(stream.newest.count, n);
    stream.free();
    stream.free();  // a second free does nothing
  }
});

test('a snapshot rolls a bar back, and bands around a given centre take it with each value',
     { skip: !available }, () => {
  const centre = quillane.hpTrendOneSided(series, { lamb: 1600 });
  const batch = quillane.bandsRolling(series, 20, [2], { centre });
  const stream = new quillane.RollingBands(20, [2], { centre: true });
  stream.updateMany(series.slice(0, 200), centre.slice(0, 200));
  const snapshot = stream.snapshot();
  const wrong = stream.update(0, 0);
  stream.restore(snapshot);
  const right = stream.update(series[200], centre[200]);
  assert.notEqual(wrong.sigma, right.sigma);
  assert.ok(Object.is(right.upper[0], batch.upper[0][200]));
  assert.throws(() => stream.update(1), /centre/);
  stream.free();
});

test('one band pair, and sigma is exact where the window does not vary', { skip: !available }, () => {
  const flat = new Array(50).fill(1e6 + 0.1);
  const { sigma, upper } = quillane.bandsRolling(flat, 10, [2]);
  assert.ok(sigma.slice(9).every((s) => s === 0));
  assert.ok(upper[0].slice(9).every((u) => u === 1e6 + 0.1));
  assert.throws(() => quillane.bandsRolling(flat, 0, [2]), (e) => e.status === 1);
});
