/* A host built against an installed Quillane: it checks the version macros and smooths a
 * short series. Exit status 0 when the trend is 13/12, 13/6, 19/6, 23/6, 19/4 (period 6 makes
 * lambda 1) to within a few units in the last place, and the toolkit's block for period 6 is
 * prepareHPFDLL's. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <quillane.h>
#include <quillane_toolkit.h>

int main(void) {
  double series[5] = {1, 2, 4, 3, 5}, trend[5];
  double prepared[QUILLANE_HP_BLOCK_SIZE] = {0}, fromPeriod[QUILLANE_HP_BLOCK_SIZE] = {0};
  const double expected[5] = {13.0 / 12, 13.0 / 6, 19.0 / 6, 23.0 / 6, 19.0 / 4};
  char version[32];
  int i;
  snprintf(version, sizeof version, "%d.%d.%d.%d", QUILLANE_VERSION_MAJOR, QUILLANE_VERSION_MINOR,
           QUILLANE_VERSION_PATCH, QUILLANE_VERSION_TWEAK);
  if (strcmp(version, QUILLANE_VERSION_STRING) != 0) {
    printf("version macros disagree: %s and %s\n", version, QUILLANE_VERSION_STRING);
    return 1;
  }
  HPFDLL(6, 5, series, trend);
  for (i = 0; i < 5; ++i) {
    if (fabs(trend[i] - expected[i]) > 1e-14) {
      printf("trend[%d] = %.17g, expected %.17g\n", i, trend[i], expected[i]);
      return 1;
    }
  }
  prepareHPFDLL(6, prepared);
  if (quillane_hp_block_from_period(6, fromPeriod) != QUILLANE_OK ||
      memcmp(prepared, fromPeriod, sizeof prepared) != 0) {
    printf("toolkit block for period 6 differs from prepareHPFDLL's\n");
    return 1;
  }
  printf("consumer: Quillane %s, trend and toolkit ok\n", QUILLANE_VERSION_STRING);
  return 0;
}
