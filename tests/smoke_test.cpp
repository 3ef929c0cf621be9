/*
 * Calls four library routines on small fixed inputs and prints chosen results; nothing is
 * asserted, so the test fails only when a call crashes or throws.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cmath>
#include "quillane.h"
TEST(Smoke, Prints) {
  double s[5] = {1, 2, 4, 3, 5}, t[5];
  HPFDLL(6, 5, s, t);
  for (double v : t) std::printf("%.17g\n", v);
  double s2[8] = {3, 1, 4, 1, 5, 9, 2, 6}, t2[8];
  HPFDLL(10, 8, s2, t2);
  for (double v : t2) std::printf("%.6g ", v);
  std::printf("\n");
  double q[50], mo[50];
  for (int k = 0; k < 50; ++k) q[k] = 3 + 2 * std::cos(0.3 * k) + std::sin(0.3 * k);
  calculateQuillaneDll(50, 1, 1e-6, q, mo);
  std::printf("%.10g %.10g\n", mo[0], mo[1]);
  double bs[5] = {10, 12, 11, 13, 12}, bc[5] = {10.5, 11, 11.5, 12, 12.5}, u1[5], l1[5], u2[5], l2[5];
  sigmaBands(5, 1, 2, bs, bc, u1, l1, u2, l2);
  std::printf("%.17g %.17g\n", u1[0], l2[4]);
  // The samples lie exactly on a quadratic, for example y[4] = 2 - 2 + 4 = 4; f starts at zero, so
  // an entry left unwritten prints as 0.
  double y[20], f[20] = {};
  for (int j = 0; j < 20; ++j) y[j] = 2 - 0.5 * j + 0.25 * j * j;
  iRegrV1(10, 3, 2, y, f);
  std::printf("%.17g %.17g %.17g\n", f[3], f[12], f[13]);
  double y1[6] = {1, 3, 2, 5, 4, 6}, f1[6];
  iRegrV1(5, 0, 1, y1, f1);
  for (double v : f1) std::printf("%.17g ", v);
  std::printf("\n");
}
