#ifndef ZUL_PLATFORM_READ_ONCE_FILES_H_
#define ZUL_PLATFORM_READ_ONCE_FILES_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace zul {

// `files`, but each text file is read once: OpenText hands out the lines the first opening of
// that path read (or fails again as it did), and everything else goes to `files` as it is. For
// start-up, which takes several values from each profile; the lines are kept as long as the
// object lives, so it should not outlive the moment the values are read.
class ReadOnceFiles final : public FileSystem {
 public:
  explicit ReadOnceFiles(FileSystem& files) : files_(files) {}

  std::unique_ptr<TextFile> OpenText(const std::string& path) override;
  std::unique_ptr<ByteSource> OpenBytes(const std::string& path, OpenFailure* failure) override {
    return files_.OpenBytes(path, failure);
  }
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path) override {
    return files_.OpenBinary(path);
  }
  std::unique_ptr<BinaryFile> OpenLocked(const std::string& path) override {
    return files_.OpenLocked(path);
  }
  void RestoreOnEndingSignal(const std::string& path, std::string_view expected,
                             std::string_view restored) override {
    files_.RestoreOnEndingSignal(path, expected, restored);
  }
  bool ReadPrefix(const std::string& path, size_t max_bytes, std::string* contents) override {
    return files_.ReadPrefix(path, max_bytes, contents);
  }
  [[nodiscard]] Fault WriteAll(const std::string& path, std::string_view contents) override {
    return files_.WriteAll(path, contents);
  }
  [[nodiscard]] Fault ReplaceFile(const std::string& path, std::string_view contents) override {
    return files_.ReplaceFile(path, contents);
  }
  bool Remove(const std::string& path) override { return files_.Remove(path); }
  bool IsDirectory(const std::string& path) override { return files_.IsDirectory(path); }
  bool CanWriteIn(const std::string& path) override { return files_.CanWriteIn(path); }
  std::string Resolve(const std::string& path) override { return files_.Resolve(path); }

 private:
  FileSystem& files_;
  // The lines of each path opened, none for a path that could not be opened.
  std::map<std::string, std::optional<std::vector<std::string>>> read_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_READ_ONCE_FILES_H_
