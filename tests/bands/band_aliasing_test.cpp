// Aliasing of the band routines' arrays. Every read for sigma precedes the first write, so an
// output may be the series; afterwards centre[i] is read afresh for each write, in the order
// upper1, lower1, upper2, lower2, upper3, lower3 within each element, so an output that is the
// centre feeds the writes after it, and of two outputs on one array the later write wins.
#include <gtest/gtest.h>

#include <cstdint>

#include "bands/band_calls.h"

namespace quillane::testing {
namespace {

using vectors::BandsCase;

// The enabled output slots of a case, in write order.
std::vector<int> enabledSlots(const BandsCase& c) {
  std::vector<int> slots;
  for (int slot = 0; slot < 2 * c.pairs; ++slot) {
    if (c.enabled[slot / 2]) slots.push_back(slot);
  }
  return slots;
}

GuardedArray copyOf(const double* values, std::int32_t n) {
  GuardedArray array(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) array[static_cast<std::size_t>(i)] = values[i];
  return array;
}

class BandAliasing : public ::testing::TestWithParam<BandsCase> {};

// Each enabled output in turn given the series array: sigma still comes from the series on
// entry, so every band, the one that overwrote the series included, has its worked value.
TEST_P(BandAliasing, OutputIsSeries) {
  const BandsCase& c = GetParam();
  const auto n = static_cast<std::size_t>(c.valueCount);
  for (int aliased : enabledSlots(c)) {
    SCOPED_TRACE(::testing::Message() << "output " << aliased << " is the series");
    GuardedArray series = copyOf(c.series, c.valueCount);
    BandOutputs outputs(n);
    BandOutputPointers out = outputs.pointers();
    out[aliased] = series.data();
    callBands(c.pairs, c.valueCount, c.factors, series.data(), c.centre, out);
    for (int slot : enabledSlots(c)) {
      for (std::size_t i = 0; i < n; ++i) {
        EXPECT_SAME_BITS(out[slot][i], expectedBand(c, slot, static_cast<int>(i)))
            << "output " << slot << ", element " << i;
      }
    }
    EXPECT_TRUE(series.guardsIntact());
  }
}

// Two enabled outputs on one array: it holds the later of the two in write order (lower over
// upper of one pair, a later pair over an earlier one); every other output is as usual.
TEST_P(BandAliasing, LaterWriteWinsOnSharedArray) {
  const BandsCase& c = GetParam();
  const auto n = static_cast<std::size_t>(c.valueCount);
  const std::vector<int> slots = enabledSlots(c);
  for (std::size_t a = 0; a < slots.size(); ++a) {
    for (std::size_t b = a + 1; b < slots.size(); ++b) {
      SCOPED_TRACE(::testing::Message() << "outputs " << slots[a] << " and " << slots[b]);
      BandOutputs outputs(n);
      BandOutputPointers out = outputs.pointers();
      out[slots[a]] = out[slots[b]];
      callBands(c.pairs, c.valueCount, c.factors, c.series, c.centre, out);
      for (int slot : slots) {
        const int winner = slot == slots[a] ? slots[b] : slot;
        for (std::size_t i = 0; i < n; ++i) {
          EXPECT_SAME_BITS(out[slot][i], expectedBand(c, winner, static_cast<int>(i)))
              << "output " << slot << ", element " << i;
        }
      }
    }
  }
}

// Each enabled output in turn given the centre array. Element by element the writes up to and
// including that output see the centre as it was; every later write sees the value just
// written there: with upper1 the centre, lower1[i] = (centre[i] + w1) - w1, and so on. Sigma
// comes from the centre on entry. The offsets w_p = factor_p sigma are formed here from the
// case's exact sigma.
TEST_P(BandAliasing, OutputIsCentre) {
  const BandsCase& c = GetParam();
  const auto n = static_cast<std::size_t>(c.valueCount);
  const std::vector<int> slots = enabledSlots(c);
  for (int aliased : slots) {
    SCOPED_TRACE(::testing::Message() << "output " << aliased << " is the centre");
    GuardedArray centre = copyOf(c.centre, c.valueCount);
    BandOutputs outputs(n);
    BandOutputPointers out = outputs.pointers();
    out[aliased] = centre.data();
    callBands(c.pairs, c.valueCount, c.factors, c.series, centre.data(), out);
    for (std::size_t i = 0; i < n; ++i) {
      double seen = c.centre[i];
      for (int slot : slots) {
        const double offset = c.factors[slot / 2] * c.sigma;
        const double expected = slot % 2 == 0 ? seen + offset : seen - offset;
        if (slot == aliased) {
          EXPECT_SAME_BITS(centre[i], expected) << "element " << i;
          seen = expected;
        } else {
          EXPECT_SAME_BITS(out[slot][i], expected) << "output " << slot << ", element " << i;
        }
      }
    }
    EXPECT_TRUE(centre.guardsIntact());
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, BandAliasing, ::testing::ValuesIn(vectors::bandsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rounding makes the centre aliasing visible: with upper1 the centre of the five-value case,
// (centre + w1) - w1 differs from centre - w1 at every element, so the test above would catch
// a routine that read the centre once per element.
TEST(BandAliasingWitness, CentreAliasChangesLaterBands) {
  const BandsCase& c = bandsCase("TwoPairsFiveValues");
  GuardedArray centre = copyOf(c.centre, c.valueCount);
  BandOutputs outputs(static_cast<std::size_t>(c.valueCount));
  BandOutputPointers out = outputs.pointers();
  out[0] = centre.data();
  callBands(2, c.valueCount, c.factors, c.series, centre.data(), out);
  for (std::int32_t i = 0; i < c.valueCount; ++i) {
    EXPECT_NE(bitsOf(out[1][i]), bitsOf(c.lower[0][i])) << i;
  }
}

}  // namespace
}  // namespace quillane::testing
