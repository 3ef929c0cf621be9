// quillane_status_text with any int: never NULL, a terminated text, the same address on every
// call, and "unknown status" exactly for the values that are no status.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quillane_toolkit.h"
#include "support/fuzz_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const int status = input.anyInteger();
  const char* text = quillane_status_text(status);
  require(text != nullptr, "quillane_status_text gave NULL");
  require(std::strlen(text) > 0 && std::strlen(text) < 200, "quillane_status_text gave no sentence");
  require(text == quillane_status_text(status), "quillane_status_text moved its text");
  const bool known = status >= QUILLANE_OK && status <= QUILLANE_ERROR_ILL_CONDITIONED;
  require((std::strcmp(text, "unknown status") == 0) == !known,
          "quillane_status_text named a status wrongly");
  return 0;
}
