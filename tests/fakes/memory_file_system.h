#ifndef ZUL_TESTS_FAKES_MEMORY_FILE_SYSTEM_H_
#define ZUL_TESTS_FAKES_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <set>
#include <string>

#include "platform/files.h"

namespace zul {

// An in-memory file system for tests: files are byte strings by path, folders a set of paths.
// Names match ignoring ASCII case in their last component, as on disk.
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<TextFile> OpenText(const std::string& path) override;
  std::unique_ptr<ByteSource> OpenBytes(const std::string& path) override;
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path) override;
  bool ReadPrefix(const std::string& path, size_t max_bytes, std::string* contents) override;
  int WriteAll(const std::string& path, std::string_view contents) override;
  int ReplaceFile(const std::string& path, std::string_view contents) override;
  bool Remove(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  std::string Resolve(const std::string& path) override;

  void AddFile(const std::string& path, std::string contents) {
    files_[path] = std::move(contents);
  }
  void AddDirectory(const std::string& path) { directories_.insert(path); }
  bool Exists(const std::string& path) { return files_.count(Resolve(path)) > 0; }
  // Contents of a file, empty when missing.
  std::string Contents(const std::string& path) {
    auto it = files_.find(Resolve(path));
    return it == files_.end() ? std::string() : it->second;
  }
  const std::map<std::string, std::string>& files() const { return files_; }

 private:
  std::map<std::string, std::string> files_;
  std::set<std::string> directories_;
};

}  // namespace zul

#endif  // ZUL_TESTS_FAKES_MEMORY_FILE_SYSTEM_H_
