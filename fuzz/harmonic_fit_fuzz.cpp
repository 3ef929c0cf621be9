// quillane_harmonic_fit and quillane_harmonic_evaluate with any values (NaN and infinities
// included), method, tolerance, harmonic count and pointer layout: a refusal writes nothing; a
// success writes nothing outside the model, the mean and the records; the iteration method is
// calculateQuillaneDll's model to the bit; for every method the evaluation at 0 .. n-1 is the
// model's bits and a run of indices is the same as each index alone. Counts up to 40 and at
// most three harmonics keep a run fast.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"

// Decodes one fuzz input into a fit call, checks what that call left in memory, then feeds the
// mean and records it produced into the evaluator. The evaluator never sees the series, so
// matching the model's bits shows that the mean and records alone carry the whole fit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const std::int32_t method = input.integer(-1, 3);
  const std::int32_t harmonics = input.integer(-1, 3);
  const std::int32_t n = input.integer(-1, 40);
  const double tolerance = input.real();
  const std::int32_t layout = input.integer(0, 5);  // 0 plain, 1-4 a NULL output/input, 5 overlap
  // A count of -1 still reaches the call as n, while the arrays are sized from zero.
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;

  GuardedArray series(count + 1);
  fillFrom(series, input);
  GuardedArray model(count);
  fillFrom(model, input);
  // Both elements start at 1.25, which a double holds exactly, so plain equality detects a write.
  // The second element stands guard behind the single mean.
  double mean[2] = {1.25, 1.25};
  const std::size_t recordCount = harmonics > 0 ? static_cast<std::size_t>(harmonics) : 0;
  // One record more than the harmonics serves as a guard: with 3 harmonics, records[0] to
  // records[2] may change and records[3] must keep its 0x5A bytes. It also keeps the vector
  // non-empty when there are no harmonics.
  std::vector<quillane_harmonic_component> records(recordCount + 1);
  std::memset(records.data(), 0x5A, records.size() * sizeof(quillane_harmonic_component));
  const std::vector<quillane_harmonic_component> recordsBefore = records;
  const auto seriesBefore = series.snapshot();
  const auto modelBefore = model.snapshot();

  const double* in = layout == 1 ? nullptr : series.data();
  double* out = layout == 2 ? nullptr : (layout == 5 ? series.data() + count / 2 : model.data());
  double* meanOut = layout == 3 ? nullptr : mean;
  quillane_harmonic_component* table = layout == 4 ? nullptr : records.data();
  const int status =
      quillane_harmonic_fit(n, harmonics, tolerance, method, in, out, meanOut, table);

  // Only the refusal branch uses this, since a successful fit may fill the records.
  const bool recordsKept = std::memcmp(records.data(), recordsBefore.data(),
                                       records.size() * sizeof(quillane_harmonic_component)) == 0;
  if (status != QUILLANE_OK) {
    require(status == QUILLANE_ERROR_ARGUMENT, "refusal other than an argument error");
    require(series.unchanged(seriesBefore) && model.unchanged(modelBefore) && recordsKept &&
                mean[0] == 1.25 && mean[1] == 1.25,
            "a refused call wrote");
    return 0;
  }
  require(series.unchanged(seriesBefore), "the series changed");
  require(model.unchangedOutside(modelBefore, 0, count), "wrote outside model[0 .. n-1]");
  require(mean[1] == 1.25, "wrote beyond the mean");
  require(std::memcmp(&records[recordCount], &recordsBefore[recordCount],
                      sizeof(quillane_harmonic_component)) == 0,
          "wrote a record beyond the harmonics");
  for (std::size_t h = 0; h < recordCount; ++h) {
    const quillane_harmonic_component& r = records[h];
    require(r.reserved == 0 && (r.restarted == 0 || r.restarted == 1), "malformed record");
    require(r.passes >= 0 && r.passes <= 5001 && r.restartPasses >= 0 && r.restartPasses <= 5001,
            "pass count out of range");
  }
  if (method == QUILLANE_HARMONIC_ITERATION) {
    GuardedArray expected(count);
    calculateQuillaneDll(n, harmonics, tolerance, series.data(), expected.data());
    for (std::size_t i = 0; i < count; ++i) {
      // Comparing bits lets a NaN match an identical NaN, which == on doubles would reject, and
      // tells 0.0 from -0.0.
      require(bitsOf(expected[i]) == bitsOf(model[i]), "not the model of calculateQuillaneDll");
    }
  }
  // One sample with harmonics skips this comparison, while zero harmonics keeps it even for n of 0
  // or 1.
  if (n >= 2 || harmonics == 0) {
    GuardedArray inside(count);
    require(quillane_harmonic_evaluate(mean[0], harmonics, records.data(), 0, n,
                                       inside.data()) == QUILLANE_OK,
            "the evaluation refused a fitted model");
    for (std::size_t i = 0; i < count; ++i) {
      require(bitsOf(inside[i]) == bitsOf(model[i]), "the evaluation is not the model's bits");
    }
  }
  // The run may start well before or after the fitted samples: -1000 covers indices -1000 to -993,
  // and 1000 covers 1000 to 1007.
  const std::int64_t first = static_cast<std::int64_t>(input.integer(-1000, 1000));
  GuardedArray run(8);
  // A negative harmonic count is passed as 0, so that this call must succeed after every accepted
  // fit.
  require(quillane_harmonic_evaluate(mean[0], harmonics > 0 ? harmonics : 0, records.data(),
                                     first, 8, run.data()) == QUILLANE_OK,
          "the evaluation refused a run of indices");
  // With first at -3, i = 5 evaluates index 2 alone and compares it with run[5]. A value that
  // depended on where its run began, through state carried from index to index, would fail here.
  for (std::int64_t i = 0; i < 8; ++i) {
    double one = 0.0;
    quillane_harmonic_evaluate(mean[0], harmonics > 0 ? harmonics : 0, records.data(), first + i,
                               1, &one);
    require(bitsOf(one) == bitsOf(run[static_cast<std::size_t>(i)]),
            "a run is not each index alone");
  }
  return 0;
}
