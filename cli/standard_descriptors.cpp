#include "standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quillane::cli {

namespace {

bool closedAtStart[3];

}  // namespace

void holdStandardDescriptors() {
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    closedAtStart[descriptor] = true;
    // open() returns the lowest free number, which is this one.
    ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
  }
}

bool wasClosedAtStart(int descriptor) {
  return descriptor >= 0 && descriptor < 3 && closedAtStart[descriptor];
}

}  // namespace quillane::cli
