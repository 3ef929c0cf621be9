// Replacement global allocation functions, every form, keeping the AllocationLedger.
#include "frame/allocation_ledger.h"

#include <cstdlib>
#include <new>

namespace quillane::testing {

// Sends each form of operator new through obtain and each form of operator delete through release,
// which share this one ledger and two side arrays indexed like its `obtained` list. A test arms
// the ledger, makes its call, disarms it and then reads the counts and order checks. Arming
// decides only whether requests are recorded: a release is matched against the recorded blocks
// even after disarming. The ledger is constant-initialized, so allocations made during static
// initialization already find it disarmed.
AllocationLedger allocationLedger;

namespace {

enum class Form { single, array };

// Per block obtained while armed, by its position in `obtained`: its form, and whether it is
// still held (an address can come back once its block has been released).
Form obtainedForm[AllocationLedger::capacity];
bool stillHeld[AllocationLedger::capacity];

}  // namespace

// `armed` is set last, once the counters are fresh. obtainedForm needs no reset, as an entry is
// read only where stillHeld is true, and obtain writes both together. Blocks from an earlier
// arming are forgotten, so their later release just frees them.
void AllocationLedger::arm(std::size_t failRequest) {
  *this = AllocationLedger{};
  for (bool& held : stillHeld) held = false;
  failAt = failRequest;
  armed = true;
}

bool AllocationLedger::releasedInOrder(std::size_t enclosing) const {
  if (releasedCount != obtainedCount) return false;
  // Clamped so that a call failing before it had all its enclosing blocks cannot make the
  // subtraction wrap: with enclosing 1 and nothing obtained, both groups are empty and the result
  // is true.
  const std::size_t outer = enclosing < obtainedCount ? enclosing : obtainedCount;
  const std::size_t inner = obtainedCount - outer;
  for (std::size_t i = 0; i < inner; ++i) {
    if (released[i] != obtained[outer + i]) return false;
  }
  for (std::size_t i = 0; i < outer; ++i) {
    // The outer group is compared backwards: for A, B, C, D obtained with enclosing 2, the
    // expected releases are C, D, B, A.
    if (released[inner + i] != obtained[outer - 1 - i]) return false;
  }
  return true;
}

bool AllocationLedger::releasedInnerFirst(std::size_t outer) const {
  if (releasedCount != obtainedCount) return false;
  const std::size_t held = outer < obtainedCount ? outer : obtainedCount;
  const std::size_t inner = obtainedCount - held;
  for (std::size_t i = 0; i < inner; ++i) {
    if (released[i] != obtained[held + i]) return false;
  }
  // Unlike releasedInOrder, the outer group is compared forwards: A, B, C, D with outer 2 must
  // come back as C, D, A, B.
  for (std::size_t i = 0; i < held; ++i) {
    if (released[inner + i] != obtained[i]) return false;
  }
  return true;
}

}  // namespace quillane::testing

namespace {

using quillane::testing::AllocationLedger;
using quillane::testing::allocationLedger;
using quillane::testing::Form;
using quillane::testing::obtainedForm;
using quillane::testing::stillHeld;

void* obtain(std::size_t size, std::size_t alignment, Form form) {
  AllocationLedger& ledger = allocationLedger;
  if (ledger.armed) {
    // Refused before anything is written, so `requests` stays at capacity and the arrays are never
    // overrun.
    if (ledger.requests == AllocationLedger::capacity) {
      ledger.overflow = true;
      return nullptr;
    }
    ledger.sizes[ledger.requests] = size;
    // The size is stored before this test, so a failed request's size is the last one noted. The
    // count is at least 1 here, so a failAt of 0 never matches.
    if (++ledger.requests == ledger.failAt) return nullptr;
  }
  // malloc(0) may return null, which would look like a failed request, while operator new must
  // return a non-null pointer for size zero.
  const std::size_t bytes = size == 0 ? 1 : size;
  void* block = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    block = std::malloc(bytes);
  } else if (posix_memalign(&block, alignment, bytes) != 0) {
    block = nullptr;
  }
  if (block != nullptr && ledger.armed) {
    obtainedForm[ledger.obtainedCount] = form;
    stillHeld[ledger.obtainedCount] = true;
    ledger.obtained[ledger.obtainedCount++] = block;
  }
  return block;
}

void release(void* block, Form form) {
  if (block == nullptr) return;
  AllocationLedger& ledger = allocationLedger;
  for (std::size_t i = 0; i < ledger.obtainedCount; ++i) {
    // Without the stillHeld test, a reused address would match the entry of its earlier, already
    // released block.
    if (stillHeld[i] && ledger.obtained[i] == block) {
      stillHeld[i] = false;
      if (obtainedForm[i] != form) ledger.formMismatch = true;
      if (ledger.releasedCount < AllocationLedger::capacity) {
        ledger.released[ledger.releasedCount++] = block;
      }
      break;
    }
  }
  // Reached for unrecorded blocks too; free accepts memory from both malloc and posix_memalign, so
  // the alignment need not be known.
  std::free(block);
}

void* obtainOrThrow(std::size_t size, std::size_t alignment, Form form) {
  void* block = obtain(size, alignment, form);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

constexpr std::size_t plain = alignof(std::max_align_t);

std::size_t bytesOf(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

}  // namespace

void* operator new(std::size_t size) { return obtainOrThrow(size, plain, Form::single); }
void* operator new[](std::size_t size) { return obtainOrThrow(size, plain, Form::array); }
// The nothrow forms call obtain directly and pass its null on, since an exception leaving a
// noexcept function would terminate the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return obtain(size, plain, Form::single);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return obtain(size, plain, Form::array);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return obtainOrThrow(size, bytesOf(alignment), Form::single);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return obtainOrThrow(size, bytesOf(alignment), Form::array);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return obtain(size, bytesOf(alignment), Form::single);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  return obtain(size, bytesOf(alignment), Form::array);
}

void operator delete(void* block) noexcept { release(block, Form::single); }
void operator delete[](void* block) noexcept { release(block, Form::array); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  release(block, Form::single);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  release(block, Form::array);
}
void operator delete(void* block, std::size_t) noexcept { release(block, Form::single); }
void operator delete[](void* block, std::size_t) noexcept { release(block, Form::array); }
void operator delete(void* block, std::align_val_t) noexcept { release(block, Form::single); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block, Form::array); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  release(block, Form::single);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  release(block, Form::array);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  release(block, Form::single);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  release(block, Form::array);
}
