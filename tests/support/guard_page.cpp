/*
 * Maps each extent's data pages with one extra page at either end, revokes access to those two,
 * and fills the doubles with samples chosen by array index. A static object installs the fault
 * handler during static initialisation. The handler prints the buffer that describeCall fills, so
 * describeCall must run before the routine under test. That buffer is shared by the whole process
 * without a lock.
 */
#include "support/guard_page.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "support/guarded_array.h"

namespace quillane::testing {
namespace {

std::size_t pageBytes() {
  static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return bytes;
}

// The fault report. The handler only writes a prepared buffer and reinstalls the previous
// action; returning re-executes the faulting access, which then meets that action.
char currentCall[512] = "(no call yet)";
struct sigaction previousSegv;
struct sigaction previousBus;

// Calls only async-signal-safe functions: the fault may strike inside stdio or the allocator,
// where printf could deadlock.
void reportFault(int signal) {
  const char prefix[] = "\nguard-page fault (an access beyond a caller extent) during: ";
  ssize_t ignored = write(STDERR_FILENO, prefix, sizeof prefix - 1);
  ignored = write(STDERR_FILENO, currentCall, std::strlen(currentCall));
  ignored = write(STDERR_FILENO, "\n", 1);
  (void)ignored;
  sigaction(signal, signal == SIGBUS ? &previousBus : &previousSegv, nullptr);
}

struct FaultReporter {
  FaultReporter() {
    struct sigaction action {};
    action.sa_handler = reportFault;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previousSegv);
    // Some systems raise SIGBUS, not SIGSEGV, for a protected page, so both are caught and each
    // keeps its own previous action.
    sigaction(SIGBUS, &action, &previousBus);
  }
};
const FaultReporter installReporter;

}  // namespace

const char* sideName(GuardSide side) { return side == GuardSide::after ? "after" : "before"; }

GuardedExtent::GuardedExtent(std::size_t count, GuardSide side, std::int64_t firstIndex)
    : count_(count), firstIndex_(firstIndex) {
  const std::size_t page = pageBytes();
  const std::size_t bytes = count * sizeof(double);
  // Rounds up to whole pages: with 4096-byte pages, 513 doubles take 4104 bytes, so 2 data pages
  // and 4 mapped; a count of 0 maps just the two guards.
  const std::size_t dataPages = (bytes + page - 1) / page;
  mappingBytes_ = (dataPages + 2) * page;
  void* mapping = mmap(nullptr, mappingBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                       -1, 0);
  if (mapping == MAP_FAILED) {
    throw std::runtime_error("guarded extent: mmap failed");
  }
  mapping_ = static_cast<unsigned char*>(mapping);
  unsigned char* leadingGuard = mapping_;
  unsigned char* trailingGuard = mapping_ + (dataPages + 1) * page;
  if (mprotect(leadingGuard, page, PROT_NONE) != 0 || mprotect(trailingGuard, page, PROT_NONE) != 0) {
    // The destructor does not run when a constructor throws, so the mapping is released here.
    munmap(mapping_, mappingBytes_);
    throw std::runtime_error("guarded extent: mprotect failed");
  }
  // With 4096-byte pages, 5 doubles placed after start 40 bytes below the trailing guard; for a
  // count of 0 both sides give the trailing guard's address.
  unsigned char* start = side == GuardSide::after ? trailingGuard - bytes : leadingGuard + page;
  first_ = reinterpret_cast<double*>(start);
  for (std::size_t i = 0; i < count; ++i) {
    first_[i] = sampleValue(firstIndex + static_cast<std::int64_t>(i));
  }
}

GuardedExtent::~GuardedExtent() { munmap(mapping_, mappingBytes_); }

double* GuardedExtent::asArrayFrom() const { return elementZeroAddress(first_, firstIndex_); }

double sampleValue(std::int64_t index) {
  const double x = static_cast<double>(index % 100003);
  return 3.0 + 2.0 * std::cos(0.3 * x) + std::sin(0.3 * x) + 0.25 * std::sin(1.7 * x * x);
}

const std::vector<std::int32_t>& guardedCounts() {
  static const std::vector<std::int32_t> counts = [] {
    std::vector<std::int32_t> list;
    for (std::int32_t n = 0; n <= 40; ++n) list.push_back(n);
    for (std::int32_t n : {48, 64, 100, 127, 128, 129, 200, 255, 256, 300, 511, 512, 513}) {
      list.push_back(n);
    }
    return list;
  }();
  return counts;
}

void describeCall(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // Longer text is cut to 511 characters and still terminated, as the handler's strlen requires.
  std::vsnprintf(currentCall, sizeof currentCall, format, arguments);
  va_end(arguments);
}

}  // namespace quillane::testing
