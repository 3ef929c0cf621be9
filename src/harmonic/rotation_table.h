// cos(k w) and sin(k w) along a run of samples at the cost of a rotation per sample, seeded from
// the C library at fixed places so that the bits do not depend on how the run is stepped.
#ifndef QUILLANE_HARMONIC_ROTATION_TABLE_H
#define QUILLANE_HARMONIC_ROTATION_TABLE_H

#include <cstdint>

namespace quillane {

constexpr std::int32_t rotationSeedSpan = 32;

// Writes c_k = out[k stride] and s_k = out[k stride + 1] for k = 0 .. count-1: at every k that
// is a multiple of rotationSeedSpan the C library's cos(t), sin(t) of t = k w (the double k
// times w); between them the rotation from k - 1,
//   c_k = c cw - s sw,  s_k = s cw + c sw,
// with cw, sw the C library's cos(w), sin(w). The error grows by about an ulp a sample, so it
// stays below 2^-47 between seeds.
void fillRotationTable(double w, std::int32_t count, double* out, std::int64_t stride);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_ROTATION_TABLE_H
