// QUILLANE_NO_SLP_PAIRING: keeps GCC's basic-block vectoriser from pairing a function's scalar
// operations into vector registers. Two reasons to ask for it:
// - Where independent sums run side by side, GCC packs pairs of them into one register and
//   unpacks them on every step, which puts shuffles on each sum's loop-carried chain.
// - GCC 12 pairs a rotation's a*c - b*s and b*c + a*s into one fused multiply-add-subtract
//   when the target has FMA (e.g. under -march=native), although -ffp-contract=off forbids
//   contraction: the products would then no longer be rounded on their own.
// Only the instruction choice changes, never an operation or its order. Other compilers keep
// each operation as written.
#ifndef QUILLANE_FRAME_NO_SLP_PAIRING_H
#define QUILLANE_FRAME_NO_SLP_PAIRING_H

#if defined(__GNUC__) && !defined(__clang__)
#define QUILLANE_NO_SLP_PAIRING __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define QUILLANE_NO_SLP_PAIRING
#endif

#endif  // QUILLANE_FRAME_NO_SLP_PAIRING_H
