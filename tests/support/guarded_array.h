// Caller arrays with guard elements either side, for every test host (the suites, the fuzz
// targets and their replays): all storage starts as a recognisable signalling-NaN pattern, so
// a check sees any write outside the extent a routine was given. Plain C++17 with no
// test-framework dependency. For arrays whose neighbours fault on access, see guard_page.h.
#ifndef QUILLANE_TESTS_SUPPORT_GUARDED_ARRAY_H
#define QUILLANE_TESTS_SUPPORT_GUARDED_ARRAY_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/bits.h"

namespace quillane::testing {

// The address a routine is handed when `element` is its array's element `index`. Formed on the
// integer address: element 0 may lie outside any storage (a window from a negative index), and
// the routine must never access it.
inline double* elementZeroAddress(double* element, std::int64_t index) {
  const std::uintptr_t address =
      reinterpret_cast<std::uintptr_t>(element) - static_cast<std::uintptr_t>(index) * sizeof(double);
  return reinterpret_cast<double*>(address);
}

class GuardedArray {
 public:
  static constexpr std::uint64_t sentinelBits = 0x7ff4dead0000beefULL;
  static constexpr std::size_t guard = 16;

  explicit GuardedArray(std::size_t size) : size_(size), storage_(size + 2 * guard) {
    fill(sentinel());
  }
  GuardedArray(std::initializer_list<double> values) : GuardedArray(values.size()) {
    std::size_t i = 0;
    for (double v : values) data()[i++] = v;
  }

  static double sentinel() { return fromBits(sentinelBits); }

  double* data() { return storage_.data() + guard; }
  const double* data() const { return storage_.data() + guard; }
  double& operator[](std::size_t i) { return data()[i]; }
  double operator[](std::size_t i) const { return data()[i]; }
  std::size_t size() const { return size_; }

  // The address whose element `index` is data()[0] (see elementZeroAddress).
  double* addressOfElement(std::int64_t index) { return elementZeroAddress(data(), index); }

  // Every element, guards included.
  void fill(double value) {
    for (double& v : storage_) v = value;
  }
  void copyFrom(const GuardedArray& other) { storage_ = other.storage_; }

  // True when no element outside [0, size) has been written.
  bool guardsIntact() const {
    for (std::size_t i = 0; i < guard; ++i) {
      if (bitsOf(storage_[i]) != sentinelBits) return false;
      if (bitsOf(storage_[guard + size_ + i]) != sentinelBits) return false;
    }
    return true;
  }

  // Bit patterns of the whole storage, guards included, for before/after comparison.
  std::vector<std::uint64_t> snapshot() const {
    std::vector<std::uint64_t> bits;
    bits.reserve(storage_.size());
    for (double v : storage_) bits.push_back(bitsOf(v));
    return bits;
  }

  // True when every element outside [begin, end) of the array, and every guard element, has
  // the bits it had in `before`.
  bool unchangedOutside(const std::vector<std::uint64_t>& before, std::size_t begin,
                        std::size_t end) const {
    for (std::size_t i = 0; i < storage_.size(); ++i) {
      const bool written = i >= guard + begin && i < guard + end;
      if (!written && bitsOf(storage_[i]) != before[i]) return false;
    }
    return true;
  }
  bool unchanged(const std::vector<std::uint64_t>& before) const {
    return unchangedOutside(before, 0, 0);
  }
  bool sameBits(const GuardedArray& other) const { return snapshot() == other.snapshot(); }

  // Element by element sameValue: for results of two different routines.
  bool sameValues(const GuardedArray& other) const {
    if (storage_.size() != other.storage_.size()) return false;
    for (std::size_t i = 0; i < storage_.size(); ++i) {
      if (!sameValue(storage_[i], other.storage_[i])) return false;
    }
    return true;
  }

 private:
  std::size_t size_;
  std::vector<double> storage_;
};

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_SUPPORT_GUARDED_ARRAY_H
