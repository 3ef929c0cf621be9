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
 *   may be negative or zero where the function says so; every offset they give, times
 *   sizeof(double), must fit a ptrdiff_t.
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

/* Doubles in a coefficient block (defined alike in quillane.h). */
#define QUILLANE_HP_BLOCK_SIZE 7

#ifdef __cplusplus
extern "C" {
#endif

enum quillane_status {
  QUILLANE_OK = 0,
  QUILLANE_ERROR_ARGUMENT = 1,       /* a count, stride, window or weight outside the contract */
  QUILLANE_ERROR_NO_MEMORY = 2,      /* working storage could not be obtained */
  QUILLANE_ERROR_TOO_FEW_WEIGHTS = 3, /* fewer than two positive weights */
  QUILLANE_STOPPED = 4,               /* the caller's keepGoing asked the call to stop */
  QUILLANE_ERROR_ILL_CONDITIONED = 5  /* weights too small beside lambda to resolve the trend */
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
 *   valueCount >= 2; seriesCount >= 0 (0 succeeds and touches nothing, the arrays and the
 *   block may then be NULL). Every offset above, in bytes, must fit a ptrdiff_t. Otherwise
 *   QUILLANE_ERROR_ARGUMENT.
 *   Cost: the factorisation once per call (three divisions a row, computed alongside the first
 *   series), then per value of each series one division, four multiplications and four
 *   subtractions, 16 series at a time in SIMD lanes (32 with AVX-512F).
 *   Working storage: one block of 8 valueCount + lanes (valueCount + 3) doubles, lanes as
 *   quillane_trend_lanes gives them.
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
 *   windows at a time in SIMD lanes (64 with AVX-512F): (valueCount - window + 1) window values
 *   in all. Working storage: one block of 6 window + 2 lanes doubles (lanes 16 or 64).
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
 *   every offset in bytes fitting a ptrdiff_t; otherwise QUILLANE_ERROR_ARGUMENT.
 *   Cost: as quillane_hp_trend_many on the (valueCount - window + 1) windows as series.
 *   Working storage: one block of 8 window + lanes (window + 3) doubles (quillane_trend_lanes).
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_windows(
    const double *coefficientBlock, int32_t valueCount, int32_t window, const double *series,
    double *trends, ptrdiff_t windowStride);

/*
 * quillane_hp_trend_one_sided: the one-sided (expanding-sample) trend, which never revises the
 * past. For every i >= 1, trend[i] is the last value of the trend of series[0 .. i], bit for bit
 * trend[i] of HPFDLLnoLambda(0, i + 1, 0, coefficientBlock, series, t). trend[0] and trend[1]
 * are series[0] and series[1] themselves, to the bit: the trends of one and two values (there is
 * no second difference to penalise), and trend[2] is the closed form of HPFDLL for three.
 *   series, trend: valueCount values, read and written; valueCount >= 1. trend may be series
 *   itself (each value is read before its trend is written) but must not overlap it otherwise.
 *   The block's six values are used as they stand, as HPFDLLnoLambda uses them. A NaN at
 *   series[k] makes trend[k] and every later trend[i] from i = 2 on NaN (trend[1] is
 *   series[1] whatever series[0] holds) and leaves trend[0 .. k-1] as they are.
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
 * weight, solved by the same sweep and back substitution with per-row diagonals. Two values
 * (both weights positive) are their own trend. Three values: all weights 1 give HPFDLL's
 * closed form; three positive weights run the sweep over the rows of W + lambda K'K,
 * diagonals lambda + w0, w1 - slot 4, lambda + w2, couplings slot 2, slot 2 and slot 0; with
 * one weight 0 the other two values are kept and the third lies on their line ((y0 + y2) 0.5,
 * or (y1 + y1) - y2 and (y1 + y1) - y0 at the ends; NaN when lambda is 0). A missing value is weight 0: its series value is never read into the arithmetic,
 * so a NaN or infinity there does not spread, and the trend bridges the gap (across a gap the
 * trend is the smoothest curve, a straight line beyond the last or before the first weighted
 * value).
 *   From four values on, the diagonals are formed from slot 0 (lambda) and slot 4 (-4 lambda)
 *   in the order prepareHPFDLL forms slots 1, 5 and 6, with the weight where it adds 1:
 *   lambda + w, w + (4 lambda + lambda), lambda + (w + (4 lambda + lambda)); the couplings are
 *   slots 2, 4 and 0 as they stand. So all weights 1 give, bit for bit, the trend of HPFDLLnoLambda (and of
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
 *   Scale: the minimiser is the same for the weights and lambda multiplied by one factor. When
 *   the largest weight lies outside [2^-64, 2^64], both are multiplied by the power of two that
 *   brings it into [1, 2) (exact, and the bits of any solve that did not overflow or underflow
 *   unchanged), so that weights near DBL_MAX, or of 1e-300, are solved as weights near 1.
 *   Conditioning: unless every weight is 0 or 1 (a series with missing values, solved as
 *   HPFDLL's system is, whatever its conditioning), a sweep pivot of 2^-40 of its row's
 *   diagonal or less (or not positive) means fewer than about 12 bits of the trend could be
 *   right, and the call returns QUILLANE_ERROR_ILL_CONDITIONED, nothing written: weights tiny
 *   beside lambda (lambda / weight beyond about 1e12, as two weights of 1e-10 at lambda 1649
 *   among zeros), where the trend nears the weighted least-squares line but the system cannot
 *   resolve it.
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
 * for bit, wherever that prefix holds at least two positive weights (and that call is not refused
 * as ill-conditioned), as long as the largest weight of the whole series and that of the
 * prefix lie in [2^-64, 2^64] (beyond, see the scale below). Where it holds exactly one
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
 *   their own before the first write. The weights and lambda are scaled as for
 *   quillane_hp_trend_weighted, by one power of two for the whole series, where a prefix's own
 *   solve takes its own: when either largest weight lies outside [2^-64, 2^64] the two agree
 *   to rounding only, and not at all where scaling takes a prefix's weights below the
 *   smallest double or past the largest (a positive weight so scaled still reads its value, so
 *   a NaN there spreads). The conditioning of the prefixes is not checked.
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
 * quillane_hp_trend_rolling_omit: quillane_hp_trend_rolling for a series with missing values,
 * NaN marking a missing value; same arguments, layout and refusals. The window ending at i
 * (lastValues[i], i >= window - 1):
 *   - holds no NaN: lastValues[i] is bit for bit that of quillane_hp_trend_rolling;
 *   - holds one: the window is solved over its span only, from its first present value to its
 *     last, as quillane_hp_trend_weighted of that stretch with weight 1 where a value is present
 *     and 0 where it is missing (interior gaps are bridged); lastValues[i] is the span's last
 *     trend value when series[i] is present and at least one other value of the window is,
 *     and NaN otherwise (a missing last value lies after the span).
 *   lastValues[0 .. window - 2] are NaN. lastValues may be series.
 *   With lambda 0 (slot 0 is 0 or -0) a missing value between two present ones of a window has
 *   no trend (a zero pivot): the call is refused with QUILLANE_ERROR_ARGUMENT, nothing written.
 *   Working storage: valueCount + 5 window doubles, then that of quillane_hp_trend_rolling.
 *   Cost: that of quillane_hp_trend_rolling, plus a weighted solve of up to window values for
 *   every window that holds a NaN.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_rolling_omit(
    const double *coefficientBlock, int32_t valueCount, int32_t window, const double *series,
    double *lastValues);

/*
 * quillane_hp_trend_windows_omit: quillane_hp_trend_windows for a series with missing values
 * (NaN), with the rules of quillane_hp_trend_rolling_omit for each window: a window without a
 * NaN keeps the bits of quillane_hp_trend_windows; a window holding one gets the weighted trend
 * of its span (weight 1 present, 0 missing) at the span's positions and NaN before the span's
 * first present value and after its last; a window with fewer than two present values is NaN
 * throughout. Same arguments, layout and refusals as quillane_hp_trend_windows, and the
 * lambda-0 refusal of quillane_hp_trend_rolling_omit. trends must not overlap series.
 *   Working storage: 4 window doubles, then that of quillane_hp_trend_windows.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_windows_omit(
    const double *coefficientBlock, int32_t valueCount, int32_t window, const double *series,
    double *trends, ptrdiff_t windowStride);

/*
 * quillane_status_text: a fixed English sentence for a status of this toolkit, for messages
 * ("unknown status" for a value that is none of enum quillane_status). Never NULL; the text is
 * static, never freed, and the same on every call. Allocates nothing.
 */
QUILLANE_TOOLKIT_API const char *QUILLANE_TOOLKIT_CALL quillane_status_text(int status);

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
 *   series. components: harmonics records, written in the order the harmonics were fitted;
 *   they must overlap neither series nor model.
 *   valueCount >= 2 when harmonics >= 1 (valueCount >= 0 when harmonics is 0); harmonics >= 0;
 *   series and model not NULL when valueCount > 0, components not NULL when harmonics > 0.
 *   Anything else, overlapping arrays included, gives QUILLANE_ERROR_ARGUMENT.
 *   The per-harmonic values are formed after the model's, in double precision: period as
 *   written, amplitude = sqrt(a a + b b), phase from acos of a / amplitude (held to [-1, 1]) and
 *   negated when b < 0, varianceShare = R / V.
 *   Working storage: one record of under 100 bytes per harmonic, then that of
 *   calculateQuillaneDll; more records than an address space holds (about 26 million on a
 *   32-bit system) give QUILLANE_ERROR_NO_MEMORY.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_components(
    int32_t valueCount, int32_t harmonics, double tolerance, const double *series, double *model,
    quillane_harmonic_component *components);

/*
 * quillane_harmonic_components_polled: quillane_harmonic_components, stoppable. keepGoing is
 * called with context on the calling thread before each harmonic and after each pass of the
 * frequency iteration (a pass reads the series once: about valueCount samples of work, so
 * calls come a few milliseconds apart even for millions of values); when it returns 0 the call
 * stops and returns QUILLANE_STOPPED, having written nothing (the model is built in storage of
 * its own and copied to model at the end). keepGoing must not call into the toolkit for these
 * arrays. A model that runs to its end is bit for bit that of quillane_harmonic_components;
 * keepGoing NULL is quillane_harmonic_components itself. Refusals as there.
 *   Working storage: that of quillane_harmonic_components and, with keepGoing, valueCount
 *   doubles for the model.
 */
typedef int(QUILLANE_TOOLKIT_CALL *quillane_keep_going)(void *context);

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_components_polled(
    int32_t valueCount, int32_t harmonics, double tolerance, const double *series, double *model,
    quillane_harmonic_component *components, quillane_keep_going keepGoing, void *context);

/*
 * quillane_trend_lanes: *lanes = the number of series quillane_hp_trend_many solves side by
 * side with the kernel this processor and its operating system run (16 with SSE2 or AVX2, 32
 * with AVX-512F). A host that splits a panel across threads gives each thread a multiple of it,
 * so that no thread's last group of lanes runs part-filled. Every call chooses the kernel from
 * the processor's feature flags as the C runtime read them at start-up (nothing is kept
 * between calls), so the answer is the same for the life of the process; nothing is allocated.
 * A null lanes: QUILLANE_ERROR_ARGUMENT.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_trend_lanes(int32_t *lanes);

/*
 * Caller-owned working storage (as LAPACK's work arrays), for hosts that call many times and
 * would allocate nothing: quillane_workspace_size gives the doubles a function needs, and each
 * quillane_workspace_<function> takes the arguments of <function> followed by the workspace
 * and its length in doubles. Such a call obtains no storage of its own, so it never returns
 * QUILLANE_ERROR_NO_MEMORY; its results are bit for bit those of <function>. The workspace
 * must not overlap any other array of the call; its contents on entry are never read and on
 * return are of no use, so one workspace serves any number of successive calls (not
 * concurrent ones). The size depends only on the function and the length, the same on every
 * processor this library runs on: a workspace sized once serves every call of that length or
 * shorter. A null workspace or one shorter than the size: QUILLANE_ERROR_ARGUMENT, nothing
 * written.
 */
enum quillane_workspace_function {
  QUILLANE_WORKSPACE_HP_TREND_MANY = 1,     /* length: valueCount */
  QUILLANE_WORKSPACE_HP_TREND_ROLLING = 2,  /* length: window */
  QUILLANE_WORKSPACE_HP_TREND_WINDOWS = 3,  /* length: window */
  QUILLANE_WORKSPACE_HP_TREND_WEIGHTED = 4  /* length: valueCount */
};

/*
 * quillane_workspace_size: *doubles = the workspace of `function` (enum
 * quillane_workspace_function) for `length` values: 8 length + 32 (length + 3) for the many
 * series and the windows, 6 length + 128 for rolling, 3 length for the weighted trend (with
 * this build's kernels). An unknown function, length < 2 or a null doubles:
 * QUILLANE_ERROR_ARGUMENT.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_size(int function,
                                                                      int32_t length,
                                                                      int64_t *doubles);

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_hp_trend_many(
    const double *coefficientBlock, int32_t valueCount, int32_t seriesCount,
    const double *series, ptrdiff_t seriesStride, ptrdiff_t valueStride, double *trend,
    ptrdiff_t trendSeriesStride, ptrdiff_t trendValueStride, double *workspace,
    int64_t workspaceDoubles);

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_hp_trend_rolling(
    const double *coefficientBlock, int32_t valueCount, int32_t window, const double *series,
    double *lastValues, double *workspace, int64_t workspaceDoubles);

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_hp_trend_weighted(
    const double *coefficientBlock, int32_t valueCount, const double *series,
    const double *weights, double *trend, double *workspace, int64_t workspaceDoubles);

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_hp_trend_windows(
    const double *coefficientBlock, int32_t valueCount, int32_t window, const double *series,
    double *trends, ptrdiff_t windowStride, double *workspace, int64_t workspaceDoubles);

/*
 * Real-time indicators: every value depends only on the values up to its own index, so a value
 * once drawn never changes when later values arrive. Many series lie one after another: value i
 * of series k at [k * valueCount + i]. The band arrays hold pairCount blocks of
 * seriesCount * valueCount values, pair p of series k at [(p * seriesCount + k) * valueCount + i];
 * a pair is drawn when factors[p] > 0 (0, negatives and NaN disable it: its block is never
 * touched, so one pair is factors {f} with pairCount 1, or {f, 0}). Any output may be NULL (not
 * written). Outputs must not overlap the inputs. Before the first full window (i < window - 1)
 * every output is NaN (line keeps the centre there when a centre is given). Refusals
 * (QUILLANE_ERROR_ARGUMENT, nothing written): a count, window, degree or pairCount out of range,
 * a null input, factors NULL with pairCount > 0, a total extent beyond a ptrdiff_t.
 */

/*
 * quillane_bands_rolling: band pairs whose sigma is taken over the trailing window of `window`
 * values, with the whole-series bands' divisor (N + 1, here window + 1):
 *     sigma[i] = sqrt(S_i / (window + 1)),  S_i = sum over j = i - window + 1 .. i of d_j d_j,
 * the sum ascending from 0.0 and formed afresh for every window (no running sum: no drift at any
 * offset or length; a window of exact zeros gives sigma 0; a NaN spoils only the windows holding
 * it, so a rolling trend's warm-up NaN as the centre stays in the warm-up plus window - 1).
 *   centre given: d_j = series[j] - centre[j] and the bands lie around centre[i]. centre NULL:
 *   the window's own mean about its first value a: s_i = (sum of (x_j - a), ascending, from
 *   0.0) / window, d_j = (series[j] - a) - s_i (two passes; the deviations never carry the
 *   rounding of the mean at the series' magnitude), the bands around m_i = a + s_i (equal
 *   values: their value, sigma 0). line receives the centre or m_i;
 *   upper = line + factor sigma, lower = line - factor sigma.
 *   1 <= window <= valueCount, seriesCount >= 0, 0 <= pairCount <= 3.
 *   Cost: about 2 window operations per value, many adjacent windows per SIMD instruction (the
 *   widest of SSE2, AVX2, AVX-512F the processor runs). Working storage: valueCount doubles with
 *   a centre.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_bands_rolling(
    int32_t valueCount, int32_t seriesCount, int32_t window, int32_t pairCount,
    const double *factors, const double *series, const double *centre, double *line,
    double *sigma, double *upper, double *lower);

/*
 * quillane_regression_channel: the least-squares polynomial of `degree` over each trailing window
 * of `window` values, its value at the window's last point (line) and its slope there per index
 * step (slope), and band pairs around line from the window's residual sigma,
 * sqrt(sum of squared residuals / (window + 1)). The abscissa is centred in the window and
 * scaled to [-1, 1], so the fit is equally well conditioned at every index; the fit is one fixed
 * linear filter per (window, degree), built once per call in double-double arithmetic (about
 * 106 bits, the same on every platform) from an orthonormal polynomial basis and shared by
 * every window and series: line = y_last + sum_k h_k (y_k -
 * y_last), slope = sum_k g_k (y_k - y_last), each ascending in k from 0.0; the residuals are
 * formed one by one from the basis, so sigma is never negative and a window of an exact polynomial
 * gives a sigma at rounding level. Accuracy (tested): line within 1e-11 of the window's spread
 * (plus one unit in the last place of the value) of a long-double fit, at any offset.
 *   0 <= degree <= 8, degree + 1 <= window <= valueCount, seriesCount >= 0, 0 <= pairCount <= 3.
 *   Cost: 2 window operations per value for line and slope, (2 degree + 4) window more when sigma
 *   or a band is asked for, many adjacent windows per SIMD instruction as the bands'. Working
 *   storage: window (degree + 3) doubles, and double-double scratch
 *   of about 2 window (degree + 2) doubles while the filter is built.
 */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_regression_channel(
    int32_t valueCount, int32_t seriesCount, int32_t window, int32_t degree, int32_t pairCount,
    const double *factors, const double *series, double *line, double *slope, double *sigma,
    double *upper, double *lower);

/*
 * Streaming: a state, in memory the host provides, that takes one value at a time and gives the
 * newest value of an indicator, bit for bit the value the batch function gives at that index for
 * the values pushed so far. The state holds no address (a copy made with memcpy is a state of its
 * own: a snapshot to roll a bar back to) and is never freed by the library; the memory must be
 * aligned for a double. Kinds:
 *   QUILLANE_STREAM_ONE_SIDED_TREND  quillane_hp_trend_one_sided; O(1) per value.
 *   QUILLANE_STREAM_ROLLING_TREND    quillane_hp_trend_rolling, window >= 2; O(window).
 *   QUILLANE_STREAM_BANDS            quillane_bands_rolling with a centre (pushed with each value).
 *   QUILLANE_STREAM_MEAN_BANDS       quillane_bands_rolling without a centre (the window mean).
 *   QUILLANE_STREAM_CHANNEL          quillane_regression_channel; O(window (degree + 1)).
 * A trend kind copies the coefficient block at init. The channel's filter is built at init
 * (working storage while it is built: QUILLANE_ERROR_NO_MEMORY, the state untouched).
 */
enum quillane_stream_kind {
  QUILLANE_STREAM_ONE_SIDED_TREND = 1,
  QUILLANE_STREAM_ROLLING_TREND = 2,
  QUILLANE_STREAM_BANDS = 3,
  QUILLANE_STREAM_MEAN_BANDS = 4,
  QUILLANE_STREAM_CHANNEL = 5
};

typedef struct quillane_stream_config {
  int32_t kind;                   /* enum quillane_stream_kind */
  int32_t window;                 /* the windowed kinds */
  int32_t degree;                 /* QUILLANE_STREAM_CHANNEL: 0 .. 8 */
  int32_t pairCount;              /* bands and channel: 0 .. 3 */
  double factors[3];              /* the first pairCount are read */
  const double *coefficientBlock; /* trend kinds: QUILLANE_HP_BLOCK_SIZE doubles, copied */
} quillane_stream_config;

/* The newest values; NaN where a kind has none or its window is not yet full. */
typedef struct quillane_stream_point {
  int64_t count; /* values pushed so far */
  double line;   /* the trend, the bands' centre line, or the channel's fitted value */
  double slope;  /* the channel's slope per index step */
  double sigma;  /* bands and channel */
  double upper[3];
  double lower[3];
} quillane_stream_point;

/* The bytes a state of this config takes (to *bytes); QUILLANE_ERROR_ARGUMENT for a bad config. */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_stream_size(
    const quillane_stream_config *config, size_t *bytes);

/* Makes `state` (bytes >= quillane_stream_size) a state with no value pushed. */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_stream_init(
    const quillane_stream_config *config, void *state, size_t bytes);

/* Pushes values[0 .. count-1] (and centres[0 .. count-1] for QUILLANE_STREAM_BANDS, else
 * ignored and may be NULL); points, when not NULL, receives the newest values after each push.
 * A state that is not one (no init, or overwritten) gives QUILLANE_ERROR_ARGUMENT, unchanged. */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_stream_push(
    void *state, int32_t count, const double *values, const double *centres,
    quillane_stream_point *points);

/* The newest values, as the last push gave them (count 0 and NaN before the first). */
QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_stream_newest(
    const void *state, quillane_stream_point *newest);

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
 *   Working storage: that of quillane_harmonic_components where nothing is refined; a refined
 *   fit takes the records' block, N bytes under ML_PRESENT and one block of
 *   2 N H + (3H + 1)^2 + O(H) doubles with the periodogram grid (2N <= K < 4N), whose grid
 *   under ML is first the iteration's scratch. Cost of the refinement: per evaluated candidate
 *   2 N H / 32 sines and cosines, a rotation per sample and harmonic, and O(N H^2)
 *   arithmetic; at most 1 + 32 * 4 candidates per start (one harmonic, N >= 512: ML costs
 *   about 1.2 to 1.35 times ITERATION).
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
