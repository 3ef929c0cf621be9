#include "output_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <system_error>

#include "cli_error.h"

namespace quillane::cli {

namespace {

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  std::random_device entropy;
  const auto tag = std::to_string(entropy()) + std::to_string(entropy());
  auto name = target.filename();
  name += ".tmp-" + tag;
  return target.parent_path() / name;
}

}  // namespace

void writeWholeFile(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text;
    std::cout.flush();
    if (!std::cout) throw InputError("<stdout>: write error");
    return;
  }
  const std::filesystem::path target(path);
  const std::filesystem::path temporary = temporaryBeside(target);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw InputError(path + ": cannot create a file in that directory");
    out << text;
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw InputError(path + ": write error");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw InputError(path + ": cannot replace the file: " + error.message());
  }
}

}  // namespace quillane::cli
