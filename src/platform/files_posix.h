/*
 * Declares the file system on the local disk. Every override except IsDirectory and CanWriteIn
 * first passes its path through Resolve, so a name that differs from the file on disk only in
 * ASCII letter case still reaches that file.
 */
#ifndef ZUL_PLATFORM_FILES_POSIX_H_
#define ZUL_PLATFORM_FILES_POSIX_H_

#include "platform/files.h"

namespace zul {

// Files on the local file system; every descriptor is opened with O_CLOEXEC.
class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<TextFile> OpenText(const std::string& path) override;
  std::unique_ptr<ByteSource> OpenBytes(const std::string& path, OpenFailure* failure) override;
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path) override;
  std::unique_ptr<BinaryFile> OpenLocked(const std::string& path) override;
  void RestoreOnEndingSignal(const std::string& path, std::string_view expected,
                             std::string_view restored) override;
  bool ReadPrefix(const std::string& path, size_t max_bytes, std::string* contents) override;
  Fault WriteAll(const std::string& path, std::string_view contents) override;
  Fault ReplaceFile(const std::string& path, std::string_view contents) override;
  bool Remove(const std::string& path) override;
  // Uses stat without Resolve, so it follows symbolic links, and a folder whose name differs only
  // in case reads as missing.
  bool IsDirectory(const std::string& path) override;
  bool CanWriteIn(const std::string& path) override;
  std::string Resolve(const std::string& path) override;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_FILES_POSIX_H_
