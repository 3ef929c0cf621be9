// The hosts' shared missing-value rules: which cell texts spell a NaN, where a series' span
// lies, when lambda 0 cannot bridge, and the trend with values left out, which is the
// weighted trend of the span alone and missing outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "contract/missing_values.h"
#include "quillane.h"
#include "quillane_toolkit.h"

namespace quillane::contract {
namespace {

// Checks the missing-value rules from text to trend. Rows are described by short patterns that
// flags turns into one byte per row; the span found from those bytes feeds the refusal rules, and
// the same bytes go to omittedTrend. Its results are compared bit for bit with direct library
// calls on the span alone, so both routes must do identical arithmetic.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(SpellsNaN, EveryFormANumberParserReadsAsNaN) {
  // Accepted are any letter case, one sign, surrounding blanks and a closed pair of brackets
  // holding nothing or letters, digits and underscores.
  for (const char* text : {"nan", "NaN", "NAN", "Nan", "nAn", "-nan", "+NaN", " nan ", "\tNAN",
                           "nan()", "nan(1)", "NaN(0x7ff)", "-nan(ind)", "nan(snan_1)"}) {
    EXPECT_TRUE(spellsNaN(text)) << text;
  }
  // Near misses: a bracket left open or followed by more text, a sign inside the brackets, a
  // doubled sign, or a blank within the word.
  for (const char* text : {"", "na", "NA", "null", "nann", "nan(", "nan)", "nan(1", "nan(1)x",
                           "nan(-1)", "--nan", "inf", "1nan", "n an", "nan (1)"}) {
    EXPECT_FALSE(spellsNaN(text)) << text;
  }
}

TEST(DefaultMarkers, ListedOnceForBothForms) {
  EXPECT_EQ(defaultMissingMarkerList(), "NA,NaN,nan,null");
  EXPECT_EQ(defaultMissingMarkers().size(), 4u);
}

std::vector<unsigned char> flags(const std::string& pattern) {  // '.' present, 'x' missing
  std::vector<unsigned char> missing;
  for (char c : pattern) missing.push_back(c == 'x' ? 1 : 0);
  return missing;
}

TEST(PresentSpan, FirstLastCountAndInteriorGap) {
  struct Case {
    const char* pattern;
    std::size_t first, last, present;
    bool interiorGap;
  };
  // In ".x." rows 0 and 2 are present and row 1 lies between them, hence a gap; in "xx..x" values
  // are missing only at the ends, so there is none.
  for (const Case& c : {Case{"....", 0, 3, 4, false}, Case{"xx..x", 2, 3, 2, false},
                        Case{".x.", 0, 2, 2, true}, Case{"x.xx.x", 1, 4, 2, true},
                        Case{"xxx", 0, 0, 0, false}, Case{"x.x", 1, 1, 1, false}}) {
    const std::vector<unsigned char> missing = flags(c.pattern);
    const PresentSpan span = presentSpanOf(missing.data(), missing.size());
    EXPECT_EQ(span.present, c.present) << c.pattern;
    EXPECT_EQ(span.interiorGap, c.interiorGap) << c.pattern;
    // With nothing present, first and last have no meaning and are not checked.
    if (c.present > 0) {
      EXPECT_EQ(span.first, c.first) << c.pattern;
      EXPECT_EQ(span.last, c.last) << c.pattern;
    }
  }
}

TEST(RefusalOfOmission, TooFewPresentAndLambdaZeroInsideTheSpan) {
  const auto refusal = [](double lambda, const char* pattern) {
    const std::vector<unsigned char> missing = flags(pattern);
    return refusalOfOmission(lambda, presentSpanOf(missing.data(), missing.size()));
  };
  EXPECT_EQ(refusal(1600, "x.x"), OmissionRefusal::tooFewPresent);
  // Too few present values takes precedence, even though lambda is 0 as well.
  EXPECT_EQ(refusal(0, "xxx"), OmissionRefusal::tooFewPresent);
  EXPECT_EQ(refusal(0, "..x.."), OmissionRefusal::cannotBridge);
  // Negative zero compares equal to zero and must be refused like it.
  EXPECT_EQ(refusal(-0.0, ".x."), OmissionRefusal::cannotBridge);
  EXPECT_FALSE(refusal(0, "x...x"));  // outside the span: nothing to bridge
  EXPECT_FALSE(refusal(1600, "x.x.x"));
}

TEST(FirstGapInsideAWindow, OnlyWhereTwoPresentValuesFitInOneWindow) {
  struct Case {
    const char* pattern;
    std::size_t window;
    long expected;  // -1: none
  };
  // The answer is the row of the first gap. In "..x.." the neighbours of row 2 are rows 1 and 3,
  // which need a window of 3, so 2 finds none; ".xx." needs 4, from row 0 to row 3. Missing rows
  // at the ends never count.
  for (const Case& c : {Case{"..x..", 3, 2}, Case{"..x..", 2, -1}, Case{".xx.", 3, -1},
                        Case{".xx.", 4, 1}, Case{"x..x", 5, -1}, Case{"...", 3, -1},
                        Case{"x.x.x.", 3, 2}}) {
    const std::vector<unsigned char> missing = flags(c.pattern);
    const auto gap = firstGapInsideAWindow(missing.data(), missing.size(), c.window);
    EXPECT_EQ(gap ? static_cast<long>(*gap) : -1L, c.expected) << c.pattern << " " << c.window;
  }
}

std::vector<double> blockOf(double lambda) {
  std::vector<double> block(QUILLANE_HP_BLOCK_SIZE);
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
  // used in a function that returns one.
  EXPECT_EQ(quillane_hp_block_from_lambda(lambda, block.data()), QUILLANE_OK);
  return block;
}

// Comparing bytes leaves no room for rounding and tells 0.0 from -0.0, which == would not.
void expectSameBits(double actual, double expected, std::size_t i) {
  EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0)
      << "value " << i << ": " << actual << " != " << expected;
}

TEST(OmittedTrend, TheSpansWeightedTrendAndMissingOutside) {
  const std::vector<double> series{nan, nan, 3.0, 5.0, 4.0, nan, 6.0, 8.0, 7.0, nan};
  const std::vector<unsigned char> missing = flags("xx...x...x");
  const std::vector<double> block = blockOf(6.25);
  // The weighted trend of rows 2 .. 8 alone, as the toolkit gives it.
  std::vector<double> weights{1, 1, 1, 0, 1, 1, 1}, stretch(7), span(series.begin() + 2, series.begin() + 9);
  // Row 5 of the series is index 5 - 2 = 3 of the span, the place whose weight is 0; this replaces
  // the NaN copied there.
  span[3] = 0.0;  // never read
  ASSERT_EQ(quillane_hp_trend_weighted(block.data(), 7, span.data(), weights.data(), stretch.data()),
            QUILLANE_OK);
  // Filled with 99 so that a row outside the span left unwritten fails the NaN check below.
  std::vector<double> trend(series.size(), 99.0);
  ASSERT_EQ(omittedTrend(block.data(), 10, series.data(), missing.data(), false, trend.data()),
            QUILLANE_OK);
  for (std::size_t i = 0; i < trend.size(); ++i) {
    if (i < 2 || i > 8) {
      EXPECT_TRUE(std::isnan(trend[i])) << i;
    } else {
      expectSameBits(trend[i], stretch[i - 2], i);
    }
  }
  // One-sided: each prefix's last value, missing where the value itself is.
  std::vector<double> oneSided(series.size());
  ASSERT_EQ(omittedTrend(block.data(), 10, series.data(), missing.data(), true, oneSided.data()),
            QUILLANE_OK);
  for (std::size_t i : {0u, 1u, 5u, 9u}) EXPECT_TRUE(std::isnan(oneSided[i])) << i;
  // The prefix ending at row 8, the last present one, covers the whole span, so both trends must
  // agree there.
  expectSameBits(oneSided[8], trend[8], 8);
}

TEST(OmittedTrend, WithoutGapsInsideTheSpanThePlainTrendOfTheSpan) {
  const std::vector<double> series{nan, 1.0, 2.0, 4.0, 3.0, 5.0, nan};
  const std::vector<unsigned char> missing = flags("x.....x");
  // Lambda 0 is allowed here because the missing rows lie only at the ends and nothing needs
  // bridging.
  for (double lambda : {0.0, 1.0, 1600.0}) {
    const std::vector<double> block = blockOf(lambda);
    std::vector<double> plain(5), trend(7);
    HPFDLLnoLambda(0, 5, 1, block.data(), series.data(), plain.data());
    ASSERT_EQ(omittedTrend(block.data(), 7, series.data(), missing.data(), false, trend.data()),
              QUILLANE_OK);
    // The plain trend starts at index 0 with the span's first value, so row i is compared with i -
    // 1.
    for (std::size_t i = 1; i <= 5; ++i) expectSameBits(trend[i], plain[i - 1], i);
  }
}

TEST(OmittedTrend, RefusalsWriteNothing) {
  std::vector<double> trend(5, 42.0);
  const std::vector<double> series{1.0, 2.0, nan, 4.0, 5.0};
  const std::vector<unsigned char> gap = flags("..x..");
  // Lambda 0 with a gap between present values gives the argument error; the single present value
  // further down gives the too-few-weights error.
  EXPECT_EQ(omittedTrend(blockOf(0.0).data(), 5, series.data(), gap.data(), false, trend.data()),
            QUILLANE_ERROR_ARGUMENT);
  const std::vector<unsigned char> one = flags("xx.xx");
  EXPECT_EQ(omittedTrend(blockOf(1.0).data(), 5, series.data(), one.data(), true, trend.data()),
            QUILLANE_ERROR_TOO_FEW_WEIGHTS);
  // Both refused calls were handed this buffer, so one check of the 42s covers the two-sided and
  // the one-sided form.
  for (double value : trend) EXPECT_EQ(value, 42.0);
}

TEST(StatusMessage, TheToolkitsSentenceAndTheStatus) {
  // The expected text also fixes the numeric value of this status at 1.
  EXPECT_EQ(statusMessage(QUILLANE_ERROR_ARGUMENT),
            std::string("the library refused the call: ") +
                quillane_status_text(QUILLANE_ERROR_ARGUMENT) + " (status 1)");
}

}  // namespace
}  // namespace quillane::contract
