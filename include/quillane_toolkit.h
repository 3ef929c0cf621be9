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
 *   stand, as HPFDLLnoLambda does, and only read it, so one block may be shared by any number of
 *   concurrent calls.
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
 *   Value j of series k is read from series[k * seriesStride + j * valueStride] and its trend
 *   written to trend[k * trendSeriesStride + j * trendValueStride]: valueStride 1 and
 *   seriesStride valueCount for series stored one after another (column-major table), seriesStride
 *   1 and valueStride seriesCount for samples stored one after another (row-major table).
 *   valueCount >= 2; seriesCount >= 0 (0 writes nothing). The input strides may be anything,
 *   0 included. The trend positions must be distinct: trendValueStride != 0 and, when
 *   seriesCount > 1, one series steps over another's extent,
 *   |trendSeriesStride| > (valueCount - 1) |trendValueStride|, or one value over a value's
 *   extent across the series, |trendValueStride| > (seriesCount - 1) |trendSeriesStride| > 0. Every
 *   offset must fit a ptrdiff_t. trend may be series with the same strides (smoothing in
 *   place); no other overlap of the two is allowed.
 *   Cost: the factorisation once per call (valueCount rows, three divisions each), then per
 *   value of every series one division, four multiplications and four subtractions, several
 *   series at a time in SIMD lanes.
 *   Working storage: 5 valueCount doubles for the factorisation and at most 16 valueCount for
 *   the series in flight (8 where the processor lacks AVX2).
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
 *   series: valueCount values, read. lastValues: valueCount values, written; it may be series.
 *   2 <= window <= valueCount.
 *   Cost: the factorisation of one window once, then per window one division, two
 *   multiplications and two subtractions per value (no back substitution), several windows at a
 *   time in SIMD lanes: (valueCount - window + 1) window operations in all.
 *   Working storage: 5 window doubles for the factorisation and at most window + 32 for the
 *   last, partial group of windows.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_rolling(
    const double *coefficientBlock, int32_t valueCount, int32_t window, const double *series,
    double *lastValues);

/*
 * quillane_hp_trend_windows: the whole trend of every window of the series. Window k
 * (0 <= k <= valueCount - window) is series[k .. k + window - 1]; its trend, bit for bit that of
 * HPFDLLnoLambda(0, window, k, coefficientBlock, series, t), is written to
 * trends[k * windowStride + j] for j = 0 .. window - 1. Nothing else of trends is written (the
 * gaps of a windowStride beyond window keep their contents).
 *   series: valueCount values, read. trends: (valueCount - window) windowStride + window
 *   doubles; it must not overlap series. 2 <= window <= valueCount, windowStride >= window.
 *   Cost: as quillane_hp_trend_many over (valueCount - window + 1) series of window values.
 *   Working storage: 5 window doubles for the factorisation and at most 16 window for the
 *   windows in flight.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_windows(
    const double *coefficientBlock, int32_t valueCount, int32_t window, const double *series,
    double *trends, ptrdiff_t windowStride);

/*
 * quillane_hp_trend_one_sided: for every i >= 1, trend[i] is the last value of the trend of
 * series[0 .. i] (the expanding sample).
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_one_sided(
    const double *coefficientBlock, int32_t valueCount, const double *series, double *trend);

/*
 * quillane_hp_trend_weighted: the trend with observation weights w_i >= 0, minimising
 * sum w_i (y_i - x_i)^2 + lambda sum (second difference of x)^2. A value of weight 0 is never
 * read into the arithmetic. Fewer than two positive weights: QUILLANE_ERROR_TOO_FEW_WEIGHTS.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_weighted(
    const double *coefficientBlock, int32_t valueCount, const double *series,
    const double *weights, double *trend);

#ifdef __cplusplus
}
#endif

#endif /* QUILLANE_TOOLKIT_H */
