// Per-value cost and accuracy of rolling indicators: the quillane package against the
// JavaScript peers, in one node process, on one series of 1e5 values.
//   node bench.mjs <built package directory>     (run.sh installs the peers first)
//
// Accuracy: Bollinger sigma over a 20-value window of a random walk shifted by 1e6, against a
// two-pass sigma of the exact deviations from 1e6 (each value minus 1e6 is exact, so the
// reference loses nothing to the offset). Each library's own divisor (w or w + 1) is used. A
// library that gives only the bands is judged by (upper - lower) / 4: bands near 1e6 are rounded
// to an ulp of 1.2e-10, so that measure cannot go below about 1e-10 for a sigma near 1.
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);
const optional = (name) => { try { return require(name); } catch { return null; } };
const { load } = await import(pathToFileURL(path.join(process.argv[2], 'dist', 'index.js')).href);
const quillane = await load();

const n = 100000;
const window = 20;
const offset = 1e6;
let state = 12345;
const walk = new Float64Array(n);
for (let i = 0, level = 0; i < n; i += 1) {
  state = (1103515245 * state + 12345) % 2147483648;
  level += state / 2147483648 - 0.5;
  walk[i] = level;
}
const shifted = walk.map((v) => v + offset);
const plain = Array.from(shifted);  // the peers take plain arrays: converted once, untimed

function referenceSigma(divisorExtra) {
  const sigma = new Float64Array(n).fill(NaN);
  for (let i = window - 1; i < n; i += 1) {
    let mean = 0;
    for (let j = i - window + 1; j <= i; j += 1) mean += shifted[j] - offset;
    mean /= window;
    let sum = 0;
    for (let j = i - window + 1; j <= i; j += 1) sum += (shifted[j] - offset - mean) ** 2;
    sigma[i] = Math.sqrt(sum / (window + divisorExtra));
  }
  return sigma;
}
const reference = { 0: referenceSigma(0), 1: referenceSigma(1) };

function worstError(sigmaAt) {
  let worst = 0;
  for (let i = window - 1; i < n; i += 1) {
    const s = sigmaAt(i);
    const r0 = Math.abs(s - reference[0][i]) / reference[0][i];
    const r1 = Math.abs(s - reference[1][i]) / reference[1][i];
    worst = Math.max(worst, Math.min(r0, r1));
  }
  return worst;
}

function time(run) {
  run();  // warm
  const rounds = 5;
  let best = Infinity;
  for (let r = 0; r < rounds; r += 1) {
    const start = process.hrtime.bigint();
    run();
    best = Math.min(best, Number(process.hrtime.bigint() - start));
  }
  return best / n;
}

const rows = [];
function row(library, indicator, run, sigmaOf) {
  let result;
  const nsPerValue = time(() => { result = run(); });
  rows.push({ library, indicator, nsPerValue, error: sigmaOf ? worstError(sigmaOf(result)) : null });
}

const tulind = optional('tulind');
if (tulind) {
  row('tulind', 'bbands', () => {
    let out;
    tulind.indicators.bbands.indicator([plain], [window, 2], (error, result) => { out = result; });
    return out;
  }, (r) => (i) => (r[2][i - window + 1] - r[0][i - window + 1]) / 4);
}
const talib = optional('talib');
if (talib) {
  row('talib', 'BBANDS', () => talib.execute({
    name: 'BBANDS', startIdx: 0, endIdx: n - 1, inReal: plain, optInTimePeriod: window,
    optInNbDevUp: 2, optInNbDevDn: 2, optInMAType: 0,
  }).result, (r) => (i) => (r.outRealUpperBand[i - window + 1] - r.outRealLowerBand[i - window + 1]) / 4);
}
const technical = optional('technicalindicators');
if (technical) {
  row('technicalindicators', 'BollingerBands', () => technical.BollingerBands.calculate({
    period: window, values: plain, stdDev: 2,
  }), (r) => (i) => (r[i - window + 1].upper - r[i - window + 1].lower) / 4);
}
const signals = optional('trading-signals');
if (signals) {
  row('trading-signals', 'BollingerBands (update per value)', () => {
    const bands = new signals.BollingerBands(window, 2);
    const sigma = new Float64Array(n);
    for (let i = 0; i < n; i += 1) {
      const out = bands.update(shifted[i]) ?? bands.getResult?.();
      if (out && i >= window - 1) sigma[i] = (Number(out.upper) - Number(out.lower)) / 4;
    }
    return sigma;
  }, (r) => (i) => r[i]);
}

if (typeof quillane.bandsRolling === 'function') {
  row('quillane', 'bandsRolling (sigma itself)', () => quillane.bandsRolling(shifted, window, [2]),
      (r) => (i) => r.sigma[i]);
  row('quillane', 'bandsRolling (sigma from the bands)',
      () => quillane.bandsRolling(shifted, window, [2]),
      (r) => (i) => (r.upper[0][i] - r.lower[0][i]) / 4);
}
row('quillane', 'hpTrendRolling (window 20, lamb 1600)',
    () => quillane.hpTrendRolling(shifted, window, { lamb: 1600 }), null);
row('quillane', 'hpTrendOneSided (lamb 1600)',
    () => quillane.hpTrendOneSided(shifted, { lamb: 1600 }), null);
row('quillane', 'hpTrend (lamb 1600)', () => quillane.hpTrend(shifted, { lamb: 1600 }), null);

console.log(`node ${process.version}, ${n} values, window ${window}, offset ${offset}`);
console.log('| library | indicator | ns per value | worst relative error of sigma |');
console.log('|---|---|---|---|');
for (const r of rows) {
  const error = r.error === null ? '—' : r.error.toExponential(1);
  console.log(`| ${r.library} | ${r.indicator} | ${r.nsPerValue.toFixed(1)} | ${error} |`);
}
