#ifndef QUILLANE_HARMONIC_HARMONIC_MODEL_H
#define QUILLANE_HARMONIC_HARMONIC_MODEL_H

#include <cstdint>

namespace quillane {

// The harmonic model of calculateQuillaneDll, with the same contract: obtains the working
// storage, then writes the model. When passesPerHarmonic is not null it receives, for each
// harmonic fitted, the number of passes of its frequency iteration (room for `harmonics`
// counts).
void buildHarmonicModel(std::int32_t valueCount, std::int32_t harmonics, double tolerance,
                        const double* series, double* model,
                        std::int32_t* passesPerHarmonic = nullptr);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_HARMONIC_MODEL_H
