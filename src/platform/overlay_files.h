#ifndef ZUL_PLATFORM_OVERLAY_FILES_H_
#define ZUL_PLATFORM_OVERLAY_FILES_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/files.h"

namespace zul {

// `files`, but the paths of `fixed` read as given there, exactly as named: a file with its bytes,
// or (nothing) a missing file. For running a listing again with the files it had; everything
// else, and writing whole files, goes to `files`.
class OverlayFiles final : public FileSystem {
 public:
  OverlayFiles(FileSystem& files, std::map<std::string, std::optional<std::string>> fixed)
      : files_(files), fixed_(std::move(fixed)) {}

  std::unique_ptr<TextFile> OpenText(const std::string& path) override;
  std::unique_ptr<ByteSource> OpenBytes(const std::string& path, OpenFailure* failure) override;
  // A fixed file opens as a copy of its bytes, which writes change and nothing keeps; a missing
  // one does not open (it is not created).
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path) override;
  std::unique_ptr<BinaryFile> OpenLocked(const std::string& path) override {
    return files_.OpenLocked(path);
  }
  void RestoreOnEndingSignal(const std::string& path, std::string_view expected,
                             std::string_view restored) override {
    files_.RestoreOnEndingSignal(path, expected, restored);
  }
  bool ReadPrefix(const std::string& path, size_t max_bytes, std::string* contents) override;
  [[nodiscard]] Fault WriteAll(const std::string& path, std::string_view contents) override {
    return files_.WriteAll(path, contents);
  }
  [[nodiscard]] Fault ReplaceFile(const std::string& path, std::string_view contents) override {
    return files_.ReplaceFile(path, contents);
  }
  bool Remove(const std::string& path) override { return files_.Remove(path); }
  bool IsDirectory(const std::string& path) override { return files_.IsDirectory(path); }
  std::string Resolve(const std::string& path) override {
    return fixed_.contains(path) ? path : files_.Resolve(path);
  }

 private:
  FileSystem& files_;
  std::map<std::string, std::optional<std::string>> fixed_;
};

// `env`, but the variables of `fixed` read as given there.
class OverlayEnvironment final : public Environment {
 public:
  OverlayEnvironment(const Environment& env, std::map<std::string, std::string> fixed)
      : env_(env), fixed_(std::move(fixed)) {}
  std::string Get(const std::string& name) const override {
    const auto found = fixed_.find(name);
    return found != fixed_.end() ? found->second : env_.Get(name);
  }

 private:
  const Environment& env_;
  std::map<std::string, std::string> fixed_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_OVERLAY_FILES_H_
