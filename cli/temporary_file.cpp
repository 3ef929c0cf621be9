#include "temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "cli_error.h"

namespace quillane::cli {

namespace {

// The paths a signal handler removes. Written only with the handled signals blocked, read only
// by the handler, so a handler never sees half a path.
constexpr int slotCount = 4;
char slotPath[slotCount][PATH_MAX];
volatile sig_atomic_t slotUsed[slotCount];

// Every signal whose default action ends the process and that a handler may catch. SIGXFSZ
// is not among them: it is ignored, so that a write past the file size limit fails with EFBIG
// and is reported like any other write error.
const int cleanedSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE, SIGQUIT,   SIGALRM,
                              SIGUSR1, SIGUSR2, SIGXCPU, SIGPROF, SIGVTALRM};

sigset_t handledSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signalNumber : cleanedSignals) sigaddset(&set, signalNumber);
  return set;
}

// Runs with every handled signal blocked (the action's mask), so a second one waits until
// the paths are removed; SA_RESETHAND has restored the default action, which the signal,
// raised again and unblocked, then takes.
extern "C" void removeTemporariesAndReraise(int signalNumber) {
  for (int slot = 0; slot < slotCount; ++slot) {
    if (slotUsed[slot]) unlink(slotPath[slot]);
  }
  raise(signalNumber);
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, signalNumber);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);
}

using SignalsBlocked = HandledSignalsBlocked;

// Where an unnamed file's contents can be linked from.
std::string descriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

std::string reason(int error) { return std::strerror(error); }

std::string randomTag() {
  static std::mt19937_64 generator{std::random_device{}() ^
                                   (static_cast<unsigned long long>(getpid()) << 32)};
  const char* const letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string tag;
  for (int i = 0; i < 6; ++i) tag += letters[generator() % 62];
  return tag;
}

mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

HandledSignalsBlocked::HandledSignalsBlocked() {
  const sigset_t set = handledSet();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

HandledSignalsBlocked::~HandledSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void installTemporaryFileCleanup() {
  for (int signalNumber : cleanedSignals) {
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndReraise;
    action.sa_mask = handledSet();
    action.sa_flags = SA_RESETHAND;
    sigaction(signalNumber, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

void writeFully(int descriptor, const std::string& text, const std::string& name) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(descriptor, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw InputError(name + ": write error: " + reason(errno));
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// A fresh name in the directory for the file: its path recorded in a free slot (with the
// handled signals blocked) and the file created or linked there by `make`, which returns
// whether it made the name and otherwise leaves errno. Throws when no name can be made.
template <class Make>
void nameInSlot(const std::string& directory, const std::string& target, std::string& path,
                int& slotOut, Make&& make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = directory + "/.quillane-" + randomTag();
    if (candidate.size() >= PATH_MAX) {
      throw InputError(target + ": cannot create a temporary file in " + directory +
                       ": the path is too long");
    }
    SignalsBlocked blocked;
    int slot = 0;
    while (slot < slotCount && slotUsed[slot]) ++slot;
    if (slot == slotCount) throw InputError(target + ": too many temporary files at once");
    std::memcpy(slotPath[slot], candidate.c_str(), candidate.size() + 1);
    if (make(candidate)) {
      slotUsed[slot] = 1;
      slotOut = slot;
      path = candidate;
      return;
    }
    if (errno != EEXIST) {
      throw InputError(target + ": cannot create a temporary file in " + directory + ": " +
                       reason(errno));
    }
  }
  throw InputError(target + ": cannot create a temporary file in " + directory +
                   ": every name tried exists");
}

TemporaryFile::TemporaryFile(const std::string& directory, const std::string& target)
    : target_(target), directory_(directory) {
  // Linked in later through /proc; without it the file could not be given a name.
  if (access("/proc/self/fd", X_OK) == 0) {
    const int descriptor = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
      descriptor_ = descriptor;
      unnamed_ = true;
      return;
    }
  }
  nameInSlot(directory, target, path_, slot_, [this](const std::string& candidate) {
    descriptor_ =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return descriptor_ >= 0;
  });
}

TemporaryFile::~TemporaryFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (slot_ >= 0) {
    SignalsBlocked blocked;
    unlink(path_.c_str());
    slotUsed[slot_] = 0;
  }
}

void TemporaryFile::write(const std::string& text) { writeFully(descriptor_, text, target_); }

void TemporaryFile::finish(const struct stat* previous, const std::string& previousPath) {
  if (fsync(descriptor_) != 0) throw InputError(target_ + ": cannot flush to disk: " + reason(errno));
  mode_t mode = 0666 & ~currentUmask();
  if (previous != nullptr) {
    mode = previous->st_mode & 07777;
    // Owner first: changing it clears the set-user and set-group bits that fchmod then sets.
    // Only root (or the owner, for a group of its own) may; otherwise the file becomes ours.
    if ((previous->st_uid != geteuid() || previous->st_gid != getegid()) &&
        fchown(descriptor_, previous->st_uid, previous->st_gid) != 0 && errno != EPERM) {
      throw InputError(target_ + ": cannot keep the file's owner: " + reason(errno));
    }
  }
  if (fchmod(descriptor_, mode) != 0) {
    throw InputError(target_ + ": cannot keep the file's mode: " + reason(errno));
  }
  // After the mode: an access ACL sets the group bits to its mask, as they were.
  if (previous != nullptr && !previousPath.empty()) copyExtendedAttributes(previousPath);
  if (unnamed_) return;  // closed once it is linked in
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) throw InputError(target_ + ": close error: " + reason(errno));
}

void TemporaryFile::nameIt() {
  if (!unnamed_) return;
  const std::string source = descriptorPath(descriptor_);
  nameInSlot(directory_, target_, path_, slot_, [&source](const std::string& candidate) {
    return linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
  });
  unnamed_ = false;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) throw InputError(target_ + ": close error: " + reason(errno));
}

void TemporaryFile::copyExtendedAttributes(const std::string& from) {
  const auto kept = [](int error) { return error == ENOTSUP || error == EPERM || error == EACCES; };
  ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size < 0) {
    if (kept(errno)) return;
    throw InputError(target_ + ": cannot read the file's extended attributes: " + reason(errno));
  }
  std::vector<char> names(static_cast<std::size_t>(size) + 1);
  size = listxattr(from.c_str(), names.data(), names.size());
  if (size < 0) throw InputError(target_ + ": cannot read the file's extended attributes: " + reason(errno));
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
    const char* name = names.data() + at;
    const ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) continue;  // gone meanwhile, or not readable by us
    std::vector<char> value(static_cast<std::size_t>(length) + 1);
    const ssize_t got = getxattr(from.c_str(), name, value.data(), value.size());
    if (got < 0) continue;
    if (fsetxattr(descriptor_, name, value.data(), static_cast<std::size_t>(got), 0) != 0 &&
        !kept(errno)) {
      throw InputError(target_ + ": cannot keep the file's extended attribute " + name + ": " +
                       reason(errno));
    }
  }
}

void TemporaryFile::renameOver(const std::string& target) {
  SignalsBlocked blocked;
  nameIt();
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    throw InputError(target_ + ": cannot replace the file: " + reason(errno));
  }
  slotUsed[slot_] = 0;
  slot_ = -1;
}

}  // namespace quillane::cli
