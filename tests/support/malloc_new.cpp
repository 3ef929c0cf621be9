// The replaceable global allocation functions over malloc, for instrumented runs.
//
// AddressSanitizer, ThreadSanitizer and valgrind replace operator new with versions that abort
// the process when a request cannot be met, where the C++ runtime throws std::bad_alloc. The
// library's one failure is that exception (a count that cannot be sized asks for the largest
// size), so its tests need the standard behaviour back: a request larger than any object can
// be (PTRDIFF_MAX bytes) throws without reaching malloc, which the tools would otherwise
// report or abort on; every other request goes to malloc, which the tools still track for
// overflows, use after free and leaks.
//
// The definitions are weak: an executable with its own replacement (a fault-injection test,
// say) keeps it. As in the C++ runtime, every other form forwards to the single-object
// operator new or delete, so a replacement of those two alone still sees every request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

void* allocate(std::size_t size, std::size_t alignment) {
  if (size > static_cast<std::size_t>(PTRDIFF_MAX)) {
    throw std::bad_alloc();
  }
  if (size == 0) {
    size = 1;
  }
  for (;;) {
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
      block = std::malloc(size);
    } else if (posix_memalign(&block, alignment, size) != 0) {
      block = nullptr;
    }
    if (block != nullptr) {
      return block;
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
}

}  // namespace

#define QUILLANE_WEAK __attribute__((weak))

QUILLANE_WEAK void* operator new(std::size_t size) {
  return allocate(size, alignof(std::max_align_t));
}
QUILLANE_WEAK void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate(size, static_cast<std::size_t>(alignment));
}
QUILLANE_WEAK void operator delete(void* block) noexcept { std::free(block); }
QUILLANE_WEAK void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }

QUILLANE_WEAK void* operator new[](std::size_t size) { return ::operator new(size); }
QUILLANE_WEAK void* operator new[](std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}
QUILLANE_WEAK void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
QUILLANE_WEAK void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
QUILLANE_WEAK void* operator new(std::size_t size, std::align_val_t alignment,
                                 const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
QUILLANE_WEAK void* operator new[](std::size_t size, std::align_val_t alignment,
                                   const std::nothrow_t&) noexcept {
  try {
    return ::operator new[](size, alignment);
  } catch (...) {
    return nullptr;
  }
}

QUILLANE_WEAK void operator delete[](void* block) noexcept { ::operator delete(block); }
QUILLANE_WEAK void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
QUILLANE_WEAK void operator delete[](void* block, std::size_t) noexcept {
  ::operator delete[](block);
}
QUILLANE_WEAK void operator delete(void* block, const std::nothrow_t&) noexcept {
  ::operator delete(block);
}
QUILLANE_WEAK void operator delete[](void* block, const std::nothrow_t&) noexcept {
  ::operator delete[](block);
}
QUILLANE_WEAK void operator delete[](void* block, std::align_val_t alignment) noexcept {
  ::operator delete(block, alignment);
}
QUILLANE_WEAK void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
  ::operator delete(block, alignment);
}
QUILLANE_WEAK void operator delete[](void* block, std::size_t,
                                     std::align_val_t alignment) noexcept {
  ::operator delete[](block, alignment);
}
QUILLANE_WEAK void operator delete(void* block, std::align_val_t alignment,
                                   const std::nothrow_t&) noexcept {
  ::operator delete(block, alignment);
}
QUILLANE_WEAK void operator delete[](void* block, std::align_val_t alignment,
                                     const std::nothrow_t&) noexcept {
  ::operator delete[](block, alignment);
}
