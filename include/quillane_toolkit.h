/*
 * Quillane toolkit: the trend filter beyond the seven routines of quillane.h. Any smoothing
 * weight, many series in one call, rolling trends, and more, every result defined to the last
 * bit like those routines' and equal to them where both compute the same thing.
 *
 * Contract shared by every function here:
 * - Each returns an int status (enum quillane_status). QUILLANE_OK: done. Any other status:
 *   nothing was written to any caller array. No C++ exception and no structured exception
 *   leaves a call.
 * - Arguments are checked: a count, window, stride or weight outside the contract stated with
 *   the function gives QUILLANE_ERROR_ARGUMENT. The extents of the arrays themselves cannot be
 *   checked; the caller keeps to them.
 * - Working storage is obtained from the heap before the first write; when it cannot be
 *   obtained the call returns QUILLANE_ERROR_NO_MEMORY, having written nothing and kept nothing.
 * - Lengths and counts are int32_t, strides are ptrdiff_t counted in elements (not bytes) and
 *   may be negative or zero where the function says so.
 * - A coefficient block is the seven-double block of prepareHPFDLL (slot 0 lambda, 1: 1 + lambda,
 *   2: -2 lambda, 3: reserved and never read, 4: -4 lambda, 5: 1 + 5 lambda, 6: 1 + 6 lambda),
 *   QUILLANE_HP_BLOCK_SIZE doubles (56 bytes). The trend functions use its six values as they
 *   stand, as HPFDLLnoLambda does (the weighted trends form their diagonals from slots 0 and 4
 *   instead of reading slots 1, 5 and 6), and only read it, so one block may be shared by any
 *   number of concurrent calls.
 * - Floating point as in quillane.h: no environment is set or restored, exceptions are expected
 *   masked, and infinities and NaN in the data pass into the results by the IEEE rules.
 * - No state: calls may run at the same time on any threads, provided no array that one call
 *   writes is read or written by another at the same time.
 * - Calling convention: the platform's standard C convention; on 32-bit Windows __stdcall (the
 *   callee removes the arguments), as for the routines of Quillane.dll, with undecorated names.
 *   QuillaneToolkit.dll exports the functions by name only; its ordinals are not part of the
 *   contract.
 */
#ifndef QUILLANE_TOOLKIT_H
#define QUILLANE_TOOLKIT_H

#include <stddef.h>
#include <stdint.h>

#include "quillane_version.h"

#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define QUILLANE_TOOLKIT_CALL __stdcall
#else
#define QUILLANE_TOOLKIT_CALL
#endif

#if defined(QUILLANE_STATIC)
#define QUILLANE_TOOLKIT_API
#elif defined(_WIN32)
#if defined(QUILLANE_TOOLKIT_BUILDING)
#define QUILLANE_TOOLKIT_API __declspec(dllexport)
#else
#define QUILLANE_TOOLKIT_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define QUILLANE_TOOLKIT_API __attribute__((visibility("default")))
#else
#define QUILLANE_TOOLKIT_API
#endif

/* Doubles in a coefficient block. */
#define QUILLANE_HP_BLOCK_SIZE 7

#ifdef __cplusplus
extern "C" {
#endif

enum quillane_status {
  QUILLANE_OK = 0,
  QUILLANE_ERROR_ARGUMENT = 1,       /* a count, stride, window or weight outside the contract */
  QUILLANE_ERROR_NO_MEMORY = 2,      /* working storage could not be obtained */
  QUILLANE_ERROR_TOO_FEW_WEIGHTS = 3 /* fewer than two positive weights */
};

/*
 * quillane_hp_block_from_lambda: a coefficient block for the smoothing weight lambda
 * (1600 for quarterly data, 6.25 or 100 for annual, 129600 for monthly).
 *   coefficientBlock: QUILLANE_HP_BLOCK_SIZE doubles; slots 0, 1, 2, 4, 5, 6 are written, in that
 *   order, exactly as prepareHPFDLL computes them from its lambda: lambda, lambda + 1,
 *   (0 - lambda) - lambda, slot 2 + slot 2, 1 + (-slot 4 + lambda), lambda + slot 5. Slot 3
 *   keeps what the owner stored there. So the block of prepareHPFDLL's lambda for a period is
 *   that period's block to the bit.
 *   lambda must be finite and not below 0 (0 and -0 give the identity: the trend is the series).
 *   A negative, infinite or NaN lambda gives QUILLANE_ERROR_ARGUMENT and writes nothing.
 *   Allocates nothing.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_block_from_lambda(
    double lambda, double *coefficientBlock);

/*
 * quillane_hp_block_from_period: the coefficient block of prepareHPFDLL(period), to the bit,
 * slot 3 kept; lambda = 1 / (16 sin^4(pi / period)), -p giving the block of p. Period 1 gives
 * lambda near 2.8e62, whose trends of four or more values are NaN, as with prepareHPFDLL.
 *   Period 0, whose lambda is NaN, gives QUILLANE_ERROR_ARGUMENT and writes nothing
 *   (prepareHPFDLL(0) fills the block with NaN). Allocates nothing.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_block_from_period(
    int32_t period, double *coefficientBlock);

/*
 * quillane_hp_trend_many: the trends of seriesCount series of valueCount values each, every one
 * bit for bit what HPFDLLnoLambda(0, valueCount, 0, coefficientBlock, s, t) gives for that
 * series s (so HPFDLL(p, ...) for a block of period p), NaN and infinities included.
 *   series: value j of series k is read from series[k * seriesStride + j * valueStride], for
 *   k < seriesCount and j < valueCount; nothing else is read, nothing is written. Series stored
 *   one after another (a row per series in C order): seriesStride valueCount, valueStride 1.
 *   Series side by side (a column per series in C order): seriesStride 1, valueStride
 *   seriesCount. Any input strides are accepted, negative or 0 (one series read for all).
 *   trend: its value j of series k is written to trend[k * trendSeriesStride +
 *   j * trendValueStride]; nothing else is written, nothing is read. These positions must be
 *   distinct: trendValueStride != 0 and, when seriesCount > 1, either one series steps over a
 *   whole series, |trendSeriesStride| > (valueCount - 1) |trendValueStride|, or one value over
 *   the series, |trendValueStride| > (seriesCount - 1) |trendSeriesStride| > 0.
 *   trend may be series with the same strides (smoothing in place); no other overlap of the
 *   two is allowed.
 *   valueCount >= 2; seriesCount >= 0 (0 succeeds and touches nothing, the arrays may then be
 *   NULL). Every offset above must fit a ptrdiff_t. Otherwise QUILLANE_ERROR_ARGUMENT.
 *   Cost: the factorisation once per call (three divisions a row, computed alongside the first
 *   series), then per value of each series one division, four multiplications and four
 *   subtractions, 16 series at a time in SIMD lanes.
 *   Working storage: 8 valueCount + 16 (valueCount + 3) doubles.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_many(
    const double *coefficientBlock, int32_t valueCount, int32_t seriesCount,
    const double *series, ptrdiff_t seriesStride, ptrdiff_t valueStride, double *trend,
    ptrdiff_t trendSeriesStride, ptrdiff_t trendValueStride);

/*
 * quillane_hp_trend_rolling: the trend a chart can show without revising the past. For every
 * i >= window - 1, lastValues[i] is the last value of the trend of series[i - window + 1 .. i],
 * bit for bit trend[window - 1] of HPFDLLnoLambda(0, window, i - window + 1, coefficientBlock,
 * series, trend); lastValues[0 .. window - 2] are NaN.
 *   series: valueCount values, read. lastValues: valueCount values, written, nothing else; it
 *   may be series (all of a window is read before its value is written).
 *   2 <= window <= valueCount, otherwise QUILLANE_ERROR_ARGUMENT.
 *   Cost: the factorisation of one window, then per window and value one division, two
 *   multiplications and two subtractions (the last value needs no back substitution), 16
 *   windows at a time in SIMD lanes: (valueCount - window + 1) window values in all.
 *   Working storage: 6 window + 32 doubles.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_rolling(
    const double *coefficientBlock, int32_t valueCount, int32_t window, const double *series,
    double *lastValues);

/*
 * quillane_hp_trend_windows: the whole trend of every window of the series. Window k
 * (0 <= k <= valueCount - window) is series[k .. k + window - 1]; its trend, bit for bit that of
 * HPFDLLnoLambda(0, window, k, coefficientBlock, series, t), is written to
 * trends[k * windowStride + j] for j = 0 .. window - 1. Nothing else of trends is written (the
 * gaps of a windowStride beyond window keep their contents), nothing of it is read.
 *   series: valueCount values, read. trends: (valueCount - window) windowStride + window
 *   doubles; it must not overlap series. 2 <= window <= valueCount, windowStride >= window,
 *   every offset fitting a ptrdiff_t; otherwise QUILLANE_ERROR_ARGUMENT.
 *   Cost: as quillane_hp_trend_many on the (valueCount - window + 1) windows as series.
 *   Working storage: 8 window + 16 (window + 3) doubles.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_windows(
    const double *coefficientBlock, int32_t valueCount, int32_t window, const double *series,
    double *trends, ptrdiff_t windowStride);

/*
 * quillane_hp_trend_one_sided: the one-sided (expanding-sample) trend, which never revises the
 * past. For every i >= 1, trend[i] is the last value of the trend of series[0 .. i], bit for bit
 * trend[i] of HPFDLLnoLambda(0, i + 1, 0, coefficientBlock, series, t). trend[0] is series[0]
 * itself, to the bit: the trend of one value (it minimises (y0 - x0)^2, and there is no second
 * difference to penalise).
 *   series, trend: valueCount values, read and written; valueCount >= 1. trend may be series
 *   itself (each value is read before its trend is written) but must not overlap it otherwise.
 *   The block's six values are used as they stand, as HPFDLLnoLambda uses them. A NaN at
 *   series[k] makes trend[k ..] NaN and leaves trend[0 .. k-1] as they are.
 *   Cost: one forward sweep of the long system, and at each i the prefix's own last two rows
 *   finished from the sweep's state: six divisions, 16 multiplications and 15 subtractions per
 *   value, O(valueCount) in all (valueCount prefix solves would be O(valueCount^2)). Working
 *   storage: none.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_one_sided(
    const double *coefficientBlock, int32_t valueCount, const double *series, double *trend);

/*
 * quillane_hp_trend_weighted: the trend with observation weights w_i = weights[i] >= 0, the
 * x that minimises
 *     sum w_i (y_i - x_i)^2 + lambda sum (x_{i-1} - 2 x_i + x_{i+1})^2,
 * that is the solution of (W + lambda K'K) x = W y (W = diag(w), K the second-difference
 * matrix): the pentadiagonal system of HPFDLL with each row's 1 on the diagonal replaced by its
 * weight (for valueCount 2 and 3 that system keeps HPFDLL's overlapping edge rows, 5 lambda on
 * the diagonal where they meet), solved by the same sweep and back substitution with per-row
 * diagonals. A missing value is weight 0: its series value is never read into the arithmetic,
 * so a NaN or infinity there does not spread, and the trend bridges the gap (across a gap the
 * trend is the smoothest curve, a straight line beyond the last or before the first weighted
 * value).
 *   The diagonals are formed from slot 0 (lambda) and slot 4 (-4 lambda) in the order
 *   prepareHPFDLL forms slots 1, 5 and 6, with the weight where it adds 1: lambda + w,
 *   w + (4 lambda + lambda), lambda + (w + (4 lambda + lambda)); the couplings are slots 2, 4 and
 *   0 as they stand. So all weights 1 give, bit for bit, the trend of HPFDLLnoLambda (and of
 *   HPFDLL) for every block of prepareHPFDLL, quillane_hp_block_from_period or
 *   quillane_hp_block_from_lambda. Slots 1, 5 and 6 are never read: a block filled by hand
 *   gives its lambda from slot 0 and 4 lambda from slot 4.
 *   series, weights, trend: valueCount values, read, read and written; valueCount >= 2. Every
 *   value is read before the first is written, so trend may overlap series or weights in any
 *   way.
 *   Refusals (nothing written): a null pointer, valueCount < 2, or a weight that is negative,
 *   infinite or NaN: QUILLANE_ERROR_ARGUMENT; fewer than two positive weights (the trend is not
 *   determined: a straight line through one value fits it exactly):
 *   QUILLANE_ERROR_TOO_FEW_WEIGHTS. -0 is a weight of 0. With lambda 0 every weight must be
 *   positive for the trend to be finite (a weight-0 row is then a zero pivot). The working
 *   storage is obtained first (QUILLANE_ERROR_NO_MEMORY) and the weights are checked during
 *   the sweep, before the back substitution writes trend.
 *   Cost: that of HPFDLL (three divisions per value in the sweep, one back substitution); the
 *   weights add two additions and a product per row off the sweep's dependency chain. Working
 *   storage: 3 valueCount doubles.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_weighted(
    const double *coefficientBlock, int32_t valueCount, const double *series,
    const double *weights, double *trend);

/*
 * quillane_hp_trend_one_sided_weighted: the one-sided trend with observation weights. trend[i]
 * is the last value of quillane_hp_trend_weighted on series[0 .. i] and weights[0 .. i], bit
 * for bit, wherever that prefix holds at least two positive weights. Where it holds exactly one
 * and that one is weights[i], every minimiser passes through series[i] and trend[i] is series[i]
 * (so trend[0] is series[0] when weights[0] > 0, as for quillane_hp_trend_one_sided); where it
 * holds none, or its one positive weight lies before i (the slope is free), trend[i] is NaN.
 * All weights 1 give quillane_hp_trend_one_sided's bits for valueCount >= 2 (for the blocks
 * named above; one value with weight 1 is too few weights).
 *   series, weights, trend: valueCount values; valueCount >= 1. trend may be series or weights
 *   itself (each value is read before its trend is written) but must not overlap them
 *   otherwise. The block is read as by quillane_hp_trend_weighted.
 *   Refusals as quillane_hp_trend_weighted (null pointer, valueCount < 1, a weight out of
 *   range: QUILLANE_ERROR_ARGUMENT; fewer than two positive weights in the whole series:
 *   QUILLANE_ERROR_TOO_FEW_WEIGHTS), nothing written: the weights are checked in a pass of
 *   their own before the first write.
 *   Cost: as quillane_hp_trend_one_sided plus that pass, O(valueCount). Working storage: none.
 *
 * There is no weighted rolling trend: each window's factorisation depends on that window's own
 * weights, so windows share nothing and a weighted rolling trend costs a weighted solve per
 * window, which quillane_hp_trend_weighted on each window already gives.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_one_sided_weighted(
    const double *coefficientBlock, int32_t valueCount, const double *series,
    const double *weights, double *trend);

/*
 * One harmonic of the model of quillane_harmonic_components. The sinusoid that the model adds
 * at sample k is offset + cosAmplitude cos(k frequency) + sinAmplitude sin(k frequency), which
 * equals offset + amplitude cos(k frequency - phase).
 */
typedef struct quillane_harmonic_component {
  double frequency;     /* omega, radians per sample, in [0, pi]; NaN when the fit failed */
  double period;        /* 6.283185307179586 / frequency, in samples (infinity at frequency 0) */
  double offset;        /* constant m fitted with the sinusoid */
  double cosAmplitude;  /* a */
  double sinAmplitude;  /* b */
  double amplitude;     /* sqrt(a a + b b) */
  double phase;         /* in [-pi, pi]: acos(a / amplitude), the sign of b; 0 when amplitude is 0 */
  double varianceShare; /* R / V: the share of the residual's centred mean square V before this
                           harmonic that the fitted sinusoid explains (R = a Q + b P, the fit's
                           explained mean square; 0 at frequency 0; NaN for a constant residual) */
  int32_t passes;        /* passes of the frequency iteration started at omega 0 */
  int32_t restartPasses; /* passes of the iteration restarted at the periodogram peak; 0: none ran */
  int32_t restarted;     /* 1 when the harmonic kept is the restarted one, else 0 */
  int32_t reserved;      /* written as 0 */
} quillane_harmonic_component;

/*
 * quillane_harmonic_components: the harmonic model of calculateQuillaneDll(valueCount,
 * harmonics, tolerance, series, model), bit for bit, and what was found for each harmonic.
 *   series: valueCount values, read. model: valueCount values, written; it must not overlap
 *   series. components: harmonics records, written in the order the harmonics were fitted.
 *   valueCount >= 2 when harmonics >= 1 (valueCount >= 0 when harmonics is 0); harmonics >= 0;
 *   series and model not NULL when valueCount > 0, components not NULL when harmonics > 0.
 *   Anything else, overlapping arrays included, gives QUILLANE_ERROR_ARGUMENT.
 *   The per-harmonic values are formed after the model's, in double precision: period as
 *   written, amplitude = sqrt(a a + b b), phase from acos of a / amplitude (held to [-1, 1]) and
 *   negated when b < 0, varianceShare = R / V.
 *   Working storage: one record of under 100 bytes per harmonic, then that of
 *   calculateQuillaneDll.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_components(
    int32_t valueCount, int32_t harmonics, double tolerance, const double *series, double *model,
    quillane_harmonic_component *components);

/*
 * The methods of quillane_harmonic_fit.
 *   QUILLANE_HARMONIC_ITERATION: the model of quillane_harmonic_components, bit for bit.
 *   QUILLANE_HARMONIC_ML: the iteration's model refined by joint least squares of the constant
 *     and every harmonic's frequency, cosine and sine amplitude (Gauss-Newton steps on the
 *     frequencies, the linear part re-solved at each; docs/reference.md states every step),
 *     started from the iteration's frequencies and from a greedy periodogram start, the fit of
 *     smaller residual sum of squares kept. Needs valueCount >= 3 harmonics + 1 and every value
 *     finite; otherwise, or when neither start can be refined, the result is the iteration's.
 *   QUILLANE_HARMONIC_ML_PRESENT: the refinement over the finite values only (NaN and infinite
 *     values are absent samples; the model is still written at every index), from the
 *     periodogram start alone. Needs at least 3 harmonics + 1 finite values (one with no
 *     harmonic); a refinement that fails gives NaN records, mean and model.
 */
#define QUILLANE_HARMONIC_ITERATION 0
#define QUILLANE_HARMONIC_ML 1
#define QUILLANE_HARMONIC_ML_PRESENT 2

/*
 * quillane_harmonic_fit: the harmonic model by `method`, its mean and one record per harmonic.
 *   The model at index k is then, for every method, the mean followed by each harmonic in turn:
 *     v = mean;  v = (sin(k w) b + (cos(k w) a + offset)) + v  for each record (w its frequency),
 *   which quillane_harmonic_evaluate computes at any index. For QUILLANE_HARMONIC_ITERATION,
 *   model and records are those of quillane_harmonic_components and mean is the series' sum in
 *   ascending order times 1/valueCount, the first term of calculateQuillaneDll's model. For the
 *   refined methods every offset is 0, mean is the fitted constant, varianceShare is
 *   (amplitude^2 / 2) / V with V the centred mean square of the (present) values, and passes,
 *   restartPasses, restarted are the iteration's (0 under ML_PRESENT).
 *   Arguments as quillane_harmonic_components, plus mean (one double, not NULL); no output may
 *   overlap the series or another output; method one of the three above. Anything else gives
 *   QUILLANE_ERROR_ARGUMENT, as does ML_PRESENT with too few finite values.
 *   Working storage: that of quillane_harmonic_components, plus for the refinement
 *   2 N H + (3H + 1)^2 + O(H) doubles with the periodogram grid (2N <= K < 4N), and N bytes
 *   under ML_PRESENT. Cost of the refinement: per evaluated candidate 2 N H sines and cosines
 *   and O(N H^2) arithmetic; at most 1 + 32 * 4 candidates per start.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_fit(
    int32_t valueCount, int32_t harmonics, double tolerance, int32_t method, const double *series,
    double *model, double *mean, quillane_harmonic_component *components);

/*
 * quillane_harmonic_evaluate: a fitted model at the indices firstIndex .. firstIndex + count - 1
 *   (before 0, inside and after the fitted range alike): values[i] is the formula of
 *   quillane_harmonic_fit at k = firstIndex + i, formed as the double k. Inside 0 .. N-1 it
 *   gives the fitted model's bits, for the iteration method calculateQuillaneDll's.
 *   harmonics >= 0, count >= 0, components not NULL when harmonics > 0, values not NULL when
 *   count > 0 and not overlapping components, and every index within [-2^53, 2^53]; anything
 *   else gives QUILLANE_ERROR_ARGUMENT. Cost: count * harmonics sines and cosines; no storage.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_evaluate(
    double mean, int32_t harmonics, const quillane_harmonic_component *components,
    int64_t firstIndex, int32_t count, double *values);

#ifdef __cplusplus
}
#endif

#endif /* QUILLANE_TOOLKIT_H */
