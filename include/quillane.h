/*
 * Quillane: numerical routines for trend analysis of time series.
 *
 * Every routine computes on caller-owned arrays of IEEE-754 doubles: element i of a series is
 * the value at sample index i. The caller owns every array, keeps it alive for the call, and
 * keeps to the extents below; no routine validates its arguments unless its comment says so,
 * keeps an address after it returns, or keeps any state between calls. Results are defined to
 * the last bit: the same arguments give the same bits on every call, from any thread.
 *
 * Floating point: the routines neither set nor restore the floating-point environment and
 * expect the one a new thread gets (round to nearest, all exceptions masked). Division by zero
 * and invalid operations yield infinities and NaN, which pass into the outputs; a host
 * recognises such a failure by non-finite values in its output.
 *
 * Working storage: HPFDLL, HPFDLLnoLambda, calculateQuillaneDll and iRegrV1 obtain their working
 * storage from the heap before writing anything. When it cannot be obtained the routine releases
 * what it had obtained and fails with the out-of-memory exception (std::bad_alloc, raised through
 * the call); every caller array still holds what it held before the call. A negative valueCount
 * cannot be sized and fails this way. prepareHPFDLL, sigmaBands and sigma3Bands never fail.
 * On Windows the failure is instead a structured exception raised inside the call, code
 * STATUS_NO_MEMORY (0xC0000017), non-continuable, with the storage released and the arrays
 * unchanged: a host of any compiler catches it with __try/__except (or a vectored handler).
 *
 * Threads: any routines may run at the same time on any threads, provided no array that one call
 * writes is read or written by another call at the same time. Arrays that are only read, such as
 * one prepared coefficient block, may be shared.
 */
#ifndef QUILLANE_H
#define QUILLANE_H

#include <stdint.h>

#include "quillane_version.h"

/* 32-bit Windows hosts call the routines with the system interfaces' callee-clean-up
 * convention; every other target uses its standard C convention. */
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define QUILLANE_CALL __stdcall
#else
#define QUILLANE_CALL
#endif

#if defined(QUILLANE_STATIC)
#define QUILLANE_API
#elif defined(_WIN32)
#if defined(QUILLANE_BUILDING)
#define QUILLANE_API __declspec(dllexport)
#else
#define QUILLANE_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define QUILLANE_API __attribute__((visibility("default")))
#else
#define QUILLANE_API
#endif

/* Doubles in a coefficient block (prepareHPFDLL). */
#define QUILLANE_HP_BLOCK_SIZE 7

/* The largest polynomial degree iRegrV1 accepts (degrees 0 .. QUILLANE_MAX_DEGREE). */
#define QUILLANE_MAX_DEGREE 8

#ifdef __cplusplus
extern "C" {
#endif

/*
 * prepareHPFDLL: fills a Hodrick-Prescott coefficient block for a cut-off period.
 *   coefficientBlock: seven doubles (56 bytes), written. Slots 0, 1, 2, 4, 5, 6 receive lambda,
 *   1 + lambda, -2 lambda, -4 lambda, 1 + 5 lambda and 1 + 6 lambda, where
 *   lambda = 1 / (16 sin^4(pi / period)), the weight at which a cycle of that period passes at
 *   half gain; slot 3 is reserved and keeps what the owner stored there. -p gives the block of
 *   p to the bit. Period 0 gives NaN; period 1 gives lambda near 2.8e62, so large that the trend
 *   of four or more values from it is NaN throughout. Allocates nothing.
 */
QUILLANE_API void QUILLANE_CALL prepareHPFDLL(int32_t period, double *coefficientBlock);

/*
 * HPFDLL: the Hodrick-Prescott trend of a series for a cut-off period: the solution x of
 * (I + lambda K'K) x = series, K the second-difference matrix and lambda as in prepareHPFDLL,
 * by a banded factorisation for four or more values and in closed form below:
 *   - two values (one, out of contract, alike) have no second difference: the trend is the
 *     series itself, a copy to the bit;
 *   - three values: with s = (y0 - 2 y1) + y2 and v = lambda (s / (1 + lambda 6)), lambda from
 *     slot 0 of the block, the trend is y0 - v, y1 + 2 v, y2 - v, each operation rounded on its
 *     own in this order. This is I + lambda K'K solved exactly (its middle diagonal 1 + 4 lambda),
 *     and a constant or a line (s = 0) comes back unchanged.
 *   Mended fault: earlier releases assembled two and three values with the overlapping edge rows
 *   of the banded system (1 + 5 lambda on the diagonal where K'K has less, and for two values no
 *   I + lambda K'K at all), so even a constant series did not come back: [100, 100] gave
 *   [0.19, 0.44] at lambda 1600. Four or more values keep their bits.
 *   series: valueCount elements, read. trend: valueCount elements, written; it may be series
 *   itself or overlap it in any way, since the whole series is read before the first write.
 *   valueCount >= 2. A NaN anywhere in the series, or period 0, makes every trend value NaN.
 *   Out of contract: valueCount 1 copies series[0] to trend[0] and touches nothing else;
 *   0 writes nothing; negative fails out of memory.
 *   Working storage: one block of seven doubles, then three arrays of valueCount doubles in one
 *   block, for every length.
 */
QUILLANE_API void QUILLANE_CALL HPFDLL(int32_t period, int32_t valueCount, const double *series,
                                       double *trend);

/*
 * HPFDLLnoLambda: the trend of the window series[firstIndex .. firstIndex + valueCount - 1],
 * computed with a block that prepareHPFDLL filled (or that the host filled by hand: its six
 * values are used as they stand). With a block from prepareHPFDLL(p) the result is, bit for bit,
 * that of HPFDLL(p, valueCount, series + firstIndex, trend).
 *   ignored: never read. coefficientBlock: seven doubles, read (slot 3 never); may be shared by
 *   any number of concurrent calls. trend: valueCount elements from index 0, written; trend[0]
 *   is the trend of series[firstIndex]. trend may be series, with any firstIndex.
 *   valueCount >= 2 (two and three values as for HPFDLL; a hand-filled block's three-value
 *   trend takes lambda from slot 0); firstIndex is applied unchecked, a negative one included.
 *   Out of contract: valueCount 1 copies the one value, 0 writes nothing; negative fails out of
 *   memory. Working storage: three arrays of valueCount doubles in one block.
 */
QUILLANE_API void QUILLANE_CALL HPFDLLnoLambda(int32_t ignored, int32_t valueCount,
                                               int32_t firstIndex,
                                               const double *coefficientBlock,
                                               const double *series, double *trend);

/*
 * calculateQuillaneDll: the series as its mean plus `harmonics` sinusoids, each found in turn
 * by the Quinn-Fernandes frequency iteration on what the model does not yet explain, then fitted
 * by least squares (a constant, a cosine and a sine at that frequency).
 *   series: valueCount elements, read. model: valueCount elements, written; a distinct array.
 *   tolerance: the iteration stops once a pass changes its coefficient by tolerance or less
 *   (2.0 or more, or NaN, runs no pass: frequency 0); at most 5001 passes per harmonic.
 *   harmonics <= 0 writes the mean everywhere. A failed fit (no dominant frequency, as for a
 *   constant series) makes every model value NaN.
 *   Cross-check of each harmonic's frequency (w = 1/N; e = series - model before the harmonic;
 *   ebar = w sum e, V = w sum e^2 - ebar ebar; Q, P = the fit's centred cosine and sine moments
 *   w sum c e - ebar cbar, w sum s e - ebar sbar; R = a Q + b P, 0 at omega 0): when at least one
 *   pass ran and omega is NaN or !(R >= 0.25 V), d[j] = e[j] - ebar (j < N) is zero-padded to
 *   K = the smallest power of two >= 2N and the periodogram peak taken: the bin k in 1 .. K/2
 *   with the largest 4 |sum_j d[j] exp(-2 pi i j k / K)|^2 (lowest k on an exact tie; never a
 *   bin of power 0 or NaN), formed by the library's radix-2 transform in plain double arithmetic
 *   with twiddles from a fixed half-angle recurrence (docs/reference.md gives the order), so the
 *   bin is the same on every platform. If k > 0 and (power w) w > 6 I, I = Q Q + P P (0 when
 *   omega is NaN), the iteration runs again from alpha = 2 cos(k (6.283185307179586 / K)) with
 *   at least one pass, and its harmonic replaces the first when omega was NaN or its R is
 *   larger. Long clean records and noisy ones whose iteration from omega 0 stops short thus get
 *   their dominant cycle; a harmonic that explains a quarter or more of V is never touched.
 *   valueCount >= 2 whenever harmonics >= 1. Out of contract: valueCount 1 with harmonics >= 1
 *   (one sample cannot carry a harmonic) writes NaN to model[0], whatever the tolerance, and
 *   touches nothing beyond element 0 of either array; valueCount 0 writes nothing; negative
 *   fails out of memory.
 *   Working storage: one array of K doubles (K as above) when harmonics >= 1 and
 *   valueCount >= 2, else of valueCount doubles; then four single doubles.
 */
QUILLANE_API void QUILLANE_CALL calculateQuillaneDll(int32_t valueCount, int32_t harmonics,
                                                     double tolerance, const double *series,
                                                     double *model);

/*
 * iRegrV1: the least-squares polynomial of `degree` over series[firstIndex .. firstIndex + span]
 * (span + 1 points), the raw index being the abscissa, written over fitted[firstIndex ..
 * firstIndex + span]; no other element is written. fitted may be series.
 *   0 <= degree <= QUILLANE_MAX_DEGREE (8), firstIndex >= 0, firstIndex + span inside both
 *   arrays. A singular system
 *   (for instance span = -1 with degree >= 1) writes nothing; span < 0 never writes anything.
 *   Conditioning degrades with the degree and with large indices: the power sums are of the raw
 *   index. Rejected, writing nothing: degree outside 0 to 8, negative firstIndex, and
 *   firstIndex + span beyond the largest 32-bit signed integer.
 *   Working storage: thirteen small blocks (ten rows of ten doubles, two arrays of ten, one of
 *   twenty), whatever the span.
 */
QUILLANE_API void QUILLANE_CALL iRegrV1(int32_t span, int32_t firstIndex, int32_t degree,
                                        const double *series, double *fitted);

/*
 * sigma3Bands: three band pairs at factor1, factor2 and factor3 times sigma around centre, where
 * sigma = sqrt(sum (series[i] - centre[i])^2 / (valueCount + 1)).
 *   series, centre: valueCount elements, read. For each pair whose factor is greater than 0:
 *   upperP[i] = centre[i] + factorP sigma, then lowerP[i] = centre[i] - factorP sigma, for
 *   i = 0 .. valueCount - 1 in ascending order, pairs 1, 2, 3 within each i. The arrays of a
 *   pair whose factor is not greater than 0 (NaN included) are never touched and may be NULL.
 *   An output may be series (sigma is taken from the series on entry) or centre (later writes of
 *   the same element see the value just written); of two outputs on one array the later write
 *   wins. valueCount <= 0 touches nothing. Allocates nothing.
 */
QUILLANE_API void QUILLANE_CALL sigma3Bands(int32_t valueCount, double factor1, double factor2,
                                            double factor3, const double *series,
                                            const double *centre, double *upper1, double *lower1,
                                            double *upper2, double *lower2, double *upper3,
                                            double *lower3);

/*
 * sigmaBands: the first two pairs of sigma3Bands, with the same contract: it writes exactly what
 * sigma3Bands writes with factor3 = 0.
 */
QUILLANE_API void QUILLANE_CALL sigmaBands(int32_t valueCount, double factor1, double factor2,
                                           const double *series, const double *centre,
                                           double *upper1, double *lower1, double *upper2,
                                           double *lower2);

#ifdef __cplusplus
}
#endif

#endif /* QUILLANE_H */
