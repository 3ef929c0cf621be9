/* A C host: the public header must compile as strict C, and the routines must be callable from
 * C with the results a C++ host gets. Exits non-zero on any difference. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "quillane.h"

enum { count = 200 };

int main(void) {
  double series[count], trend[count], window[count], block[7];
  int i;
  for (i = 0; i < count; ++i) series[i] = sin(0.1 * i) + 0.01 * i;

  HPFDLL(40, count, series, trend);
  memset(block, 0, sizeof block);
  prepareHPFDLL(40, block);
  HPFDLLnoLambda(0, count, 0, block, series, window);

  if (memcmp(trend, window, sizeof trend) != 0) {
    fprintf(stderr, "HPFDLLnoLambda with a prepared block differs from HPFDLL\n");
    return 1;
  }
  for (i = 0; i < count; ++i) {
    if (!(fabs(trend[i] - series[i]) < 2.0)) {
      fprintf(stderr, "trend[%d] = %.17g is not a trend of %.17g\n", i, trend[i], series[i]);
      return 1;
    }
  }
  printf("Quillane %s: trend from C matches\n", QUILLANE_VERSION_STRING);
  return 0;
}
