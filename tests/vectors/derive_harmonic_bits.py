#!/usr/bin/env python3
"""Derives the harmonic-model bit patterns in harmonic_vectors.h without the library.

Python floats are IEEE doubles and every operation below is rounded on its own, so following
the documented order of operations gives the results to the last bit: the mean as the sum times
1/N, the Quinn-Fernandes passes with their running sums M and L, omega = acos(alpha * 0.5), the
eight sums of the fit turned into means by 1/N, the centred moments and the one reciprocal, and
the model update (sin(t) b + (cos(t) a + m)) + model[k]. math.sin, math.cos and math.acos are the
C library's functions, so the bits hold where the C library gives the same results as the one
the script ran against (glibc 2.36 here).

Run: /usr/bin/python3 derive_harmonic_bits.py   (prints the hex patterns per worked case)
"""
import math
import struct

PASS_CAP = 5001


def iterate_frequency(series, model, tolerance):
    n = len(series)
    u = [0.0] * n
    u[0] = series[0] - model[0]
    first_square = u[0] * u[0]
    e1 = series[1] - model[1]
    alpha, previous, passes = 2.0, 0.0, 0
    while abs(previous - alpha) > tolerance and passes < PASS_CAP:
        previous = alpha
        u[1] = alpha * u[0] + e1
        m = u[1] * u[0]
        l = first_square
        for j in range(2, n):
            e = series[j] - model[j]
            u[j] = (e + alpha * u[j - 1]) - u[j - 2]
            m = m + u[j - 1] * (u[j - 2] + u[j])
            l = l + u[j - 1] * u[j - 1]
        passes += 1
        alpha = m / l
    return alpha, passes


def fit_harmonic(series, model, omega, w):
    sums = [0.0] * 8
    for i in range(len(series)):
        t = float(i) * omega
        c, s, e = math.cos(t), math.sin(t), series[i] - model[i]
        for k, term in enumerate((c, s, c * c, s * s, s * c, e, c * e, s * e)):
            sums[k] = sums[k] + term
    mc, ms, mcc, mss, msc, me, mce, mse = (w * v for v in sums)
    if omega == 0.0:
        return me, 0.0, 0.0
    a_ = msc - ms * mc
    b_ = mss - ms * ms
    d_ = mcc - mc * mc
    p_ = mse - me * ms
    q_ = mce - me * mc
    r = 1.0 / (a_ * a_ - d_ * b_)
    cos_amp = (p_ * a_ - b_ * q_) * r
    sin_amp = (a_ * q_ - d_ * p_) * r
    return (me - mc * cos_amp) - ms * sin_amp, cos_amp, sin_amp


def acos_half(alpha):
    x = alpha * 0.5
    return math.acos(x) if -1.0 <= x <= 1.0 else math.nan


def harmonic_model(series, harmonics, tolerance):
    n = len(series)
    w = 1.0 / float(n)
    total = 0.0
    for v in series:
        total = total + v
    model = [total * w] * n
    cells = []
    for _ in range(harmonics):
        alpha, passes = iterate_frequency(series, model, tolerance)
        omega = acos_half(alpha)
        m, a, b = fit_harmonic(series, model, omega, w)
        cells.append((alpha, passes, omega, m, a, b))
        for k in range(n):
            t = float(k) * omega
            model[k] = (math.sin(t) * b + (math.cos(t) * a + m)) + model[k]
    return model, cells


def bits_digest(values):
    """FNV-1a over the 64-bit patterns in index order, as bitsDigest in harmonic_vectors.h."""
    digest = 0xCBF29CE484222325
    for v in values:
        (pattern,) = struct.unpack("<Q", struct.pack("<d", v))
        for byte in range(8):
            digest ^= (pattern >> (8 * byte)) & 0xFF
            digest = (digest * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return digest


def sampled(n, offset, cos_amp, sin_amp, frequency):
    out = []
    for k in range(n):
        t = frequency * float(k)
        out.append((offset + cos_amp * math.cos(t)) + sin_amp * math.sin(t))
    return out


def main():
    for n in (50, 200):
        series = sampled(n, 3.0, 2.0, 1.0, 0.3)
        model, [(alpha, passes, omega, m, a, b)] = harmonic_model(series, 1, 1e-6)
        print(f"sinusoid N={n}: passes {passes}")
        for name, v in (("alpha", alpha), ("omega", omega), ("offset", m), ("cosAmplitude", a),
                        ("sinAmplitude", b), ("model[0]", model[0]), ("model[1]", model[1]),
                        ("model[N-1]", model[-1])):
            print(f"  {name:13} {v.hex():24} {v!r}")
        print(f"  model digest  0x{bits_digest(model):016X}")
    for n, omega, m, a, b in ((20, 0.7, 0.5, -1.2, 2.0), (3, 2.0, -0.25, 0.75, 1.5),
                              (64, 2.9, 4.0, 0.5, -0.125)):
        series = []
        for i in range(n):
            t = float(i) * omega
            series.append((m + a * math.cos(t)) + b * math.sin(t))
        fit = fit_harmonic(series, [0.0] * n, omega, 1.0 / float(n))
        print(f"exact fit N={n} omega={omega}: " + ", ".join(v.hex() for v in fit))


if __name__ == "__main__":
    main()
