// Double-double arithmetic: a value as the unevaluated sum hi + lo of two doubles, |lo| at most
// half a unit in the last place of hi, about 106 significant bits. Built from error-free
// transformations in plain double arithmetic (Knuth's two-sum, Dekker's split product: no fused
// multiply-add, which the library never uses), so the results are the same on every platform,
// and no x87 or other extended type is involved. Used where a small table of constants is
// formed once and rounded to doubles, so that its only error is that last rounding. Values
// must stay far from overflow (|x| below about 1e300, where the split would overflow).
#ifndef QUILLANE_REGRESSION_DOUBLE_DOUBLE_H
#define QUILLANE_REGRESSION_DOUBLE_DOUBLE_H

#include "frame/c_math.h"

namespace quillane {

struct DoubleDouble {
  double hi = 0.0, lo = 0.0;

  DoubleDouble() = default;
  DoubleDouble(double value) : hi(value), lo(0.0) {}  // NOLINT: a double is exactly one
  DoubleDouble(double high, double low) : hi(high), lo(low) {}

  // The double nearest the value (hi, since |lo| <= ulp(hi) / 2 after every operation).
  double toDouble() const { return hi; }
};

namespace doubledouble {

// s + e = a + b exactly.
inline DoubleDouble twoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// s + e = a + b exactly, for |a| >= |b| (or a = 0).
inline DoubleDouble quickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// hi + lo = a, each half of the significand (Dekker's split).
inline void split(double a, double& high, double& low) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  high = c - (c - a);
  low = a - high;
}

// p + e = a b exactly.
inline DoubleDouble twoProduct(double a, double b) {
  const double p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

}  // namespace doubledouble

inline DoubleDouble operator+(const DoubleDouble& x, const DoubleDouble& y) {
  const DoubleDouble s = doubledouble::twoSum(x.hi, y.hi);
  const DoubleDouble t = doubledouble::twoSum(x.lo, y.lo);
  DoubleDouble r = doubledouble::quickTwoSum(s.hi, s.lo + t.hi);
  return doubledouble::quickTwoSum(r.hi, r.lo + t.lo);
}

inline DoubleDouble operator-(const DoubleDouble& x) { return {-x.hi, -x.lo}; }
inline DoubleDouble operator-(const DoubleDouble& x, const DoubleDouble& y) { return x + (-y); }

inline DoubleDouble operator*(const DoubleDouble& x, const DoubleDouble& y) {
  const DoubleDouble p = doubledouble::twoProduct(x.hi, y.hi);
  return doubledouble::quickTwoSum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

inline DoubleDouble operator/(const DoubleDouble& x, const DoubleDouble& y) {
  // Three quotient digits, each from the remainder the previous ones leave.
  const double q1 = x.hi / y.hi;
  DoubleDouble r = x - y * DoubleDouble(q1);
  const double q2 = r.hi / y.hi;
  r = r - y * DoubleDouble(q2);
  const double q3 = r.hi / y.hi;
  const DoubleDouble q = doubledouble::quickTwoSum(q1, q2);
  return q + DoubleDouble(q3);
}

inline DoubleDouble& operator+=(DoubleDouble& x, const DoubleDouble& y) { return x = x + y; }
inline DoubleDouble& operator-=(DoubleDouble& x, const DoubleDouble& y) { return x = x - y; }
inline DoubleDouble& operator*=(DoubleDouble& x, const DoubleDouble& y) { return x = x * y; }
inline DoubleDouble& operator/=(DoubleDouble& x, const DoubleDouble& y) { return x = x / y; }

inline bool operator>=(const DoubleDouble& x, const DoubleDouble& y) {
  return x.hi > y.hi || (x.hi == y.hi && x.lo >= y.lo);
}

// The square root of x >= 0: the double root, then one Newton step in double-double.
inline DoubleDouble squareRoot(const DoubleDouble& x) {
  if (!(x.hi > 0.0)) return DoubleDouble(0.0);
  const DoubleDouble root(squareRoot(x.hi));
  return root + (x - root * root) / (DoubleDouble(2.0) * root);
}

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_DOUBLE_DOUBLE_H
