#!/usr/bin/env python3
"""The refined harmonic fit against the Cramer-Rao bound, two close tones, and its cost.

Calls quillane_harmonic_fit of the built toolkit library through ctypes:

    python3 tools/harmonic_ml_study/harmonic_ml_study.py build/default/src/toolkit/libquillane_toolkit.so

Prints three tables (markdown):
  1. One tone in white Gaussian noise, random frequency in (0.1 pi, 0.9 pi), amplitude 1,
     random phase: for each N and SNR = A^2 / (2 sigma^2), the mean squared errors of
     frequency, amplitude and phase (at index 0) of each method, in dB above the bound
       var(w) >= 12 / (SNR N (N^2 - 1)),  var(A) >= 2 sigma^2 / N = 1 / (SNR N),
       var(phi) >= 2 (2N - 1) / (SNR N (N + 1)).
  2. Two equal tones half a Fourier bin (pi / N) apart at 20 dB each: the share of trials in
     which each true frequency has an estimate within a quarter bin and the estimates differ.
  3. The threshold: frequency errors over the bound at low SNR for the iteration, the refined
     fit and a global NLS (64-times zero-padded periodogram peak, then golden-section search).
  4. The time of one call of each method and their ratio, per N (one harmonic).
"""
import ctypes
import sys
import time

import numpy as np


class Component(ctypes.Structure):
    _fields_ = [(name, ctypes.c_double) for name in (
        "frequency", "period", "offset", "cos_amplitude", "sin_amplitude", "amplitude",
        "phase", "variance_share")] + [(name, ctypes.c_int32) for name in (
            "passes", "restart_passes", "restarted", "reserved")]


def loader(path):
    lib = ctypes.CDLL(path)
    fit = lib.quillane_harmonic_fit
    fit.restype = ctypes.c_int
    fit.argtypes = [ctypes.c_int32, ctypes.c_int32, ctypes.c_double, ctypes.c_int32,
                    ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(ctypes.c_double),
                    ctypes.POINTER(Component)]

    def call(x, harmonics, method):
        x = np.ascontiguousarray(x, dtype=np.float64)
        model = np.empty_like(x)
        mean = ctypes.c_double()
        records = (Component * harmonics)()
        status = fit(len(x), harmonics, 1e-6, method, x.ctypes.data, model.ctypes.data,
                     ctypes.byref(mean), records)
        assert status == 0, status
        return mean.value, list(records)
    return call


def phase_error(estimate, truth):
    return (estimate - truth + np.pi) % (2 * np.pi) - np.pi


def one_tone(call, sizes, snrs, trials, rng):
    print("| N | SNR dB | method | freq dB | amp dB | phase dB |")
    print("|---|---|---|---|---|---|")
    for n in sizes:
        k = np.arange(n)
        for snr_db in snrs:
            snr = 10 ** (snr_db / 10)
            sigma = np.sqrt(1 / (2 * snr))
            bounds = (12 / (snr * n * (n * n - 1)), 1 / (snr * n),
                      2 * (2 * n - 1) / (snr * n * (n + 1)))
            errors = {0: [], 1: []}
            for _ in range(trials):
                w = rng.uniform(0.1 * np.pi, 0.9 * np.pi)
                phi = rng.uniform(-np.pi, np.pi)
                x = np.cos(w * k - phi) + sigma * rng.standard_normal(n)
                for method in (0, 1):
                    _, (r,) = call(x, 1, method)
                    errors[method].append((r.frequency - w, r.amplitude - 1.0,
                                           phase_error(r.phase, phi)))
            for method in (0, 1):
                e = np.array(errors[method])
                db = 10 * np.log10(np.mean(e * e, axis=0) / np.array(bounds))
                print(f"| {n} | {snr_db} | {'ml' if method else 'iteration'} | "
                      f"{db[0]:+.2f} | {db[1]:+.2f} | {db[2]:+.2f} |")
            sys.stdout.flush()


def global_nls_frequency(x):
    """The one-tone least-squares frequency found globally: the peak of the periodogram of
    the centred series zero-padded to 64 N, then a golden-section search of the concentrated
    residual sum of squares over one padded bin on either side."""
    n = len(x)
    k = np.arange(n)
    d = x - x.mean()
    grid = 64 * n
    power = np.abs(np.fft.rfft(d, grid)) ** 2
    power[0] = 0.0
    w0 = 2 * np.pi * np.argmax(power) / grid

    def rss(w):
        design = np.column_stack([np.ones(n), np.cos(w * k), np.sin(w * k)])
        beta, *_ = np.linalg.lstsq(design, x, rcond=None)
        r = x - design @ beta
        return r @ r
    lo, hi = w0 - 2 * np.pi / grid, w0 + 2 * np.pi / grid
    ratio = (np.sqrt(5) - 1) / 2
    c, e = hi - ratio * (hi - lo), lo + ratio * (hi - lo)
    fc, fe = rss(c), rss(e)
    for _ in range(40):
        if fc < fe:
            hi, e, fe = e, c, fc
            c = hi - ratio * (hi - lo)
            fc = rss(c)
        else:
            lo, c, fc = c, e, fe
            e = lo + ratio * (hi - lo)
            fe = rss(e)
    return (lo + hi) / 2


def threshold(call, sizes, snrs, trials, rng):
    """Frequency MSE over the bound near the threshold: iteration, ml, and the global NLS."""
    print("| N | SNR dB | iteration dB | ml dB | global NLS dB |")
    print("|---|---|---|---|---|")
    for n in sizes:
        k = np.arange(n)
        for snr_db in snrs:
            snr = 10 ** (snr_db / 10)
            sigma = np.sqrt(1 / (2 * snr))
            bound = 12 / (snr * n * (n * n - 1))
            errors = {0: [], 1: [], "nls": []}
            for _ in range(trials):
                w = rng.uniform(0.1 * np.pi, 0.9 * np.pi)
                x = np.cos(w * k - rng.uniform(-np.pi, np.pi)) + sigma * rng.standard_normal(n)
                for method in (0, 1):
                    errors[method].append(call(x, 1, method)[1][0].frequency - w)
                errors["nls"].append(global_nls_frequency(x) - w)
            db = {key: 10 * np.log10(np.mean(np.square(v)) / bound) for key, v in errors.items()}
            print(f"| {n} | {snr_db} | {db[0]:+.2f} | {db[1]:+.2f} | {db['nls']:+.2f} |")
            sys.stdout.flush()


def two_tones(call, n, trials, rng):
    k = np.arange(n)
    separation = np.pi / n
    sigma = np.sqrt(1 / (2 * 100.0))
    resolved = {0: 0, 1: 0}
    for _ in range(trials):
        w = rng.uniform(0.2 * np.pi, 0.8 * np.pi)
        truth = np.array([w, w + separation])
        phases = rng.uniform(-np.pi, np.pi, 2)
        x = (np.cos(truth[0] * k - phases[0]) + np.cos(truth[1] * k - phases[1])
             + sigma * rng.standard_normal(n))
        for method in (0, 1):
            _, records = call(x, 2, method)
            estimates = np.sort([r.frequency for r in records])
            if np.all(np.abs(estimates - truth) < separation / 2):
                resolved[method] += 1
    print(f"| {n} | {100 * resolved[0] / trials:.1f}% | {100 * resolved[1] / trials:.1f}% |")


def cost(call, sizes, rng, repeats):
    print("| N | iteration us | ml us | ratio |")
    print("|---|---|---|---|")
    for n in sizes:
        k = np.arange(n)
        x = np.cos(0.7 * k - 0.3) + 0.1 * rng.standard_normal(n)
        times = {}
        for method in (0, 1):
            call(x, 1, method)
            best = float("inf")
            for _ in range(5):
                start = time.perf_counter()
                for _ in range(repeats):
                    call(x, 1, method)
                best = min(best, (time.perf_counter() - start) / repeats)
            times[method] = best
        print(f"| {n} | {1e6 * times[0]:.1f} | {1e6 * times[1]:.1f} | "
              f"{times[1] / times[0]:.2f} |")


def main():
    call = loader(sys.argv[1])
    trials = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    rng = np.random.default_rng(2026)
    one_tone(call, [32, 128, 512, 2048, 8192], [5, 10, 20, 30, 40], trials, rng)
    print()
    print("| N | iteration resolved | ml resolved |")
    print("|---|---|---|")
    for n in (64, 128, 512):
        two_tones(call, n, trials, rng)
    print()
    threshold(call, [32, 128], [0, 1, 2, 3, 4, 5, 6], trials, rng)
    print()
    cost(call, [512, 2048, 8192], rng, 20)


if __name__ == "__main__":
    main()
