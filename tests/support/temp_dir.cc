/*
 * Makes a private folder with mkdtemp under the system's temporary folder, reads and writes files
 * by names relative to it, and removes it whole on destruction.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zul::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zul-XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  // The trailing slash lets Write, Read and callers join names by plain concatenation.
  path_ = std::string(made ? made : pattern.c_str()) + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Errors are ignored so that the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, std::string_view contents) const {
  std::filesystem::path full = path_ + name;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return full.string();
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + name, std::ios::binary);
  std::ostringstream contents;
  // A missing file leaves the stream failed and the result empty.
  contents << in.rdbuf();
  return contents.str();
}

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ + name);
}

}  // namespace zul::testing
