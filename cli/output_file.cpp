#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "cli_error.h"
#include "standard_descriptors.h"
#include "temporary_file.h"

namespace quillane::cli {

namespace {

// Where a target's text goes once the links in its path are followed.
struct Destination {
  enum Kind { descriptor, inPlace, replace } kind = replace;
  int fd = -1;           // descriptor: an open descriptor of the command (standard output)
  std::string path;      // inPlace and replace: the file itself, links followed
  bool exists = false;   // replace: whether there is a file to take the mode and owner of
  struct stat status {};
};

std::string reason(int error) { return std::strerror(error); }

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The descriptor a path stands for: /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N. These
// name an open file of the command itself, which is written through that descriptor (so a
// shell's redirection, append mode included, is honoured) and never replaced.
std::optional<int> descriptorNamed(const std::string& path) {
  if (path == "-" || path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
    const std::size_t length = std::strlen(prefix);
    if (path.compare(0, length, prefix) != 0 || path.size() == length || path.size() > length + 6) continue;
    if (path.find_first_not_of("0123456789", length) != std::string::npos) continue;
    return std::stoi(path.substr(length));
  }
  return std::nullopt;
}

// The rule the kernel's protected_symlinks setting applies: in a sticky, world-writable
// directory (/tmp) a link is followed only when it belongs to the one following it or to the
// directory's owner, so that a link another user planted there cannot redirect a write of
// ours (root's included) to a file of our own.
void refusePlantedLink(const std::string& option, const std::string& path, const std::string& link,
                       const struct stat& linkStatus) {
  struct stat directory {};
  if (stat(directoryOf(link).c_str(), &directory) != 0) return;
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  if (!shared || linkStatus.st_uid == geteuid() || linkStatus.st_uid == directory.st_uid) return;
  throw InputError(option + " " + path + ": the symbolic link " + link +
                   " belongs to another user in a sticky, world-writable directory: it is not "
                   "followed (a link planted there could redirect the write); remove it or "
                   "give another path");
}

Destination resolve(const std::string& option, const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    if (const auto fd = descriptorNamed(current)) return {Destination::descriptor, *fd, {}, false, {}};
    struct stat link {};
    if (lstat(current.c_str(), &link) != 0) {
      if (errno == ENOENT) return {Destination::replace, -1, current, false, {}};
      throw InputError(option + " " + path + ": " + reason(errno));
    }
    if (S_ISLNK(link.st_mode)) {
      refusePlantedLink(option, path, current, link);
      std::string target(PATH_MAX, '\0');
      const ssize_t length = readlink(current.c_str(), target.data(), target.size());
      if (length < 0) throw InputError(option + " " + path + ": " + reason(errno));
      target.resize(static_cast<std::size_t>(length));
      current = target.front() == '/' ? target : directoryOf(current) + "/" + target;
      continue;
    }
    Destination destination{S_ISREG(link.st_mode) ? Destination::replace : Destination::inPlace,
                            -1, current, true, link};
    return destination;
  }
  throw InputError(option + " " + path + ": " + reason(ELOOP));
}

// The absolute path a new file would get, for comparing targets that do not exist yet.
std::string spelledOut(const std::string& path) {
  std::error_code failed;
  const auto absolute = std::filesystem::absolute(path, failed);
  if (failed) return path;
  const auto canonical = std::filesystem::weakly_canonical(absolute, failed);
  return (failed ? absolute.lexically_normal() : canonical).string();
}

bool sameTarget(const std::string& a, const std::string& b) {
  const auto fdA = descriptorNamed(a), fdB = descriptorNamed(b);
  if (fdA || fdB) {
    if (fdA && fdB && *fdA == *fdB) return true;
    // /dev/stdout and a file that standard output is redirected to are one file.
    const FileIdentity one = identityOfPath(fdA ? "/dev/fd/" + std::to_string(*fdA) : a);
    const FileIdentity other = identityOfPath(fdB ? "/dev/fd/" + std::to_string(*fdB) : b);
    return one == other;
  }
  const FileIdentity one = identityOfPath(a), other = identityOfPath(b);
  if (one.known || other.known) return one == other;
  return spelledOut(resolve("", a).path) == spelledOut(resolve("", b).path);
}

void emit(const OutputTarget& target, const TextSink& sink) {
  if (target.produce) {
    target.produce(sink);
  } else {
    sink(target.text);
  }
}

}  // namespace

FileIdentity identityOfPath(const std::string& path) {
  struct stat status {};
  const std::optional<int> fd = descriptorNamed(path);
  if (fd ? fstat(*fd, &status) != 0 : stat(path.c_str(), &status) != 0) return {};
  return {true, status.st_dev, status.st_ino, S_ISREG(status.st_mode)};
}

void checkOutputTargets(const std::vector<OutputTarget>& targets, const FileIdentity& input) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const OutputTarget& target = targets[i];
    const FileIdentity identity = identityOfPath(target.path);
    // Only a regular file can be lost this way; reading a FIFO or terminal that is also
    // written is the caller's own arrangement.
    if (identity == input && identity.regular) {
      throw UsageError(target.option + " " + target.path +
                       " names the input file: writing it would destroy the data read; give "
                       "another path");
    }
    for (std::size_t j = 0; j < i; ++j) {
      const OutputTarget& earlier = targets[j];
      if (!sameTarget(earlier.path, target.path)) continue;
      if (descriptorNamed(earlier.path) == 1 && descriptorNamed(target.path) == 1) {
        throw UsageError(target.option + " " + target.path + ": " + earlier.option +
                         " goes to standard output too; give one of them a file");
      }
      throw UsageError(earlier.option + " " + earlier.path + " and " + target.option + " " +
                       target.path + " name the same file: give each a path of its own");
    }
  }
}

void writeOutputs(const std::vector<OutputTarget>& targets) {
  std::vector<Destination> destinations;
  for (const OutputTarget& target : targets) destinations.push_back(resolve(target.option, target.path));

  // Every replacement is complete on disk before anything is written or renamed.
  std::vector<std::unique_ptr<TemporaryFile>> temporaries(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Destination& destination = destinations[i];
    if (destination.kind != Destination::replace) continue;
    temporaries[i] = std::make_unique<TemporaryFile>(directoryOf(destination.path), targets[i].path);
    TemporaryFile& temporary = *temporaries[i];
    emit(targets[i], [&temporary](const std::string& piece) { temporary.write(piece); });
    temporaries[i]->finish(destination.exists ? &destination.status : nullptr, destination.path);
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Destination& destination = destinations[i];
    const std::string name = targets[i].path == "-" ? "<stdout>" : targets[i].path;
    if (destination.kind == Destination::descriptor) {
      std::cout.flush();
      if (wasClosedAtStart(destination.fd)) {
        throw InputError(name + ": the descriptor is closed: there is nowhere to write");
      }
      const int fd = destination.fd;
      emit(targets[i], [fd, &name](const std::string& piece) { writeFully(fd, piece, name); });
    } else if (destination.kind == Destination::inPlace) {
      const int fd = ::open(destination.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) throw InputError(name + ": cannot open for writing: " + reason(errno));
      try {
        emit(targets[i], [fd, &name](const std::string& piece) { writeFully(fd, piece, name); });
      } catch (...) {
        ::close(fd);
        throw;
      }
      if (::close(fd) != 0) throw InputError(name + ": close error: " + reason(errno));
    }
  }
  // Unnamed temporaries get their names (and are closed) all before the first rename, and no
  // handled signal can come between a name and its rename.
  const HandledSignalsBlocked blocked;
  for (const auto& temporary : temporaries) {
    if (temporary) temporary->nameIt();
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!temporaries[i]) continue;
    temporaries[i]->renameOver(destinations[i].path);
    // The rename is durable once the directory that holds the new entry is synced. A file
    // system that cannot sync a directory (EINVAL) makes no such promise to keep.
    const std::string directory = directoryOf(destinations[i].path);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      const bool synced = fsync(fd) == 0 || errno == EINVAL;
      const int error = errno;
      ::close(fd);
      if (!synced) throw InputError(targets[i].path + ": cannot sync the directory: " + reason(error));
    }
  }
}

void installCleanupOnSignals() { installTemporaryFileCleanup(); }

}  // namespace quillane::cli
