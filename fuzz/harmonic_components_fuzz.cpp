// quillane_harmonic_components with any values, tolerance, harmonic count and pointer layout
// (arrays missing, model over the series): a refusal writes nothing; a success writes the model
// of calculateQuillaneDll to the bit and nothing outside model[0 .. n-1] and the records, and
// every record is well formed. Counts up to 48 and at most three harmonics keep a run fast.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const std::int32_t harmonics = input.integer(-2, 3);
  const std::int32_t n = input.integer(-1, 48);
  const double tolerance = input.real();
  const std::int32_t layout = input.integer(0, 4);  // 0 plain, 1-3 a NULL array, 4 overlap
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;

  GuardedArray series(2 * count + 1);
  fillFrom(series, input);
  GuardedArray model(count);
  fillFrom(model, input);
  const std::size_t recordCount = harmonics > 0 ? static_cast<std::size_t>(harmonics) : 0;
  std::vector<quillane_harmonic_component> records(recordCount + 1);
  std::memset(records.data(), 0x5A, records.size() * sizeof(quillane_harmonic_component));
  const std::vector<quillane_harmonic_component> recordsBefore = records;
  const auto seriesBefore = series.snapshot();
  const auto modelBefore = model.snapshot();

  const double* in = layout == 1 ? nullptr : series.data();
  double* out = layout == 2 ? nullptr : (layout == 4 ? series.data() + count / 2 : model.data());
  quillane_harmonic_component* table = layout == 3 ? nullptr : records.data();
  const int status = quillane_harmonic_components(n, harmonics, tolerance, in, out, table);

  const bool recordsKept =
      std::memcmp(records.data(), recordsBefore.data(),
                  records.size() * sizeof(quillane_harmonic_component)) == 0;
  if (status != QUILLANE_OK) {
    require(status == QUILLANE_ERROR_ARGUMENT, "refusal other than an argument error");
    require(series.unchanged(seriesBefore) && model.unchanged(modelBefore) && recordsKept,
            "a refused call wrote");
    return 0;
  }
  require(series.unchanged(seriesBefore), "the series changed");
  require(model.unchangedOutside(modelBefore, 0, count), "wrote outside model[0 .. n-1]");
  require(std::memcmp(&records[recordCount], &recordsBefore[recordCount],
                      sizeof(quillane_harmonic_component)) == 0,
          "wrote a record beyond the harmonics");
  for (std::size_t h = 0; h < recordCount; ++h) {
    const quillane_harmonic_component& r = records[h];
    require(r.reserved == 0 && (r.restarted == 0 || r.restarted == 1), "malformed record");
    require(r.passes >= 0 && r.passes <= 5001 && r.restartPasses >= 0 && r.restartPasses <= 5001,
            "pass count out of range");
    require(r.restarted == 0 || r.restartPasses >= 1, "restarted without a restart pass");
  }
  GuardedArray expected(count);
  calculateQuillaneDll(n, harmonics, tolerance, series.data(), expected.data());
  for (std::size_t i = 0; i < count; ++i) {
    require(bitsOf(expected[i]) == bitsOf(model[i]), "not the model of calculateQuillaneDll");
  }
  return 0;
}
