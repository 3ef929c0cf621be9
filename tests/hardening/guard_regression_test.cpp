// The polynomial regression on caller arrays flush against inaccessible pages.
#include <climits>
#include <cstdint>

#include "quillane.h"
#include "guard_fixture.h"

namespace quillane::hardening {
namespace {

using GuardPageRegression = GuardPage;

void fitSegment(std::int32_t span, std::int32_t firstIndex, std::int32_t degree, GuardSide side) {
  // The segment firstIndex .. firstIndex + span is the whole extent of both arrays.
  const std::size_t points = span < 0 ? 0 : static_cast<std::size_t>(span) + 1;
  GuardedExtent series(points, side, firstIndex);
  GuardedExtent fitted(points, side, firstIndex);
  describeCall("iRegrV1(span %d, firstIndex %d, degree %d), guard %s", span, firstIndex, degree,
               sideName(side));
  iRegrV1(span, firstIndex, degree, series.asArrayFrom(), fitted.asArrayFrom());
  describeCall("iRegrV1(span %d, firstIndex %d, degree %d) in place, guard %s", span, firstIndex,
               degree, sideName(side));
  iRegrV1(span, firstIndex, degree, series.asArrayFrom(), series.asArrayFrom());
}

// Every segment length (span -1 is the empty segment), at the start of the arrays and further
// in, and every degree the storage holds.
TEST_P(GuardPageRegression, SegmentsStayInTheirExtent) {
  for (std::int32_t points : guardedCounts()) {
    for (std::int32_t firstIndex : {0, 1, 5, 100}) {
      for (std::int32_t degree = 0; degree <= 8; ++degree) {
        fitSegment(points - 1, firstIndex, degree, side());
      }
    }
  }
}

// The last index the 32-bit range allows, and empty segments (span < 0) anywhere.
TEST_P(GuardPageRegression, EdgeSegmentsStayInTheirExtent) {
  for (std::int32_t degree : {0, 1, 2, 8}) {
    fitSegment(0, INT_MAX, degree, side());
    fitSegment(3, INT_MAX - 3, degree, side());
    for (std::int32_t span : {-2, -100, INT_MIN}) {
      fitSegment(span, 0, degree, side());
      fitSegment(span, 40, degree, side());
    }
  }
}

// Rejected calls write nothing; here they get empty extents, so they may not read either.
TEST_P(GuardPageRegression, RejectedCallsTouchNothing) {
  struct Call {
    std::int32_t span, firstIndex, degree;
  };
  const Call calls[] = {
      {10, 0, -1},        {10, 0, 9},           {10, 5, 100},     {10, 0, INT_MIN},
      {10, 0, INT_MAX},   {3, -1, 2},           {3, -5, 0},       {0, INT_MIN, 1},
      {5, INT_MAX - 2, 1}, {1, INT_MAX, 0},     {INT_MAX, 1, 3},  {INT_MAX, INT_MAX, 8},
  };
  for (const Call& call : calls) {
    GuardedExtent series(0, side(), call.firstIndex);
    GuardedExtent fitted(0, side(), call.firstIndex);
    describeCall("iRegrV1(span %d, firstIndex %d, degree %d) rejected, guard %s", call.span,
                 call.firstIndex, call.degree, sideName(side()));
    iRegrV1(call.span, call.firstIndex, call.degree, series.asArrayFrom(), fitted.asArrayFrom());
  }
}

QUILLANE_GUARD_BOTH_SIDES(GuardPageRegression);

}  // namespace
}  // namespace quillane::hardening
