/*
 * Supplies CSV bytes from a file, standard input or memory through one read call that returns 0 at
 * the end. FileSource settles the name, identity and size while it is constructed, so a bad input
 * fails before the first read.
 */
#include "input_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli_error.h"
#include "standard_descriptors.h"

namespace quillane::cli {

FileSource::FileSource(const std::string& path) {
  if (path == "-") {
    name_ = "<stdin>";
    // A file opened later can be given descriptor 0, so reading from it would not reveal that
    // standard input was closed.
    if (wasClosedAtStart(0)) {
      throw InputError("<stdin>: standard input is closed: there is nothing to read (give a "
                       "file, or - with input redirected)");
    }
    descriptor_ = 0;
  } else {
    name_ = path;
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) {
      throw InputError(path + ": cannot open the file for reading: " + std::strerror(errno));
    }
    owned_ = true;
  }
  struct stat status {};
  if (fstat(descriptor_, &status) != 0) {
    // The error number is saved because close may change it. The destructor does not run when a
    // constructor throws, so the descriptor is closed here.
    const int error = errno;
    if (owned_) ::close(descriptor_);
    descriptor_ = -1;
    throw InputError(name_ + ": " + std::strerror(error));
  }
  // Opening a directory for reading succeeds, so it has to be turned away here.
  if (S_ISDIR(status.st_mode)) {
    if (owned_) ::close(descriptor_);
    descriptor_ = -1;
    throw InputError(name_ + ": is a directory, not a CSV file");
  }
  identity_ = {true, status.st_dev, status.st_ino, S_ISREG(status.st_mode)};
  // Pipes and terminals keep size 0.
  if (S_ISREG(status.st_mode)) size_ = static_cast<std::size_t>(status.st_size);
}

FileSource::~FileSource() {
  if (owned_ && descriptor_ >= 0) ::close(descriptor_);
}

std::size_t FileSource::read(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(descriptor_, buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    throw InputError(name_ + ": read error: " + std::strerror(errno));
  }
}

// Only the pointer is kept, so the text must end in a NUL and outlive this object.
TextSource::TextSource(const char* text, std::string name) : next_(text), left_(std::strlen(text)) {
  name_ = std::move(name);
  size_ = left_;
}

std::size_t TextSource::read(char* buffer, std::size_t capacity) {
  const std::size_t count = capacity < left_ ? capacity : left_;
  std::memcpy(buffer, next_, count);
  next_ += count;
  left_ -= count;
  return count;
}

}  // namespace quillane::cli
