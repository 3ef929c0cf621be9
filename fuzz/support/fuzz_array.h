// Caller arrays for the fuzz targets, with guard elements either side, and the invariants the
// targets check. A broken invariant prints what broke and aborts: libFuzzer records the input
// as a crash, and the corpus replay in the test suite fails.
#ifndef QUILLANE_FUZZ_SUPPORT_FUZZ_ARRAY_H
#define QUILLANE_FUZZ_SUPPORT_FUZZ_ARRAY_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/bits.h"
#include "support/fuzz_input.h"

namespace quillane::fuzz {

[[noreturn]] inline void invariantBroken(const char* what) {
  std::fprintf(stderr, "quillane fuzz invariant broken: %s\n", what);
  std::abort();
}

inline void require(bool holds, const char* what) {
  if (!holds) invariantBroken(what);
}

using quillane::testing::bitsOf;
using quillane::testing::sameValue;

// `size` elements addressed from index `origin` on, so a routine may be handed the address of
// element -k (HPFDLLnoLambda's firstIndex) while the storage holds only what it may touch;
// `guard` sentinel elements lie either side of the storage.
class FuzzArray {
 public:
  static constexpr std::size_t guard = 16;
  static constexpr std::uint64_t sentinelBits = 0x7ff4dead0000beefULL;

  explicit FuzzArray(std::size_t size) : size_(size), storage_(size + 2 * guard) {
    double sentinel;
    std::memcpy(&sentinel, &sentinelBits, sizeof sentinel);
    for (double& v : storage_) v = sentinel;
  }

  std::size_t size() const { return size_; }
  double* data() { return storage_.data() + guard; }
  const double* data() const { return storage_.data() + guard; }
  double& operator[](std::size_t i) { return data()[i]; }

  // The address whose element `index` is data()[0], formed on the integer address since it
  // may lie outside the storage.
  double* addressOfElement(std::int64_t index) {
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(data()) -
                                   static_cast<std::uintptr_t>(index) * sizeof(double);
    return reinterpret_cast<double*>(address);
  }

  void fillFrom(FuzzInput& input) {
    for (std::size_t i = 0; i < size_; ++i) data()[i] = input.real();
  }
  void copyFrom(const FuzzArray& other) { storage_ = other.storage_; }

  // Bit patterns of the whole storage, guards included.
  std::vector<std::uint64_t> snapshot() const {
    std::vector<std::uint64_t> bits(storage_.size());
    for (std::size_t i = 0; i < storage_.size(); ++i) bits[i] = bitsOf(storage_[i]);
    return bits;
  }

  // True when every element outside [begin, end) of the array, and every guard element, has
  // the bits of `before`.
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
  bool sameBits(const FuzzArray& other) const { return snapshot() == other.snapshot(); }

  // Element by element sameValue: for results of two different routines.
  bool sameValues(const FuzzArray& other) const {
    for (std::size_t i = 0; i < storage_.size(); ++i) {
      if (!sameValue(storage_[i], other.storage_[i])) return false;
    }
    return true;
  }

 private:
  std::size_t size_;
  std::vector<double> storage_;
};

}  // namespace quillane::fuzz

#endif  // QUILLANE_FUZZ_SUPPORT_FUZZ_ARRAY_H
