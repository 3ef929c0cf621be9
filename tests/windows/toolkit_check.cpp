// QuillaneToolkit.dll as a Windows host sees it, beside Quillane.dll: exactly its quillane_*
// names exported (undecorated), on 32-bit x86 each function removing its whole argument block
// (__stdcall), its blocks, many-series and rolling trends bit for bit what Quillane.dll's
// routines give on each series and window, its refusals and its out-of-memory report writing
// nothing, with no exception leaving a call.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "host_checks.h"
#include "quillane_toolkit.h"

namespace quillane::windows_host {
namespace {

// One row of the generated export list. checkSurface compares the names by position, and
// checkCleanUp takes the expected byte count from the row of the function it calls.
struct ToolkitEntry {
  const char* name;
  std::uint32_t ordinal;
  std::uint32_t argumentBytes;  // the block a 32-bit callee removes
};

// In ascending byte order of the names, the order of the export directory: the toolkit's export
// list (src/toolkit/exports.txt), as generated at configure time.
constexpr ToolkitEntry toolkitTable[] = {
#include "quillane_toolkit.inc"
};

// Function is a function type, taken by the callers with decltype from the toolkit header's own
// declaration, so that the pointer carries the declared arguments and calling convention. A name
// that does not resolve gives a null pointer, which callers must check before the first call.
template <class Function>
Function* lookUp(const LoadedLibrary& lib, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(lib.byName(name)));
}

// Reads the export directory rather than asking for names one by one, because only the directory
// shows names that nobody expected. The module must be loaded: its headers are read without a null
// check.
void checkSurface(const LoadedLibrary& toolkit) {
  const auto* base = reinterpret_cast<const unsigned char*>(toolkit.module());
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (!CHECK(entry.VirtualAddress != 0)) return;
  const auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
  constexpr DWORD count = sizeof toolkitTable / sizeof toolkitTable[0];
  CHECK(std::strcmp(reinterpret_cast<const char*>(base + directory->Name),
                    "QuillaneToolkit.dll") == 0);
  // The function count is held to the same number as the names, so that an extra routine exported
  // by ordinal alone is noticed too. A mismatch ends the function here, because the loop below
  // reads exactly `count` names and compares them by position.
  if (!CHECK(directory->NumberOfNames == count && directory->NumberOfFunctions == count)) {
    std::printf("  %lu names exported\n", static_cast<unsigned long>(directory->NumberOfNames));
    return;
  }
  for (DWORD i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(base + names[i]);
    if (!CHECK(std::strcmp(name, toolkitTable[i].name) == 0)) {
      std::printf("  name %lu is %s\n", static_cast<unsigned long>(i), name);
    }
  }
  // The 36 is the size of the argument block on 32-bit x86: three addresses and six 32-bit
  // integers, nine slots of 4 bytes. Neither decorated form may resolve, and the toolkit must not
  // export the core library's routines either.
  CHECK(toolkit.byName("_quillane_hp_trend_many@36") == nullptr);
  CHECK(toolkit.byName("quillane_hp_trend_many@36") == nullptr);
  CHECK(toolkit.byName("HPFDLL") == nullptr);
}

#if defined(__i386__)
const ToolkitEntry& entryNamed(const char* name) {
  for (const ToolkitEntry& entry : toolkitTable) {
    if (std::strcmp(entry.name, name) == 0) return entry;
  }
  return toolkitTable[0];
}

// Only the number of bytes removed is judged here, not the status the function returns.
// callRoutine lays out the block from the types of `args`, so each caller must pass the exact
// parameter types: an int32_t or an address takes 4 bytes, a double or an int64_t takes 8. A bare
// nullptr is no pointer type to callRoutine's static_assert and has to be cast first.
template <class... Args>
void checkCleanUp(const LoadedLibrary& toolkit, const char* name, Args... args) {
  const std::uint32_t removed = callRoutine(toolkit.byName(name), args...);
  if (!CHECK(removed == entryNamed(name).argumentBytes)) {
    std::printf("  %s removed %u bytes\n", name, static_cast<unsigned>(removed));
  }
}
#endif

// A deterministic, irregular series, NaN at `nanAt` (or nowhere).
std::vector<double> series(std::size_t n, std::uint32_t seed, std::size_t nanAt = SIZE_MAX) {
  std::vector<double> values(n);
  std::uint32_t state = seed;
  for (std::size_t i = 0; i < n; ++i) {
    // A linear congruential step; the unsigned arithmetic wraps modulo 2^32, so a seed gives the
    // same series on every platform.
    state = state * 1664525u + 1013904223u;
    // The shift leaves 24 bits, so the irregular part lies from 0 to just under 1.6777216, on top
    // of a slope of 0.01 per step.
    values[i] = 0.01 * static_cast<double>(i) + static_cast<double>(state >> 8) * 1e-7;
  }
  // The default SIZE_MAX is never below n, so a series without the third argument has no NaN.
  if (nanAt < n) values[nanAt] = std::numeric_limits<double>::quiet_NaN();
  return values;
}

bool sameValues(const double* a, const double* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!quillane::testing::sameValue(a[i], b[i])) return false;
  }
  return true;
}

// The harmonic fit: the iteration method is calculateQuillaneDll's model to the bit, the
// evaluation gives the model's bits inside and one formula at any run of indices, and the
// refined fit of two tones in noise matches the values measured on x86-64 Linux to 9
// significant digits in frequency and 8 in amplitude and phase (the series' own cosines come
// from this platform's C library and may differ in the last bits, which moves the optimum by
// far less).
void checkHarmonicFit(const LoadedLibrary& toolkit, const LoadedLibrary& core) {
  auto* fit = lookUp<decltype(quillane_harmonic_fit)>(toolkit, "quillane_harmonic_fit");
  auto* evaluate = lookUp<decltype(quillane_harmonic_evaluate)>(toolkit, "quillane_harmonic_evaluate");
  if (!CHECK(fit && evaluate)) return;
  const std::int32_t n = 200;
  std::vector<double> x(n), model(n), expected(n), inside(n);
  std::uint32_t state = 2024;
  for (std::int32_t k = 0; k < n; ++k) {
    state = state * 1664525u + 1013904223u;
    // Around a mean of 1.5 lie a tone of amplitude 1 at frequency 0.7 and one of amplitude 0.5 at
    // 1.9. The noise term scales 24 bits to [0, 1), centres them and shrinks them to between -0.05
    // and 0.05.
    x[k] = (1.5 + std::cos(0.7 * k - 0.3)) + 0.5 * std::cos(1.9 * k + 1.0) +
           (static_cast<double>(state >> 8) * 0x1p-24 - 0.5) * 0.1;
  }
  double mean = 0.0;
  quillane_harmonic_component records[2];
  CHECK(fit(n, 2, 1e-6, QUILLANE_HARMONIC_ITERATION, x.data(), model.data(), &mean, records) ==
        QUILLANE_OK);
  core.calculateQuillaneDll(n, 2, 1e-6, x.data(), expected.data());
  CHECK(sameValues(model.data(), expected.data(), n));
  // Evaluating from index 0 must rebuild the model to the bit, which holds only if the mean and
  // the records returned are the very numbers the model was computed from.
  CHECK(evaluate(mean, 2, records, 0, n, inside.data()) == QUILLANE_OK);
  CHECK(sameValues(inside.data(), model.data(), n));

  // This second fit overwrites the model, mean and records of the first, so all evaluations below
  // refer to it. The comparison with the core library had to come before.
  CHECK(fit(n, 2, 1e-6, QUILLANE_HARMONIC_ML, x.data(), model.data(), &mean, records) ==
        QUILLANE_OK);
  // Each row is frequency, amplitude, phase, in the order in which the fit must return the
  // records. The phases have the opposite sign to the generating terms: 0.7 * k - 0.3 comes back
  // as about 0.303 and 1.9 * k + 1.0 as about -1.012, so a phase is subtracted inside the cosine.
  const double stated[2][3] = {{0.69999578999066159, 0.9982715791353306, 0.30282701414112201},
                               {1.899874966285565, 0.50301519125075944, -1.0122526494218196}};
  CHECK(std::fabs(mean - 1.4994749082830579) <= 1e-8);
  for (int h = 0; h < 2; ++h) {
    const quillane_harmonic_component& r = records[h];
    // Frequency and amplitude are held to relative tolerances, about 7e-10 for the first
    // frequency, while the phase is held to an absolute one.
    if (!CHECK(std::fabs(r.frequency - stated[h][0]) <= 1e-9 * stated[h][0] &&
               std::fabs(r.amplitude - stated[h][1]) <= 1e-8 * stated[h][1] &&
               std::fabs(r.phase - stated[h][2]) <= 1e-8)) {
      std::printf("  harmonic %d: %.17g %.17g %.17g\n", h, r.frequency, r.amplitude, r.phase);
    }
  }
  CHECK(evaluate(mean, 2, records, 0, n, inside.data()) == QUILLANE_OK);
  CHECK(sameValues(inside.data(), model.data(), n));
  // The run covers indices -6 to 5, so it starts before the fitted range and crosses into it.
  // Asking for each index alone must give the same bits, which rules out a value that depends on
  // where its run began.
  double run[12], one = 0.0;
  CHECK(evaluate(mean, 2, records, -6, 12, run) == QUILLANE_OK);
  bool same = true;
  for (std::int32_t i = 0; i < 12; ++i) {
    evaluate(mean, 2, records, -6 + i, 1, &one);
    same = same && bitsOf(one) == bitsOf(run[i]);
  }
  CHECK(same);
  CHECK(evaluate(mean, -1, records, 0, 1, run) == QUILLANE_ERROR_ARGUMENT);
  CHECK(fit(n, 2, 1e-6, 7, x.data(), model.data(), &mean, records) == QUILLANE_ERROR_ARGUMENT);
}

}  // namespace

// Runs the groups in an order that matters, since later ones reuse earlier results: the rolling
// trend `last` becomes the centre of the bands, `trends` is the reference for the windows without
// gaps, and the stream's configuration and state serve the clean-up calls at the end. Both
// libraries stay loaded until the function returns, as the looked-up pointers are valid only that
// long. A failed load or lookup in a main group ends the function, because the calls after it
// would go through null pointers.
void checkToolkit(const char* toolkitPath, const char* corePath) {
  const LoadedLibrary toolkit(toolkitPath);
  const LoadedLibrary core(corePath);
  if (!CHECK(toolkit.module() != nullptr && core.module() != nullptr)) return;
  checkSurface(toolkit);
  checkHarmonicFit(toolkit, core);

  auto* blockFromLambda = lookUp<decltype(quillane_hp_block_from_lambda)>(
      toolkit, "quillane_hp_block_from_lambda");
  auto* blockFromPeriod = lookUp<decltype(quillane_hp_block_from_period)>(
      toolkit, "quillane_hp_block_from_period");
  auto* trendMany = lookUp<decltype(quillane_hp_trend_many)>(toolkit, "quillane_hp_trend_many");
  auto* rolling = lookUp<decltype(quillane_hp_trend_rolling)>(toolkit, "quillane_hp_trend_rolling");
  auto* windows = lookUp<decltype(quillane_hp_trend_windows)>(toolkit, "quillane_hp_trend_windows");
  if (!CHECK(blockFromLambda && blockFromPeriod && trendMany && rolling && windows)) return;

  // Blocks: the period's, and the block of prepareHPFDLL's weight, are prepareHPFDLL's.
  for (const std::int32_t period : {1, 2, 6, -6, 40, 1000}) {
    double prepared[QUILLANE_HP_BLOCK_SIZE] = {}, fromPeriod[QUILLANE_HP_BLOCK_SIZE] = {};
    double fromLambda[QUILLANE_HP_BLOCK_SIZE] = {};
    core.prepareHPFDLL(period, prepared);
    CHECK(blockFromPeriod(period, fromPeriod) == QUILLANE_OK);
    // Slot 0 of a prepared block is lambda itself, so feeding it back must rebuild the whole
    // block. For period 2 it is 1/16.
    CHECK(blockFromLambda(prepared[0], fromLambda) == QUILLANE_OK);
    // Comparing bytes is stricter than comparing doubles: 0.0 and -0.0 would count as different
    // here.
    CHECK(std::memcmp(prepared, fromPeriod, sizeof prepared) == 0);
    CHECK(std::memcmp(prepared, fromLambda, sizeof prepared) == 0);
  }
  double untouched[QUILLANE_HP_BLOCK_SIZE] = {};
  CHECK(blockFromLambda(-1.0, untouched) == QUILLANE_ERROR_ARGUMENT);
  CHECK(blockFromLambda(std::nan(""), untouched) == QUILLANE_ERROR_ARGUMENT);
  CHECK(blockFromPeriod(0, untouched) == QUILLANE_ERROR_ARGUMENT);
  // Slot 0 would hold lambda after a successful call, so a zero there shows that the refused calls
  // left it alone.
  CHECK(untouched[0] == 0.0 && untouched[6] == 0.0);

  double block[QUILLANE_HP_BLOCK_SIZE] = {};
  blockFromLambda(1600.0, block);

  // Many series, stored one after another and side by side, each series HPFDLLnoLambda's.
  const std::int32_t n = 50, count = 37;
  // The same 37 series in two layouts: value j of series k is at k * n + j in `columns` and at j *
  // count + k in `rows`. For k = 2 and j = 3 that is index 103 and index 113. Series 5 has a NaN
  // at position 20, so a gap in one series must not disturb its neighbours.
  std::vector<double> columns(static_cast<std::size_t>(n) * count), rows(columns.size());
  for (std::int32_t k = 0; k < count; ++k) {
    const std::vector<double> one = series(n, 7u + k, k == 5 ? 20 : SIZE_MAX);
    for (std::int32_t j = 0; j < n; ++j) {
      columns[k * n + j] = one[j];
      rows[j * count + k] = one[j];
    }
  }
  std::vector<double> fromColumns(columns.size()), fromRows(rows.size()), expected(n);
  // The two numbers after each array are the step from one series to the next and the step from
  // one value to the next: n and 1 for `columns`, 1 and count for `rows`. Swapping them would mix
  // values of different series.
  CHECK(trendMany(block, n, count, columns.data(), n, 1, fromColumns.data(), n, 1) == QUILLANE_OK);
  CHECK(trendMany(block, n, count, rows.data(), 1, count, fromRows.data(), 1, count) ==
        QUILLANE_OK);
  int differing = 0;
  for (std::int32_t k = 0; k < count; ++k) {
    // The third argument is the index at which the series starts in the whole array, whereas the
    // trend is written from the start of `expected`.
    core.HPFDLLnoLambda(0, n, k * n, block, columns.data(), expected.data());
    std::vector<double> rowSeries(n);
    for (std::int32_t j = 0; j < n; ++j) rowSeries[j] = fromRows[j * count + k];
    if (!sameValues(fromColumns.data() + k * n, expected.data(), n) ||
        !sameValues(rowSeries.data(), expected.data(), n)) {
      ++differing;
    }
  }
  if (!CHECK(differing == 0)) std::printf("  %d series differ from HPFDLLnoLambda\n", differing);

  // Rolling last values and every window's trend, each HPFDLLnoLambda's on its window.
  const std::int32_t length = 300, window = 40, stride = 41, windowCount = length - window + 1;
  const std::vector<double> values = series(length, 99u);
  // There are 300 - 40 + 1 = 261 windows. The stride of 41 is one more than the window, so each
  // trend is followed by a spare slot, and a routine that packed the trends without regard to the
  // stride would fail the comparison.
  std::vector<double> last(length), trends(static_cast<std::size_t>(windowCount) * stride);
  CHECK(rolling(block, length, window, values.data(), last.data()) == QUILLANE_OK);
  CHECK(windows(block, length, window, values.data(), trends.data(), stride) == QUILLANE_OK);
  std::vector<double> windowTrend(window);
  differing = 0;
  for (std::int32_t first = 0; first < windowCount; ++first) {
    core.HPFDLLnoLambda(0, window, first, block, values.data(), windowTrend.data());
    // The window starting at `first` has its last value at first + 39: window 0 ends at index 39
    // and window 260 at index 299, the end of the series.
    if (bitsOf(last[first + window - 1]) != bitsOf(windowTrend.back()) ||
        !sameValues(trends.data() + first * stride, windowTrend.data(), window)) {
      ++differing;
    }
  }
  if (!CHECK(differing == 0)) std::printf("  %d windows differ from HPFDLLnoLambda\n", differing);
  // The first full window ends at index 39, so every index up to 38 has no rolling value; the two
  // ends of that stretch are tested.
  CHECK(std::isnan(last[0]) && std::isnan(last[window - 2]));

  // With gaps: windows without one keep the plain bits, the window ending on a missing value
  // has no last value, and lambda 0 with a bridged gap is refused.
  auto* rollingOmit =
      lookUp<decltype(quillane_hp_trend_rolling_omit)>(toolkit, "quillane_hp_trend_rolling_omit");
  auto* windowsOmit =
      lookUp<decltype(quillane_hp_trend_windows_omit)>(toolkit, "quillane_hp_trend_windows_omit");
  auto* statusText = lookUp<decltype(quillane_status_text)>(toolkit, "quillane_status_text");
  if (CHECK(rollingOmit && windowsOmit && statusText)) {
    // The seed is the one used for `values`, so the two series differ only at index 150. That is
    // what lets the earlier results serve as the reference for windows that do not contain it.
    const std::vector<double> gappy = series(length, 99u, 150);
    std::vector<double> lastOmit(length), trendsOmit(trends.size());
    CHECK(rollingOmit(block, length, window, gappy.data(), lastOmit.data()) == QUILLANE_OK);
    CHECK(windowsOmit(block, length, window, gappy.data(), trendsOmit.data(), stride) ==
          QUILLANE_OK);
    differing = 0;
    for (std::int32_t first = 0; first < windowCount; ++first) {
      // True for the 40 windows starting at 111 to 150, which leaves 221 of the 261 to compare.
      const bool gap = first <= 150 && 150 < first + window;
      if (gap) continue;
      if (bitsOf(lastOmit[first + window - 1]) != bitsOf(last[first + window - 1]) ||
          !sameValues(trendsOmit.data() + first * stride, trends.data() + first * stride, window)) {
        ++differing;
      }
    }
    if (!CHECK(differing == 0)) std::printf("  %d clean windows differ with gaps\n", differing);
    // The window ending at 150 ends on the NaN and gets no value. The one ending at 151 has it
    // inside, where the fit bridges it.
    CHECK(std::isnan(lastOmit[150]) && std::isfinite(lastOmit[151]));
    // Window 150 begins on the NaN: its first trend value stays NaN, but the next is finite. A gap
    // at the edge of a window is not filled, unlike one inside.
    CHECK(std::isnan(trendsOmit[150 * stride]) && std::isfinite(trendsOmit[150 * stride + 1]));
    double zero[QUILLANE_HP_BLOCK_SIZE] = {};
    // With lambda 0 the smoothness penalty has no weight, so nothing would determine the trend at
    // a missing value between two present ones.
    blockFromLambda(0.0, zero);
    std::vector<double> kept(length, 5.0);
    CHECK(rollingOmit(zero, length, window, gappy.data(), kept.data()) == QUILLANE_ERROR_ARGUMENT);
    CHECK(kept[0] == 5.0 && kept[length - 1] == 5.0);
    CHECK(std::strcmp(statusText(99), "unknown status") == 0);
    // The null test has to come first, as strcmp may not be given a null pointer. The status must
    // have a text of its own, not the fallback that 99 gets.
    CHECK(statusText(QUILLANE_ERROR_NO_MEMORY) != nullptr &&
          std::strcmp(statusText(QUILLANE_ERROR_NO_MEMORY), "unknown status") != 0);
  }

  // Refused, and out of memory, with nothing written and no exception leaving the call.
  std::vector<double> output(64, 5.0);
  CHECK(rolling(block, 64, 1, values.data(), output.data()) == QUILLANE_ERROR_ARGUMENT);
  // Both steps are 0 here, so all the values would fall on one element. The arrays are far shorter
  // than the count claims, so this call and the next must fail before they touch the data.
  CHECK(trendMany(block, std::numeric_limits<std::int32_t>::max(), 1, values.data(), 0, 0,
                  output.data(), 0, 0) == QUILLANE_ERROR_ARGUMENT);
  // A series of 2^31 - 1 values: on 32-bit x86 its offsets in bytes overflow a ptrdiff_t, an
  // extent no array can have (refused); on 64-bit its working storage cannot be obtained.
  CHECK(trendMany(block, std::numeric_limits<std::int32_t>::max(), 1, values.data(), 0, 1,
                  output.data(), 0, 1) ==
        (sizeof(void*) == 4 ? QUILLANE_ERROR_ARGUMENT : QUILLANE_ERROR_NO_MEMORY));
  bool unchanged = true;
  for (double v : output) unchanged = unchanged && v == 5.0;
  CHECK(unchanged);

  // Rolling bands about a centre are sigmaBands on each window (the same ascending sum, the
  // divisor window + 1), to the bit; the channel's stream is its batch at every step.
  auto* bandsRolling = lookUp<decltype(quillane_bands_rolling)>(toolkit, "quillane_bands_rolling");
  auto* channel = lookUp<decltype(quillane_regression_channel)>(toolkit,
                                                                "quillane_regression_channel");
  auto* streamSize = lookUp<decltype(quillane_stream_size)>(toolkit, "quillane_stream_size");
  auto* streamInit = lookUp<decltype(quillane_stream_init)>(toolkit, "quillane_stream_init");
  auto* streamPush = lookUp<decltype(quillane_stream_push)>(toolkit, "quillane_stream_push");
  if (!CHECK(bandsRolling && channel && streamSize && streamInit && streamPush)) return;
  const std::int32_t bandWindow = 20;
  const double factors[2] = {1.0, 2.5};
  // Each array holds two bands one after the other: factor 1.0 fills indices 0 to length - 1, and
  // factor 2.5 starts at index length.
  std::vector<double> upper(2 * length), lower(2 * length);
  CHECK(bandsRolling(length, 1, bandWindow, 2, factors, values.data(), last.data() + 0, nullptr,
                     nullptr, upper.data(), lower.data()) == QUILLANE_OK);
  std::vector<double> u1(bandWindow), l1(bandWindow), u2(bandWindow), l2(bandWindow);
  differing = 0;
  // The centre is NaN before index 39, so the comparison starts with the first window that has a
  // whole centre: it ends at 39 + 19 = 58 and begins at 39.
  for (std::int32_t end = window - 1 + bandWindow - 1; end < length; ++end) {
    const std::int32_t first = end - bandWindow + 1;
    core.sigmaBands(bandWindow, 1.0, 2.5, values.data() + first, last.data() + first, u1.data(),
                    l1.data(), u2.data(), l2.data());
    // sigmaBands fills a band over the whole window, but the rolling result at `end` corresponds
    // only to the last element, hence back().
    if (bitsOf(upper[end]) != bitsOf(u1.back()) || bitsOf(lower[end]) != bitsOf(l1.back()) ||
        bitsOf(upper[length + end]) != bitsOf(u2.back())) {
      ++differing;
    }
  }
  if (!CHECK(differing == 0)) std::printf("  %d windows differ from sigmaBands\n", differing);
  std::vector<double> fitted(length), slope(length);
  CHECK(channel(length, 1, 30, 2, 0, nullptr, values.data(), fitted.data(), slope.data(), nullptr,
                nullptr, nullptr) == QUILLANE_OK);
  // The values 30, 2 and 0 repeat those of the batch call above. They must stay equal, or the
  // step-by-step comparison would set two different fits against each other.
  const quillane_stream_config config{QUILLANE_STREAM_CHANNEL, 30, 2, 0, {0.0, 0.0, 0.0}, nullptr};
  std::size_t bytes = 0;
  CHECK(streamSize(&config, &bytes) == QUILLANE_OK);
  // A vector of doubles gives storage aligned for a double, and the added element covers the
  // remainder of the division: 100 bytes would give 12 + 1 doubles, or 104 bytes. The stream
  // itself is told the size it asked for.
  std::vector<double> state(bytes / sizeof(double) + 1);
  std::vector<quillane_stream_point> points(length);
  CHECK(streamInit(&config, state.data(), bytes) == QUILLANE_OK);
  // The whole series goes in with one push, which gives one point per value; each is compared with
  // the batch result at the same index.
  CHECK(streamPush(state.data(), length, values.data(), nullptr, points.data()) == QUILLANE_OK);
  differing = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    if (!quillane::testing::sameValue(points[i].line, fitted[i]) ||
        !quillane::testing::sameValue(points[i].slope, slope[i])) {
      ++differing;
    }
  }
  if (!CHECK(differing == 0)) std::printf("  %d stream steps differ from the batch\n", differing);

#if defined(__i386__)
  // More harmonic records than a 32-bit address space holds: out of memory, not an exception
  // through the call (std::length_error from the records' vector ended the process once).
  auto* components = lookUp<decltype(quillane_harmonic_components)>(
      toolkit, "quillane_harmonic_components");
  if (CHECK(components != nullptr)) {
    // A single record stands behind a count of millions, so the call has to fail before it writes
    // any record.
    quillane_harmonic_component record {};
    for (const std::int32_t harmonics : {40'000'000, std::numeric_limits<std::int32_t>::max()}) {
      std::vector<double> model(8, 5.0);
      CHECK(components(8, harmonics, 1e-6, values.data(), model.data(), &record) ==
            QUILLANE_ERROR_NO_MEMORY);
      bool modelKept = true;
      for (double v : model) modelKept = modelKept && v == 5.0;
      CHECK(modelKept);
    }
  }
  double scratch[QUILLANE_HP_BLOCK_SIZE];
  std::vector<double> out(static_cast<std::size_t>(length) * 2);
  // From here on each function is called once more through the stack-measuring thunk. This one
  // removes 12 bytes: 8 for the double and 4 for the address.
  checkCleanUp(toolkit, "quillane_hp_block_from_lambda", 6.25, scratch);
  checkCleanUp(toolkit, "quillane_hp_block_from_period", std::int32_t{12}, scratch);
  checkCleanUp(toolkit, "quillane_hp_trend_many", static_cast<const double*>(block), std::int32_t{8},
               std::int32_t{2}, values.data(), std::int32_t{8}, std::int32_t{1}, out.data(),
               std::int32_t{8}, std::int32_t{1});
  checkCleanUp(toolkit, "quillane_hp_trend_rolling", static_cast<const double*>(block), length,
               window, values.data(), out.data());
  checkCleanUp(toolkit, "quillane_hp_trend_windows", static_cast<const double*>(block),
               std::int32_t{60}, std::int32_t{20}, values.data(), out.data(), std::int32_t{20});
  checkCleanUp(toolkit, "quillane_hp_trend_one_sided", static_cast<const double*>(block), length,
               values.data(), out.data());
  checkCleanUp(toolkit, "quillane_hp_trend_rolling_omit", static_cast<const double*>(block),
               length, window, values.data(), out.data());
  checkCleanUp(toolkit, "quillane_hp_trend_windows_omit", static_cast<const double*>(block),
               std::int32_t{60}, std::int32_t{20}, values.data(), out.data(), std::int32_t{20});
  checkCleanUp(toolkit, "quillane_status_text", std::int32_t{QUILLANE_OK});
  checkCleanUp(toolkit, "quillane_bands_rolling", length, std::int32_t{1}, bandWindow,
               std::int32_t{2}, factors, values.data(), static_cast<const double*>(nullptr),
               out.data(), static_cast<double*>(nullptr), upper.data(), lower.data());
  // Twelve slots of 4 bytes, five integers and seven addresses, make a block of 48 bytes. The
  // unused arrays are passed as typed nulls so that they still take their slots.
  checkCleanUp(toolkit, "quillane_regression_channel", length, std::int32_t{1}, std::int32_t{30},
               std::int32_t{2}, std::int32_t{0}, static_cast<const double*>(nullptr),
               values.data(), fitted.data(), slope.data(), static_cast<double*>(nullptr),
               static_cast<double*>(nullptr), static_cast<double*>(nullptr));
  checkCleanUp(toolkit, "quillane_stream_size", &config, &bytes);
  // size_t is a 32-bit slot there, as an int32_t.
  checkCleanUp(toolkit, "quillane_stream_init", &config, static_cast<void*>(state.data()),
               static_cast<std::int32_t>(bytes));
  // Works on the state initialised by the call just before, and the call for the newest point
  // reads that state in turn, so these three keep their order.
  checkCleanUp(toolkit, "quillane_stream_push", static_cast<void*>(state.data()), std::int32_t{1},
               values.data(), static_cast<const double*>(nullptr),
               static_cast<quillane_stream_point*>(nullptr));
  quillane_stream_point newest;
  checkCleanUp(toolkit, "quillane_stream_newest", static_cast<const void*>(state.data()),
               &newest);
  double fitMean = 0.0;
  quillane_harmonic_component fitRecord;
  // Has to precede the evaluation below, which takes fitMean by value and reads fitRecord.
  checkCleanUp(toolkit, "quillane_harmonic_fit", std::int32_t{40}, std::int32_t{1}, 1e-6,
               std::int32_t{QUILLANE_HARMONIC_ML}, values.data(), out.data(), &fitMean, &fitRecord);
  // The start index is 64 bits wide and takes two slots even on 32-bit x86. The block is 8 + 4 + 4
  // + 8 + 4 + 4 = 32 bytes; passing the index as an int32_t would shift every argument after it.
  checkCleanUp(toolkit, "quillane_harmonic_evaluate", fitMean, std::int32_t{1},
               static_cast<const quillane_harmonic_component*>(&fitRecord), std::int64_t{-3},
               std::int32_t{5}, out.data());
#endif
}

}  // namespace quillane::windows_host
