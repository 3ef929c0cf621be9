// quillane_regression_channel with any counts, window, degree, pair count and factors, and any
// values: when refused, nothing is written; when done, every window's values are those of the
// same call on that window alone (a window is its own, nothing carries over), the values before
// the first full window are NaN, sigma is never negative where it is a number, nothing outside
// the outputs' extents or in a disabled pair's block is written, the input is unchanged, and a
// channel stream fed the same values gives the same bits at every step.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillane_toolkit.h"
#include "support/fuzz_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const std::int32_t n = input.integer(-1, 60);
  const std::int32_t seriesCount = input.integer(-1, 2);
  const std::int32_t window = input.integer(-1, 62);
  const std::int32_t degree = input.integer(-1, 9);
  const std::int32_t pairs = input.integer(-1, 4);
  double factors[4];
  for (double& f : factors) f = (input.byte() & 3) == 0 ? input.real() : input.integer(0, 6) * 0.5;
  const bool small = (input.byte() & 1) != 0;  // ordinary values, so that some windows are finite
  const std::size_t total =
      n > 0 && seriesCount > 0 ? static_cast<std::size_t>(n) * static_cast<std::size_t>(seriesCount) : 0;
  GuardedArray series(total);
  for (std::size_t i = 0; i < total; ++i) {
    series[i] = small ? input.integer(-1000, 1000) * 0.125 : input.real();
  }
  const auto seriesBefore = series.snapshot();
  const std::size_t blocks = pairs > 0 ? static_cast<std::size_t>(pairs) : 0;
  GuardedArray line(total), slope(total), sigma(total), upper(blocks * total),
      lower(blocks * total);
  const auto lineBefore = line.snapshot();
  const auto upperBefore = upper.snapshot();
  const int status = quillane_regression_channel(n, seriesCount, window, degree, pairs, factors,
                                                 series.data(), line.data(), slope.data(),
                                                 sigma.data(), upper.data(), lower.data());
  const bool fits = degree >= 0 && degree <= 8 && window >= degree + 1 && window <= n &&
                    seriesCount >= 0 && pairs >= 0 && pairs <= 3;
  require(status == (fits ? QUILLANE_OK : QUILLANE_ERROR_ARGUMENT), "wrong status");
  require(series.unchanged(seriesBefore), "the series changed");
  if (!fits) {
    require(line.unchanged(lineBefore) && upper.unchanged(upperBefore), "a refusal wrote");
    return 0;
  }
  require(upper.unchangedOutside(upperBefore, 0, blocks * total), "a band outside its extent");
  GuardedArray alone(static_cast<std::size_t>(window)), aloneSlope(alone.size()),
      aloneSigma(alone.size()), aloneUpper(alone.size() * blocks), aloneLower(aloneUpper.size());
  for (std::int32_t k = 0; k < seriesCount; ++k) {
    const std::size_t base = static_cast<std::size_t>(k) * static_cast<std::size_t>(n);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::size_t at = base + static_cast<std::size_t>(i);
      if (i < window - 1) {
        require(std::isnan(line[at]) && std::isnan(slope[at]) && std::isnan(sigma[at]),
                "a value before the first window");
        continue;
      }
      require(!(sigma[at] < 0.0), "a negative sigma");
      require(quillane_regression_channel(window, 1, window, degree, pairs, factors,
                                          series.data() + at - (window - 1), alone.data(),
                                          aloneSlope.data(), aloneSigma.data(), aloneUpper.data(),
                                          aloneLower.data()) == QUILLANE_OK,
              "a window alone refused");
      const std::size_t last = static_cast<std::size_t>(window - 1);
      require(sameValue(line[at], alone[last]) && sameValue(slope[at], aloneSlope[last]) &&
                  sameValue(sigma[at], aloneSigma[last]),
              "a window's channel depends on more than the window");
      for (std::int32_t p = 0; p < pairs; ++p) {
        const std::size_t slot = static_cast<std::size_t>(p) * total + at;
        if (factors[p] > 0.0) {
          require(sameValue(upper[slot], aloneUpper[static_cast<std::size_t>(p) * alone.size() + last]),
                  "a band depends on more than the window");
        } else {
          require(quillane::testing::bitsOf(upper[slot]) == GuardedArray::sentinelBits,
                  "a disabled pair was written");
        }
      }
    }
  }
  if (seriesCount == 0) return 0;
  quillane_stream_config config{QUILLANE_STREAM_CHANNEL, window, degree, pairs,
                            {factors[0], factors[1], factors[2]}, nullptr};
  std::size_t bytes = 0;
  require(quillane_stream_size(&config, &bytes) == QUILLANE_OK, "the stream refused its config");
  std::vector<double> state(bytes / sizeof(double) + 1);
  require(quillane_stream_init(&config, state.data(), bytes) == QUILLANE_OK, "no stream");
  for (std::int32_t i = 0; i < n; ++i) {
    quillane_stream_point point;
    require(quillane_stream_push(state.data(), 1, series.data() + i, nullptr, &point) ==
                QUILLANE_OK,
            "a push was refused");
    const std::size_t at = static_cast<std::size_t>(i);
    require(sameValue(point.line, line[at]) && sameValue(point.slope, slope[at]) &&
                (i < window - 1 || sameValue(point.sigma, sigma[at])),
            "the stream differs from the batch");
  }
  return 0;
}
