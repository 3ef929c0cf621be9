// A ledger of the process's global allocation requests, kept by replacement allocation
// functions (allocation_ledger.cpp), that can make the k-th request fail.
//
// While armed, every request to any form of operator new / new[] is counted, its size and its
// block noted, and the request whose number equals failAt fails (the throwing forms raise
// std::bad_alloc, the nothrow forms return null). Releases of blocks obtained while armed are
// noted in order, with whether the release form (delete or delete[]) matched. Single-threaded:
// only the test's own thread may allocate while the ledger is armed.
#ifndef QUILLANE_TESTS_FRAME_ALLOCATION_LEDGER_H
#define QUILLANE_TESTS_FRAME_ALLOCATION_LEDGER_H

#include <cstddef>

namespace quillane::testing {

struct AllocationLedger {
  static constexpr std::size_t capacity = 64;

  bool armed = false;
  std::size_t failAt = 0;  // 1-based request number to fail; 0 fails none
  std::size_t requests = 0;
  std::size_t sizes[capacity] = {};
  const void* obtained[capacity] = {};
  std::size_t obtainedCount = 0;
  const void* released[capacity] = {};
  std::size_t releasedCount = 0;
  bool formMismatch = false;  // a block released by the other form than it was obtained
  bool overflow = false;      // more requests than the ledger holds

  // Starts a fresh count in which request number `failRequest` fails (0: none fails).
  void arm(std::size_t failRequest);
  void disarm() { armed = false; }
  // Blocks obtained while armed and not yet released.
  std::size_t outstanding() const { return obtainedCount - releasedCount; }
  // True when every block was released, the first `enclosing` blocks (those of enclosing
  // scopes, such as HPFDLL's coefficient block around the solve's bands) last and innermost
  // first, and all others in the order they were obtained.
  bool releasedInOrder(std::size_t enclosing) const;
  // True when every block was released, those after the first `outer` (a call nested in one
  // that holds `outer` blocks) first, then the outer ones, each group in the order obtained.
  bool releasedInnerFirst(std::size_t outer) const;
};

extern AllocationLedger allocationLedger;

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_FRAME_ALLOCATION_LEDGER_H
