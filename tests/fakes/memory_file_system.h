#ifndef ZUL_TESTS_FAKES_MEMORY_FILE_SYSTEM_H_
#define ZUL_TESTS_FAKES_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace zul {

// An in-memory file system for tests: files are byte strings by path, folders a set of paths.
// It keeps the contract of the real one: names match ignoring ASCII case in their last
// component, files are created only in folders that exist (the folders of every file added are
// there, and the current folder "" and "/" always), and a file open as binary keeps its bytes
// when it is removed. It can be told to fail writes, as a full disk does.
class MemoryFileSystem : public FileSystem {
 public:
  // Writes are counted from 1: WriteAll, ReplaceFile, and WriteAt of the binary files it opens.
  // From write `write_number` on, `times` writes in a row (kEveryWrite: all) fail with `fault`.
  // A failing WriteAll or WriteAt has stored the first `bytes_taken` bytes of its data, as a
  // write to a full disk does; a failing ReplaceFile leaves the old file as it was.
  static constexpr int kEveryWrite = -1;
  struct WriteFailure {
    int write_number = 0;  // 0: never
    Fault fault = Fault::kDiskFull;
    size_t bytes_taken = 0;
    int times = 1;
  };
  void FailWrite(WriteFailure failure) { writes_->failure = failure; }
  // Writes so far, failed ones included.
  int writes() const { return writes_->count; }

  // The count and the failure, shared with the binary files open on this file system.
  struct Writes {
    WriteFailure failure;
    int count = 0;
    // Counts a write of `size` bytes: the fault when it fails, and in `stored` how many of the
    // bytes to keep.
    Fault Next(size_t size, size_t* stored);
  };

  std::unique_ptr<TextFile> OpenText(const std::string& path) override;
  std::unique_ptr<ByteSource> OpenBytes(const std::string& path, OpenFailure* failure) override;
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path) override;
  bool ReadPrefix(const std::string& path, size_t max_bytes, std::string* contents) override;
  Fault WriteAll(const std::string& path, std::string_view contents) override;
  Fault ReplaceFile(const std::string& path, std::string_view contents) override;
  bool Remove(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  std::string Resolve(const std::string& path) override;

  // Adds the file, and its folders.
  void AddFile(const std::string& path, std::string contents);
  // Adds the folder (a final "/" or none) and the folders it lies in.
  void AddDirectory(const std::string& path);
  bool Exists(const std::string& path) { return files_.count(Resolve(path)) > 0; }
  // Contents of a file, empty when missing.
  std::string Contents(const std::string& path) {
    auto it = files_.find(Resolve(path));
    return it == files_.end() ? std::string() : *it->second;
  }
  const std::map<std::string, std::shared_ptr<std::string>>& files() const { return files_; }

 private:
  // The file at the resolved `path`, created empty when missing; null when its folder is missing.
  std::shared_ptr<std::string> Create(const std::string& path);

  // Shared with the binary files open on them, which outlive a removal as on disk.
  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::set<std::string> directories_;  // without a final "/"
  std::shared_ptr<Writes> writes_ = std::make_shared<Writes>();
};

}  // namespace zul

#endif  // ZUL_TESTS_FAKES_MEMORY_FILE_SYSTEM_H_
