// Caller arrays flush against an inaccessible page, so that a routine's first read or write
// one element beyond the extent it was given faults and ends the test process (or, in a death
// test, the child). POSIX only. For guard elements checked after the call, see guarded_array.h.
//
// Each extent has its own mapping: an inaccessible page on either side of the pages that hold
// the doubles, the doubles placed flush against the guard on the chosen side. A page holds a
// whole number of doubles, so "flush" is exact: with GuardSide::after, element count lies on
// the guard; with GuardSide::before, element -1 does. An extent of no elements starts on a
// guard page, so any access at all faults.
//
// The harness is death-free by design: it catches nothing. A fault names the call that was
// running (describeCall) on standard error and then takes the handler that was installed
// before (a sanitizer's report, or the default action), so the test process dies and the test
// fails.
#ifndef QUILLANE_TESTS_SUPPORT_GUARD_PAGE_H
#define QUILLANE_TESTS_SUPPORT_GUARD_PAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillane::testing {

enum class GuardSide { after, before };

const char* sideName(GuardSide side);

class GuardedExtent {
 public:
  // `count` doubles, each set to sampleValue(firstIndex + i): an extent holds the samples of
  // the array indices it stands for, whatever index it begins at.
  GuardedExtent(std::size_t count, GuardSide side, std::int64_t firstIndex = 0);
  ~GuardedExtent();
  GuardedExtent(const GuardedExtent&) = delete;
  GuardedExtent& operator=(const GuardedExtent&) = delete;

  // The first element of the extent.
  double* first() const { return first_; }
  // The address a routine is given when the extent is its array from element `firstIndex`
  // on: the returned pointer plus `firstIndex` is first(). Elements before firstIndex do not
  // exist; the routine must never form their addresses into an access.
  double* asArrayFrom() const;
  std::size_t count() const { return count_; }

 private:
  std::size_t count_;
  std::int64_t firstIndex_;
  unsigned char* mapping_;
  std::size_t mappingBytes_;
  double* first_;
};

// A deterministic, irregular series value for array index `index` (finite, of both signs).
double sampleValue(std::int64_t index);

// Counts 0 to 40 one by one, then coarser steps to 513 (past the 512 doubles of one page).
const std::vector<std::int32_t>& guardedCounts();

// Records the call about to run, printf-style, for the fault report.
void describeCall(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_SUPPORT_GUARD_PAGE_H
