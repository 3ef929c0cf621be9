// The streaming states of the real-time indicators, laid out in memory the host provides.
//
// A state is a header followed by doubles, and holds offsets, never addresses, so a byte copy
// is a state of its own. Windowed kinds keep the last `window` values (or squared deviations)
// in a ring written twice, at slot p and p + window, so the window always lies contiguous at
// ring[p + 1 .. p + window] and goes through the same per-window function as the batch call:
// the same operations in the same order, the same bits.
#ifndef QUILLANE_TOOLKIT_INDICATOR_STREAM_H
#define QUILLANE_TOOLKIT_INDICATOR_STREAM_H

#include <cstddef>
#include <cstdint>

#include "quillane_toolkit.h"

namespace quillane {

// The bytes of a state for a config, or 0 when the config is outside the contract.
std::size_t streamBytes(const quillane_stream_config& config);

// Builds the state (bytes >= streamBytes(config), checked by the caller); may throw
// std::bad_alloc before it writes anything.
void initialiseStream(const quillane_stream_config& config, void* state);

// Whether memory holds a state initialised by initialiseStream (and not since overwritten in
// its header).
bool isStream(const void* state);

// Whether each push takes a centre value (QUILLANE_STREAM_BANDS).
bool streamTakesCentres(const void* state);

void pushStream(void* state, double value, double centre, quillane_stream_point* point);
void newestOfStream(const void* state, quillane_stream_point* point);

}  // namespace quillane

#endif  // QUILLANE_TOOLKIT_INDICATOR_STREAM_H
