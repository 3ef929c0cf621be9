#include "temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include "cli_error.h"

namespace quillane::cli {

namespace {

// The paths a signal handler removes. Written only with the handled signals blocked, read only
// by the handler, so a handler never sees half a path.
constexpr int slotCount = 4;
char slotPath[slotCount][PATH_MAX];
volatile sig_atomic_t slotUsed[slotCount];

const int cleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

extern "C" void removeTemporariesAndReraise(int signalNumber) {
  for (int slot = 0; slot < slotCount; ++slot) {
    if (slotUsed[slot]) unlink(slotPath[slot]);
  }
  // SA_RESETHAND restored the default action; SA_NODEFER lets it act at once.
  raise(signalNumber);
}

// Blocks the handled signals for the lifetime of the object.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : cleanedSignals) sigaddset(&set, signalNumber);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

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

void installTemporaryFileCleanup() {
  for (int signalNumber : cleanedSignals) {
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndReraise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signalNumber, &action, nullptr);
  }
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

TemporaryFile::TemporaryFile(const std::string& directory, const std::string& target)
    : target_(target) {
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
    const int descriptor =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
      slotUsed[slot] = 1;
      slot_ = slot;
      descriptor_ = descriptor;
      path_ = candidate;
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

TemporaryFile::~TemporaryFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (slot_ >= 0) {
    SignalsBlocked blocked;
    unlink(path_.c_str());
    slotUsed[slot_] = 0;
  }
}

void TemporaryFile::write(const std::string& text) { writeFully(descriptor_, text, target_); }

void TemporaryFile::finish(const struct stat* previous) {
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
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) throw InputError(target_ + ": close error: " + reason(errno));
}

void TemporaryFile::renameOver(const std::string& target) {
  SignalsBlocked blocked;
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    throw InputError(target_ + ": cannot replace the file: " + reason(errno));
  }
  slotUsed[slot_] = 0;
  slot_ = -1;
}

}  // namespace quillane::cli
