// A caller array placed at the very end of an accessible page, with an inaccessible page right
// after it: reading or writing element `size` (or beyond) faults at once instead of touching
// some other heap block. Meant for death tests, which see the fault as a signal in the child.
#ifndef QUILLANE_TESTS_HARMONIC_PAGE_END_ARRAY_H
#define QUILLANE_TESTS_HARMONIC_PAGE_END_ARRAY_H

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <new>

namespace quillane::testing {

class PageEndArray {
 public:
  explicit PageEndArray(std::size_t size) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t used = (size * sizeof(double) + page - 1) / page * page;
    mappedBytes_ = used + page;
    void* base =
        mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<char*>(base);
    if (mprotect(base_ + used, page, PROT_NONE) != 0) {
      munmap(base_, mappedBytes_);
      throw std::bad_alloc();
    }
    data_ = reinterpret_cast<double*>(base_ + used) - size;
  }
  PageEndArray(const PageEndArray&) = delete;
  PageEndArray& operator=(const PageEndArray&) = delete;
  ~PageEndArray() { munmap(base_, mappedBytes_); }

  double* data() { return data_; }

 private:
  char* base_ = nullptr;
  std::size_t mappedBytes_ = 0;
  double* data_ = nullptr;
};

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_HARMONIC_PAGE_END_ARRAY_H
