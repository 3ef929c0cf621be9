// Replaces the global allocation functions of the benchmark programs to count the bytes each
// thread requests, so a benchmark can report the working storage of a call as it happens.
#include <cstdlib>
#include <new>

#include "bench_support.h"

namespace {
thread_local std::size_t requestedBytes = 0;

void* allocate(std::size_t size) {
  requestedBytes += size;
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}
}  // namespace

namespace quillane::bench {
std::size_t allocatedBytes() { return requestedBytes; }
void resetAllocatedBytes() { requestedBytes = 0; }
}  // namespace quillane::bench

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
