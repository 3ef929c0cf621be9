// The toolkit's status texts: one fixed sentence per status, for hosts' messages.
#include "quillane_toolkit.h"

extern "C" {

// The texts are string literals: they live as long as the library is loaded, and the caller must
// not free or change them.
QUILLANE_TOOLKIT_API const char* QUILLANE_TOOLKIT_CALL quillane_status_text(int status) {
  switch (status) {
    case QUILLANE_OK:
      return "done";
    case QUILLANE_ERROR_ARGUMENT:
      return "an argument lies outside the function's contract";
    case QUILLANE_ERROR_NO_MEMORY:
      return "working storage could not be obtained";
    case QUILLANE_ERROR_TOO_FEW_WEIGHTS:
      return "fewer than two positive weights: the trend is not determined";
    case QUILLANE_STOPPED:
      return "stopped at the caller's request, nothing written";
    case QUILLANE_ERROR_ILL_CONDITIONED:
      return "the weights are too small beside lambda: the weighted trend cannot be resolved in "
             "double precision";
    // The parameter is a plain int, so a value matching none of the cases above ends here, and the
    // result is never null.
    default:
      return "unknown status";
  }
}

}  // extern "C"
