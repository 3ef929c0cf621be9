// quillane_harmonic_fit and quillane_harmonic_evaluate on caller arrays flush against
// inaccessible pages: the series (with gaps for the method over present values), the model,
// the mean, exactly `harmonics` records, and the evaluation's values.
#include <cmath>
#include <cstdint>
#include <limits>

#include "quillane_toolkit.h"
#include "guard_fixture.h"

namespace quillane::hardening {
namespace {

using GuardPageHarmonicFit = GuardPage;

// GuardedExtent is sized in doubles, so the record table has to be measured in doubles too.
constexpr std::size_t recordDoubles = sizeof(quillane_harmonic_component) / sizeof(double);

// The mean and records written by the fit become the input of the evaluation, so one pass checks
// the table both as an output and as an input of exactly `harmonics` records.
TEST_P(GuardPageHarmonicFit, FitAndEvaluationStayInTheirArrays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t n : guardedCounts()) {
    for (std::int32_t harmonics : {0, 1, 2}) {
      // One or more harmonics need at least two samples; with zero harmonics the shorter counts
      // still run.
      if (harmonics >= 1 && n < 2) continue;
      for (std::int32_t method : {QUILLANE_HARMONIC_ITERATION, QUILLANE_HARMONIC_ML,
                                  QUILLANE_HARMONIC_ML_PRESENT}) {
        const auto count = static_cast<std::size_t>(n);
        GuardedExtent series(count, side());
        for (std::size_t k = 0; k < count; ++k) {
          series.first()[k] = std::cos(0.7 * static_cast<double>(k)) + 0.01 * static_cast<double>(k % 5);
          // Gaps fall at k = 4, 13, 22 and so on, so a series of fewer than five values has none.
          // The other two methods get a complete series.
          if (method == QUILLANE_HARMONIC_ML_PRESENT && k % 9 == 4) series.first()[k] = nan;
        }
        GuardedExtent model(count, side());
        GuardedExtent mean(1, side());
        // With zero harmonics this extent is empty, so the fit has no room to write even one
        // record.
        GuardedExtent records(static_cast<std::size_t>(harmonics) * recordDoubles, side());
        auto* table = reinterpret_cast<quillane_harmonic_component*>(records.first());
        describeCall("quillane_harmonic_fit(%d, %d harmonics, method %d), guard %s", n, harmonics,
                     method, sideName(side()));
        const int status = quillane_harmonic_fit(n, harmonics, 1e-9, method, series.first(),
                                                 model.first(), mean.first(), table);
        // An argument error is accepted from the present-values method alone, whose gaps leave it
        // fewer values than n: for n = 5 it has four. The other methods must succeed.
        EXPECT_TRUE(status == QUILLANE_OK || (method == QUILLANE_HARMONIC_ML_PRESENT &&
                                              status == QUILLANE_ERROR_ARGUMENT));
        // After a refusal there is no fitted mean or table to evaluate.
        if (status != QUILLANE_OK) continue;
        GuardedExtent values(count, side());
        describeCall("quillane_harmonic_evaluate(%d harmonics, -3, %d), guard %s", harmonics, n,
                     sideName(side()));
        // The -3 does not shift the output: `values` holds n elements from index 0, so using -3 as
        // an offset into the array would write in front of it.
        EXPECT_EQ(quillane_harmonic_evaluate(*mean.first(), harmonics, table, -3, n,
                                             values.first()),
                  QUILLANE_OK);
      }
    }
  }
}

QUILLANE_GUARD_BOTH_SIDES(GuardPageHarmonicFit);

}  // namespace
}  // namespace quillane::hardening
