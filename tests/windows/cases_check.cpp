// The worked cases through the loaded DLL: exact bits where no sine, cosine or arc cosine enters
// the result, the stated digits where one does (case_result.h). The library is loaded, used,
// unloaded and loaded again, and the second round must give the first round's bits. With the
// Linux results of the same cases at hand, reports how many cases differ from them in the last
// bits.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host_checks.h"
#include "vector_cases.h"

namespace quillane::windows_host {
namespace {

using Results = std::vector<CaseResult>;

Results runAll(const char* libraryPath) {
  Results results;
  const LoadedLibrary lib(libraryPath);
  if (!CHECK(lib.module() != nullptr)) return results;
  const auto keep = [&](const CaseResult& result) { results.push_back(result); };
  runVectorCases(lib, keep);
  return results;
}

// Value i of `result` as its case expects it.
bool meetsExpectation(const CaseResult& result, std::size_t i) {
  const double value = result.values[i];
  const double expected = result.expected[i];
  switch (result.expect) {
    case Expect::bits:
      return std::isnan(expected) ? std::isnan(value) : bitsOf(value) == bitsOf(expected);
    case Expect::stated:
      return std::isnan(expected) || std::fabs(value - expected) <= result.tolerance[i];
  }
  return false;
}

void checkExpected(const CaseResult& result) {
  if (!CHECK(result.values.size() == result.expected.size())) return;
  if (result.expect == Expect::stated &&
      !CHECK(result.tolerance.size() == result.values.size())) {
    return;
  }
  for (std::size_t i = 0; i < result.values.size(); ++i) {
    if (CHECK(meetsExpectation(result, i))) continue;
    std::printf("  in %s, value %zu: %.17g (%a)", result.name.c_str(), i, result.values[i],
                result.values[i]);
    if (result.expect == Expect::bits) {
      std::printf(", expected %.17g (%a)\n", result.expected[i], result.expected[i]);
    } else {
      std::printf(", stated %.17g +- %g\n", result.expected[i], result.tolerance[i]);
    }
  }
}

// "<case>|<index>" -> bits, as the Linux reference dump writes them.
std::map<std::string, std::uint64_t> readReference(const char* path) {
  std::map<std::string, std::uint64_t> bits;
  std::FILE* in = std::fopen(path, "r");
  if (in == nullptr) return bits;
  char line[512];
  while (std::fgets(line, sizeof line, in) != nullptr) {
    char* second = std::strchr(line, '|');
    char* third = second ? std::strchr(second + 1, '|') : nullptr;
    if (third == nullptr) continue;
    bits[std::string(line, third)] = std::strtoull(third + 1, nullptr, 16);
  }
  std::fclose(in);
  return bits;
}

void compareWithLinux(const Results& results, const char* referencePath) {
  const auto reference = readReference(referencePath);
  if (!CHECK(!reference.empty())) {
    std::printf("  no Linux results in %s\n", referencePath);
    return;
  }
  int differing = 0;
  for (const CaseResult& result : results) {
    bool differs = false;
    for (std::size_t i = 0; i < result.values.size(); ++i) {
      const auto found = reference.find(result.name + "|" + std::to_string(i));
      if (!CHECK(found != reference.end())) continue;
      if (found->second != bitsOf(result.values[i])) {
        differs = true;
        std::printf("  %s, value %zu: %a here, %a on Linux\n", result.name.c_str(), i,
                    result.values[i], fromBits(found->second));
      }
    }
    differing += differs ? 1 : 0;
  }
  std::printf("cases that differ from the Linux results in the last bits: %d of %zu\n", differing,
              results.size());
}

}  // namespace

void checkCases(const char* libraryPath, const char* referencePath) {
  const Results first = runAll(libraryPath);
  for (const CaseResult& result : first) checkExpected(result);

  const Results second = runAll(libraryPath);
  CHECK(second.size() == first.size());
  for (std::size_t c = 0; c < first.size() && c < second.size(); ++c) {
    for (std::size_t i = 0; i < first[c].values.size(); ++i) {
      if (!CHECK(bitsOf(second[c].values[i]) == bitsOf(first[c].values[i]))) {
        std::printf("  %s, value %zu changed after reloading\n", first[c].name.c_str(), i);
      }
    }
  }
  if (referencePath != nullptr) compareWithLinux(first, referencePath);
}

}  // namespace quillane::windows_host
