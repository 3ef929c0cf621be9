// Where the CSV text comes from: a file, standard input, or text held in memory (the bundled
// sample). Reads are unbuffered system reads into the caller's buffer, so that every failure
// is seen and reported with the file's name and the reason, never taken for the end.
#ifndef QUILLANE_CLI_INPUT_SOURCE_H
#define QUILLANE_CLI_INPUT_SOURCE_H

#include <cstddef>
#include <string>

#include "output_file.h"

namespace quillane::cli {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Up to `capacity` bytes into `buffer`; 0 at the end. Throws InputError on a read error.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
  const std::string& name() const { return name_; }    // as messages name it
  FileIdentity identity() const { return identity_; }  // unknown for text in memory
  std::size_t size() const { return size_; }           // 0 when not known in advance

 protected:
  std::string name_;
  FileIdentity identity_;
  std::size_t size_ = 0;
};

// `path`, or standard input for "-" (named "<stdin>"). Throws InputError, with its own message
// for a missing file, a directory, and a closed standard input.
class FileSource : public InputSource {
 public:
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  int descriptor_ = -1;
  bool owned_ = false;
};

class TextSource : public InputSource {
 public:
  TextSource(const char* text, std::string name);
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  const char* next_;
  std::size_t left_;
};

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_INPUT_SOURCE_H
