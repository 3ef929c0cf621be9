// Per-call working storage: arrays of doubles obtained from the heap before a routine writes
// any caller array, and released before it returns, on every exit.
//
// Each block is one request to the global array allocation and is never retried; with
// totalDoubles and carveArrays one block holds several arrays. One block per call, rather than
// several, lets glibc's heap keep the memory between calls: after a large block is returned to
// the system, glibc raises its mapping threshold to that block's size and its trim threshold to
// twice it, so the next call's block of the same size comes from the heap and stays there when
// released, but only while a call's storage is that one block (of up to 32 MiB). A count that
// cannot be sized (negative, or more bytes than an address-sized unsigned integer holds) asks
// for the largest representable size, so the request fails with std::bad_alloc rather than
// being truncated. When a request fails, the blocks already obtained are released (the
// destructor runs as the exception leaves the routine), so nothing leaks and nothing has been
// written. The blocks of one storage are released in the order they were obtained.
#ifndef QUILLANE_FRAME_WORKING_STORAGE_H
#define QUILLANE_FRAME_WORKING_STORAGE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace quillane {

// The byte size of `count` doubles, or the largest size when it cannot be represented.
inline std::size_t workingBytes(std::int64_t count) noexcept {
  constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
  if (count < 0 || static_cast<std::uint64_t>(count) > largest / sizeof(double)) {
    return largest;
  }
  return static_cast<std::size_t>(count) * sizeof(double);
}

// The sum of the counts, or -1 (which no block can hold) when a count is negative or the sum
// exceeds int64_t.
template <std::size_t Arrays>
std::int64_t totalDoubles(const std::array<std::int64_t, Arrays>& counts) noexcept {
  std::int64_t total = 0;
  for (const std::int64_t count : counts) {
    if (count < 0 || count > std::numeric_limits<std::int64_t>::max() - total) return -1;
    total += count;
  }
  return total;
}

// Arrays of counts[i] doubles, one after another from `block` (totalDoubles(counts) of them).
template <std::size_t Arrays>
std::array<double*, Arrays> carveArrays(double* block,
                                        const std::array<std::int64_t, Arrays>& counts) noexcept {
  std::array<double*, Arrays> arrays{};
  for (std::size_t i = 0; i < Arrays; ++i) {
    arrays[i] = block;
    block += counts[i];
  }
  return arrays;
}

template <std::size_t MaxBlocks>
class WorkingStorage {
 public:
  WorkingStorage() = default;
  WorkingStorage(const WorkingStorage&) = delete;
  WorkingStorage& operator=(const WorkingStorage&) = delete;

  ~WorkingStorage() {
    for (std::size_t i = 0; i < obtained_; ++i) {
      ::operator delete[](blocks_[i]);
    }
  }

  // One more block of `count` uninitialised doubles; throws std::bad_alloc.
  double* obtain(std::int64_t count) {
    static_assert(MaxBlocks > 0, "storage without blocks");
    void* block = ::operator new[](workingBytes(count));
    blocks_[obtained_++] = block;
    return static_cast<double*>(block);
  }

 private:
  void* blocks_[MaxBlocks] = {};
  std::size_t obtained_ = 0;
};

}  // namespace quillane

#endif  // QUILLANE_FRAME_WORKING_STORAGE_H
