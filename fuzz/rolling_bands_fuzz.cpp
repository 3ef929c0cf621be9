// quillane_bands_rolling with any counts, window, pair count and factors (NaN, infinities and
// subnormals among them and the values), about a centre or the window mean: when refused,
// nothing is written; when done, every value is its window's own (the definition evaluated on
// the window alone, any NaN matching any NaN), nothing outside the outputs' extents or in a
// disabled pair's block is written, the inputs are unchanged, and a bands stream fed the same
// values gives the same bits at every step.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "quillane_toolkit.h"
#include "support/fuzz_array.h"

namespace {

using namespace quillane::fuzz;

// The window of w values ending at i, by the definition.
void definition(const double* x, const double* c, std::int32_t i, std::int32_t w, double& line,
                double& sigma) {
  // A window of 3 ending at i = 5 starts at 3 and covers 3, 4 and 5. The caller passes only i >= w
  // - 1, which keeps start from going negative.
  const std::int32_t start = i - w + 1;
  double squares = 0.0;
  if (c != nullptr) {
    for (std::int32_t j = start; j <= i; ++j) {
      // Each deviation is taken from the centre at its own index j, while the line is the centre
      // at the window's end.
      const double d = x[j] - c[j];
      squares = squares + d * d;
    }
    line = c[i];
  } else {
    double sum = 0.0;
    // Summing offsets from the first value gives the mean: for 10, 11, 15 the offsets 0, 1, 5 sum
    // to 6, shift is 2 and line is 12. The deviations -2, -1, 3 then give squares = 14. The caller
    // compares without a tolerance, so an algebraically equal rewrite may round differently and
    // fail.
    for (std::int32_t j = start; j <= i; ++j) sum = sum + (x[j] - x[start]);
    const double shift = sum / static_cast<double>(w);
    line = x[start] + shift;
    for (std::int32_t j = start; j <= i; ++j) {
      const double d = (x[j] - x[start]) - shift;
      squares = squares + d * d;
    }
  }
  // The divisor is w + 1, so squares = 14 with w = 3 gives sqrt(14 / 4), and a window of 1 about
  // its own finite value gives 0 rather than 0 / 0.
  sigma = std::sqrt(squares / (static_cast<double>(w) + 1.0));
}

}  // namespace

// Decodes the arguments, checks the batch call against definition, then feeds the first series to
// a stream and compares it with the batch. The order of the reads decides what a stored input
// means, so moving one changes the case it replays.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::int32_t n = input.integer(-1, 70);
  const std::int32_t seriesCount = input.integer(-1, 3);
  const std::int32_t window = input.integer(-1, 72);
  const std::int32_t pairs = input.integer(-1, 4);
  const bool withCentre = (input.byte() & 1) != 0;
  // Four slots, since pairs can decode to 4, a count the call must refuse. All four are filled
  // whatever pairs is.
  double factors[4];
  // A quarter of the selector bytes give any double; the rest give half steps from 0 to 3, so zero
  // and ordinary factors both turn up often.
  for (double& f : factors) f = (input.byte() & 3) == 0 ? input.real() : input.integer(0, 6) * 0.5;
  const std::size_t total =
      n > 0 && seriesCount > 0 ? static_cast<std::size_t>(n) * static_cast<std::size_t>(seriesCount) : 0;
  GuardedArray series(total), centre(total);
  fillFrom(series, input);
  fillFrom(centre, input);
  const auto seriesBefore = series.snapshot();
  const auto centreBefore = centre.snapshot();
  const std::size_t blocks = pairs > 0 ? static_cast<std::size_t>(pairs) : 0;
  // Pair p, series k, index i lives at p * total + k * n + i. With n = 10 and two series, p = 1, k
  // = 1, i = 3 is slot 20 + 10 + 3 = 33.
  GuardedArray line(total), sigma(total), upper(blocks * total), lower(blocks * total);
  const auto upperBefore = upper.snapshot();
  const auto lowerBefore = lower.snapshot();
  const double* c = withCentre ? centre.data() : nullptr;
  const int status = quillane_bands_rolling(n, seriesCount, window, pairs, factors, series.data(),
                                            c, line.data(), sigma.data(), upper.data(),
                                            lower.data());
  // Zero series or zero pairs are accepted, but n = 0 is not, since no window >= 1 fits in it.
  const bool fits = window >= 1 && window <= n && seriesCount >= 0 && pairs >= 0 && pairs <= 3;
  require(status == (fits ? QUILLANE_OK : QUILLANE_ERROR_ARGUMENT), "wrong status");
  require(series.unchanged(seriesBefore) && centre.unchanged(centreBefore), "an input changed");
  if (!fits) {
    require(upper.unchanged(upperBefore) && lower.unchanged(lowerBefore), "a refusal wrote");
    return 0;
  }
  require(upper.unchangedOutside(upperBefore, 0, blocks * total) &&
              lower.unchangedOutside(lowerBefore, 0, blocks * total),
          "a band written outside its extent");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t k = 0; k < seriesCount; ++k) {
    const std::size_t base = static_cast<std::size_t>(k) * static_cast<std::size_t>(n);
    const double* x = series.data() + base;
    const double* cc = c != nullptr ? c + base : nullptr;
    for (std::int32_t i = 0; i < n; ++i) {
      // Before the first whole window the line is the centre's own value, or NaN without a centre,
      // and sigma is NaN, which makes the enabled bands NaN too.
      double wantLine = cc != nullptr ? cc[i] : nan, wantSigma = nan;
      if (i >= window - 1) definition(x, cc, i, window, wantLine, wantSigma);
      const std::size_t at = base + static_cast<std::size_t>(i);
      require(sameValue(line[at], wantLine) && sameValue(sigma[at], wantSigma),
              "a window's line or sigma is not its own");
      for (std::int32_t p = 0; p < pairs; ++p) {
        const std::size_t slot = static_cast<std::size_t>(p) * total + at;
        // Written as a negated comparison so that a NaN factor counts as disabled, like zero and
        // negative ones. Sentinel bits still in the slot show that it was left alone.
        if (!(factors[p] > 0.0)) {
          require(quillane::testing::bitsOf(upper[slot]) == GuardedArray::sentinelBits &&
                      quillane::testing::bitsOf(lower[slot]) == GuardedArray::sentinelBits,
                  "a disabled pair was written");
          continue;
        }
        require(sameValue(upper[slot], wantLine + factors[p] * wantSigma) &&
                    sameValue(lower[slot], wantLine - factors[p] * wantSigma),
                "a band is not line +- factor sigma");
      }
    }
  }
  // The stream of the first series.
  if (seriesCount == 0 || pairs > 3) return 0;
  quillane_stream_config config{withCentre ? QUILLANE_STREAM_BANDS : QUILLANE_STREAM_MEAN_BANDS,
                            window, 0, pairs, {factors[0], factors[1], factors[2]}, nullptr};
  std::size_t bytes = 0;
  require(quillane_stream_size(&config, &bytes) == QUILLANE_OK, "the stream refused its config");
  // The division rounds down, so the extra element covers a remainder: 20 bytes need 3 doubles.
  // Using doubles also aligns the state for them.
  std::vector<double> state(bytes / sizeof(double) + 1);
  require(quillane_stream_init(&config, state.data(), bytes) == QUILLANE_OK, "no stream");
  for (std::int32_t i = 0; i < n; ++i) {
    quillane_stream_point point;
    // Values go in one at a time in index order, because the state carries the window from push to
    // push.
    require(quillane_stream_push(state.data(), 1, series.data() + i,
                                 withCentre ? c + i : nullptr, &point) == QUILLANE_OK,
            "a push was refused");
    const std::size_t at = static_cast<std::size_t>(i);
    require(sameValue(point.line, line[at]) && sameValue(point.sigma, sigma[at]),
            "the stream differs from the batch");
    for (std::int32_t p = 0; p < pairs; ++p) {
      // Disabled pairs are skipped because the batch left sentinels there. For the first series
      // the slot reduces to p * total + i.
      if (factors[p] > 0.0) {
        require(sameValue(point.upper[p], upper[static_cast<std::size_t>(p) * total + at]),
                "the stream's band differs from the batch");
      }
    }
  }
  return 0;
}
