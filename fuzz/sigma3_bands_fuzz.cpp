// sigma3Bands with any values and factors, outputs aliasing the inputs and each other: the
// checks of checkBandCall, and, when the third pair is disabled, the bits of sigmaBands.
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "support/band_calls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const BandCall<3> call = decodeBandCall<3>(input);
  const std::vector<GuardedArray> initial = makeBandPool(call, input);

  const auto threePairs = [](const BandCall<3>& c, const double* series, const double* centre,
                             double* const* out) {
    sigma3Bands(c.n, c.factors[0], c.factors[1], c.factors[2], series, centre, out[0], out[1],
                out[2], out[3], out[4], out[5]);
  };
  const std::vector<GuardedArray> result = checkBandCall(threePairs, call, initial);

  if (!(call.factors[2] > 0.0)) {
    std::vector<GuardedArray> twoPairs = initial;
    runBandCall(
        [](const BandCall<3>& c, const double* series, const double* centre, double* const* out) {
          sigmaBands(c.n, c.factors[0], c.factors[1], series, centre, out[0], out[1], out[2],
                     out[3]);
        },
        call, twoPairs);
    for (std::size_t a = 0; a < result.size(); ++a) {
      require(twoPairs[a].sameValues(result[a]),
              "sigma3Bands with the third pair disabled differs from sigmaBands");
    }
  }
  return 0;
}
