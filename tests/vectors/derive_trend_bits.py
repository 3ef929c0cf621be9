#!/usr/bin/env python3
"""Derives the trend bit patterns in trend_vectors.h without the library.

Python floats are IEEE doubles and every operation below is rounded on its own, so following
the documented order of operations here gives the trend to the last bit: the coefficient block
from the period (reciprocal times pi, the fourth power as the square of the square), the band
assembly, the forward sweep with its three separate
divisions by the pivot and the back substitution; one or two values are their own trend, and
three take the closed form (s = (y0 - 2 y1) + y2, v = lambda (s / (1 + lambda 6)), then
y0 - v, y1 + 2 v, y2 - v). math.sin is the C library's sine.

Run: python3 derive_trend_bits.py   (prints one line of hex patterns per worked case)
"""
import math
import struct


def coefficient_block(period):
    r = 1.0 / float(period)
    s = math.sin(r * 3.141592653589793)
    q = s * s
    q = q * q
    lam = 0.0625 / q
    c2 = (0.0 - lam) - lam
    c4 = c2 + c2
    c5 = 1.0 + (-c4 + lam)
    return [lam, lam + 1.0, c2, None, c4, c5, lam + c5]


def trend(block, series):
    n = len(series)
    c = block
    if n < 3:
        return list(series)
    if n == 3:
        y0, y1, y2 = series
        lam = c[0]
        v = lam * (((y0 - 2.0 * y1) + y2) / (1.0 + lam * 6.0))
        return [y0 - v, y1 + 2.0 * v, y2 - v]
    d = [c[1], c[5]] + [c[6]] * (n - 4) + [c[5], c[1]]
    e = [c[2]] + [c[4]] * (n - 3) + [c[2], 0.0]
    f = [c[0]] * (n - 2) + [0.0, 0.0]

    g = a1 = b1 = b2 = w1 = w2 = f1 = f2 = 0.0
    for j in range(n):
        dj, ej, fj, y = d[j], e[j], f[j], series[j]
        z = (dj - g * a1) - f2 * b2
        alpha = (ej - g * b1) / z
        beta = fj / z
        w = ((y - f2 * w2) - g * w1) / z
        e[j], f[j], d[j] = alpha, beta, w
        g = ej - a1 * f1
        f2, f1 = f1, fj
        b2, b1 = b1, beta
        a1 = alpha
        w2, w1 = w1, w

    x = [0.0] * n
    x[n - 1] = d[n - 1]
    x1, x2 = x[n - 1], 0.0
    for i in range(n - 2, -1, -1):
        v = (d[i] - e[i] * x1) - f[i] * x2
        x[i] = v
        x2, x1 = x1, v
    return x


def hex_bits(value):
    return "0x%016x" % struct.unpack("<Q", struct.pack("<d", value))[0]


CASES = [
    ("period6_n5", 6, [1, 2, 4, 3, 5]),
    ("period10_n8", 10, [3, 1, 4, 1, 5, 9, 2, 6]),
    ("period2_n5", 2, [1, 2, 4, 3, 5]),
    ("period6_n3_ones", 6, [1, 1, 1]),
    ("period6_n3_line", 6, [1, 2, 3]),
    ("period6_n3_bent", 6, [1, 2, 4]),
    ("period6_n2_ones", 6, [1, 1]),
    ("period6_n2_line", 6, [1, 2]),
]

if __name__ == "__main__":
    for name, period, series in CASES:
        values = trend(coefficient_block(period), [float(v) for v in series])
        print(name, ", ".join(hex_bits(v) for v in values))
        print("   ", ", ".join(repr(v) for v in values))
    hand = [1.0, 2.0, -2.0, float("nan"), -4.0, 6.0, 7.0]
    for series in ([1.0, 2.0, 4.0, 3.0, 5.0], [1.0, 2.0, 4.0]):
        values = trend(hand, series)
        print("hand_block", ", ".join(hex_bits(v) for v in values))
        print("   ", ", ".join(repr(v) for v in values))
