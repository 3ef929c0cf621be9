// sigmaBands with any values and factors, outputs aliasing the inputs and each other: the
// checks of checkBandCall, and the bits sigma3Bands writes with factor3 = 0 and no third pair.
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "support/band_calls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const BandCall<2> call = decodeBandCall<2>(input);
  const std::vector<GuardedArray> initial = makeBandPool(call, input);

  const auto twoPairs = [](const BandCall<2>& c, const double* series, const double* centre,
                           double* const* out) {
    sigmaBands(c.n, c.factors[0], c.factors[1], series, centre, out[0], out[1], out[2], out[3]);
  };
  const std::vector<GuardedArray> result = checkBandCall(twoPairs, call, initial);

  std::vector<GuardedArray> threePairs = initial;
  runBandCall(
      [](const BandCall<2>& c, const double* series, const double* centre, double* const* out) {
        sigma3Bands(c.n, c.factors[0], c.factors[1], 0.0, series, centre, out[0], out[1], out[2],
                    out[3], nullptr, nullptr);
      },
      call, threePairs);
  for (std::size_t a = 0; a < result.size(); ++a) {
    require(threePairs[a].sameValues(result[a]),
            "sigmaBands differs from sigma3Bands with factor3 = 0");
  }
  return 0;
}
