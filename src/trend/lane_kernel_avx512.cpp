// Eight doubles per vector; this file alone is compiled for AVX-512F (without FMA) and runs only
// where laneKernel finds the processor and the operating system support it. Long series whose
// values lie one after another go two vectors at a time (16 lanes), so that the group's rows of
// w stay in the last-level cache: 64 series of 1e5 at 1.1-2.0 against 1.4-2.7 ns a value with
// four, faster in each of four alternating rounds on a Zen 5 (one vector, 8 lanes, was no better
// than two: its chain leaves the divider waiting). Long series side by side go eight vectors
// at a time (64 lanes) with w in the trend: 1.6-1.8 against 2.1-2.7 ns a value for 64 series of
// 1e5 in three alternating rounds, each 512-byte row read and written whole by one group.
// Value runs turn over all four tiles of a band, then compute its rows: 64 series of 200 one
// after another 0.46-0.63 against 0.48-0.72 ns a value, of 2000 0.56-0.69 against 0.62-0.77, a
// tile at a time, faster in each of four alternating rounds on a Zen 5 (the AVX2 kernel was
// slower with its tiles together: 1.09-1.22 against 0.90-1.07 ns a value at 200).
#define QUILLANE_VECTOR_DOUBLES 8
#define QUILLANE_KERNEL_VECTORS 4
#define QUILLANE_TILES_TOGETHER 4
#define QUILLANE_ROLLING_VECTORS 8
#define QUILLANE_LONG_SERIES_VECTORS 2
#define QUILLANE_SIDE_BY_SIDE_VECTORS 8
#include "trend/lane_kernel_body.h"

namespace quillane {

extern const LaneKernel avx512LaneKernel;
const LaneKernel avx512LaneKernel = laneKernelNamed("avx512");

}  // namespace quillane
