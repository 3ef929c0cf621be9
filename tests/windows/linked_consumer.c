/* A C program built as a host builds one against QuillaneToolkit.dll: the header and the build
 * tree's import library, no run-time lookup. On 32-bit x86 the header's __stdcall declarations
 * refer to name@N, which the import library must bind to the DLL's plain export names. Exits 0
 * when every call gives the documented status and value. */
#include <stdio.h>

#include "quillane_toolkit.h"

static int QUILLANE_TOOLKIT_CALL keepGoing(void *context) {
  ++*(int *)context;
  return 1;
}

int main(void) {
  double block[QUILLANE_HP_BLOCK_SIZE] = {0};
  double series[6] = {1.0, 2.0, 4.0, 3.0, 5.0, 6.0}, trend[6] = {0}, model[6] = {0};
  quillane_harmonic_component records[1];
  int polls = 0, failures = 0;
  failures += quillane_hp_block_from_lambda(1600.0, block) != QUILLANE_OK || block[0] != 1600.0;
  failures += quillane_hp_trend_many(block, 6, 1, series, 6, 1, trend, 6, 1) != QUILLANE_OK;
  failures += quillane_hp_trend_weighted(block, 6, series, series, trend) != QUILLANE_OK;
  failures += quillane_harmonic_components_polled(6, 1, 1e-6, series, model, records, keepGoing,
                                                  &polls) != QUILLANE_OK || polls == 0;
  failures += quillane_hp_block_from_period(0, block) != QUILLANE_ERROR_ARGUMENT;
  printf("%s\n", failures == 0 ? "linked consumer: every call as documented" : "FAILED");
  return failures == 0 ? 0 : 1;
}
