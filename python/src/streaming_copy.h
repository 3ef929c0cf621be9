// Copies from a block in cache to a fresh result in memory: non-temporal stores where the
// processor has them (SSE2), so the result's lines are never read for ownership and do not
// push the block out of the cache; a prefetch of the next run can ride in the same pass.
// A thread that streamed calls streamedOut() before it reports its share done.
#ifndef QUILLANE_PYTHON_STREAMING_COPY_H
#define QUILLANE_PYTHON_STREAMING_COPY_H

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUILLANE_PYTHON_STREAMING_STORES 1
#endif

namespace quillane::python {

constexpr std::int64_t lineDoubles = 8;  // a 64-byte cache line

inline void prefetchLine(const double* value) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(value, 0, 3);
#elif defined(QUILLANE_PYTHON_STREAMING_STORES)
  _mm_prefetch(reinterpret_cast<const char*>(value), _MM_HINT_T0);
#else
  (void)value;
#endif
}

// Asks for every cache line of values[0 .. count) (count >= 1).
inline void fetchAhead(const double* values, std::int64_t count) {
  for (std::int64_t i = 0; i < count; i += lineDoubles) prefetchLine(values + i);
  prefetchLine(values + count - 1);
}

// to[0 .. count) = from[0 .. count) (count >= 1), bypassing the cache where the processor
// can; with `ahead` (a run of count values, or null) fetched line by line in the same pass.
inline void streamRun(double* to, const double* from, std::int64_t count, const double* ahead) {
#if defined(QUILLANE_PYTHON_STREAMING_STORES)
  std::int64_t i = 0;
  if (reinterpret_cast<std::uintptr_t>(to) % 16 != 0) {
    to[0] = from[0];
    i = 1;
  }
  for (; i + lineDoubles <= count; i += lineDoubles) {
    if (ahead != nullptr) prefetchLine(ahead + i);
    for (std::int64_t pair = 0; pair < lineDoubles; pair += 2) {
      _mm_stream_pd(to + i + pair, _mm_loadu_pd(from + i + pair));
    }
  }
  for (; i + 2 <= count; i += 2) _mm_stream_pd(to + i, _mm_loadu_pd(from + i));
  if (i < count) to[i] = from[i];
  if (ahead != nullptr) {
    prefetchLine(ahead);
    prefetchLine(ahead + count - 1);
  }
#else
  std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(double));
  if (ahead != nullptr) fetchAhead(ahead, count);
#endif
}

// The streamed lines reach memory before the thread's share counts as done.
inline void streamedOut() {
#if defined(QUILLANE_PYTHON_STREAMING_STORES)
  _mm_sfence();
#endif
}

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_STREAMING_COPY_H
