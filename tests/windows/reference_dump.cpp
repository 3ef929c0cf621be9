// Writes the Linux results of the Windows host's cases, one line per value:
//   <case name>|<index>|<16 hex digits of the bits>
// The Windows host compares its own results with these and reports how many cases differ in
// the last bits.
#include <cinttypes>
#include <cstdio>

#include "quillane.h"
#include "support/bits.h"

#include "vector_cases.h"

namespace {

struct LinkedLibrary {
  void prepareHPFDLL(std::int32_t p, double* b) const { ::prepareHPFDLL(p, b); }
  void HPFDLL(std::int32_t p, std::int32_t n, const double* s, double* t) const {
    ::HPFDLL(p, n, s, t);
  }
  void HPFDLLnoLambda(std::int32_t i, std::int32_t n, std::int32_t f, const double* b,
                      const double* s, double* t) const {
    ::HPFDLLnoLambda(i, n, f, b, s, t);
  }
  void calculateQuillaneDll(std::int32_t n, std::int32_t h, double tol, const double* s,
                            double* m) const {
    ::calculateQuillaneDll(n, h, tol, s, m);
  }
  void iRegrV1(std::int32_t sp, std::int32_t f, std::int32_t d, const double* s, double* o) const {
    ::iRegrV1(sp, f, d, s, o);
  }
  void sigma3Bands(std::int32_t n, double f1, double f2, double f3, const double* s,
                   const double* c, double* u1, double* l1, double* u2, double* l2, double* u3,
                   double* l3) const {
    ::sigma3Bands(n, f1, f2, f3, s, c, u1, l1, u2, l2, u3, l3);
  }
  void sigmaBands(std::int32_t n, double f1, double f2, const double* s, const double* c,
                  double* u1, double* l1, double* u2, double* l2) const {
    ::sigmaBands(n, f1, f2, s, c, u1, l1, u2, l2);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
  if (out == nullptr) return 1;
  const auto write = [&](const quillane::windows_host::CaseResult& result) {
    for (std::size_t i = 0; i < result.values.size(); ++i) {
      const std::uint64_t bits = quillane::testing::bitsOf(result.values[i]);
      std::fprintf(out, "%s|%zu|%016" PRIx64 "|%a\n", result.name.c_str(), i, bits,
                   result.values[i]);
    }
  };
  quillane::windows_host::runVectorCases(LinkedLibrary{}, write);
  return out == stdout || std::fclose(out) == 0 ? 0 : 1;
}
