// Periodogram peak of a real sequence from one complex transform of half its length.
#include "harmonic/periodogram_peak.h"

#include "harmonic/fourier_transform.h"

namespace quillane {
namespace {

// 4 |X[k]|^2 from Z[k], Z[M-k] and W^k (see the header).
double binPower(const double* z, std::int64_t k, std::int64_t mirror, double wr, double wi) {
  const double zr = z[2 * k], zi = z[2 * k + 1];
  const double mr = z[2 * mirror], mi = -z[2 * mirror + 1];
  const double fr = zr + mr, fi = zi + mi;
  const double gr = zr - mr, gi = zi - mi;
  const double re = fr + (wr * gi + wi * gr);
  const double im = fi - (wr * gr - wi * gi);
  return re * re + im * im;
}

void consider(PeriodogramPeak& peak, std::int64_t bin, double power) {
  if (power > peak.power || (power == peak.power && power > 0.0 && bin < peak.bin)) {
    peak = {bin, power};
  }
}

}  // namespace

PeriodogramPeak periodogramPeak(double* values, std::int64_t length) {
  const std::int64_t m = length / 2;
  transformComplex(values, m);
  PeriodogramPeak peak{0, 0.0};
  const UnitRoot root = unitRootOf(length);
  const double ur = root.cosine, ui = -root.sine;
  double wr = 1.0, wi = 0.0;
  for (std::int64_t k = 1; 2 * k <= m; ++k) {
    const double nextR = wr * ur - wi * ui;
    wi = wr * ui + wi * ur;
    wr = nextR;
    consider(peak, k, binPower(values, k, m - k, wr, wi));
    if (2 * k != m) consider(peak, m - k, binPower(values, m - k, k, -wr, wi));
  }
  // Bin M: Z[M] is Z[0].
  consider(peak, m, binPower(values, 0, 0, -1.0, 0.0));
  return peak;
}

}  // namespace quillane
