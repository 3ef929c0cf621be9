// The rotation table (see the header). Each run of rotationSeedSpan samples depends on its own
// seed only, so four runs are stepped side by side: the rotation's chain of a multiplication
// and an addition per sample then overlaps with the other runs' instead of setting the pace.
#include "harmonic/rotation_table.h"

#include "frame/c_math.h"
#include "frame/no_slp_pairing.h"

namespace quillane {

// Unpaired: GCC would fuse each step's products into a multiply-add-subtract where FMA exists.
QUILLANE_NO_SLP_PAIRING void fillRotationTable(double w, std::int32_t count, double* out,
                                               std::int64_t stride) {
  constexpr std::int32_t lanes = 4;
  constexpr std::int32_t group = lanes * rotationSeedSpan;
  const double cw = cosine(w), sw = sine(w);
  std::int32_t first = 0;
  for (; count - first >= group; first += group) {
    double c[lanes], s[lanes];
    for (std::int32_t lane = 0; lane < lanes; ++lane) {
      const std::int64_t k = first + lane * rotationSeedSpan;
      const double t = static_cast<double>(k) * w;
      c[lane] = cosine(t);
      s[lane] = sine(t);
      out[k * stride] = c[lane];
      out[k * stride + 1] = s[lane];
    }
    for (std::int32_t j = 1; j < rotationSeedSpan; ++j) {
      for (std::int32_t lane = 0; lane < lanes; ++lane) {
        const double next = c[lane] * cw - s[lane] * sw;
        s[lane] = s[lane] * cw + c[lane] * sw;
        c[lane] = next;
        const std::int64_t k = first + lane * rotationSeedSpan + j;
        out[k * stride] = c[lane];
        out[k * stride + 1] = s[lane];
      }
    }
  }
  // The last runs, fewer than four, one after another (first is a multiple of the span).
  double c = 1.0, s = 0.0;
  for (std::int64_t k = first; k < count; ++k) {
    if (k % rotationSeedSpan == 0) {
      const double t = static_cast<double>(k) * w;
      c = cosine(t);
      s = sine(t);
    } else {
      const double next = c * cw - s * sw;
      s = s * cw + c * sw;
      c = next;
    }
    out[k * stride] = c;
    out[k * stride + 1] = s;
  }
}

}  // namespace quillane
