#ifndef ZUL_PLATFORM_HISTORY_FOLDER_POSIX_H_
#define ZUL_PLATFORM_HISTORY_FOLDER_POSIX_H_

#include <string>

#include "platform/history_folder.h"

namespace zul {

// A history folder on disk at `path` (ending with "/"). Records are files of mode 0600 named
// "<nanoseconds>-<process>-<size>.zlh", written whole to a temporary file and then renamed to
// their name; the folder and the missing folders above it are created with mode 0700. An empty
// `path` is a folder that is never there and cannot be written.
class PosixHistoryFolder : public HistoryFolder {
 public:
  explicit PosixHistoryFolder(std::string path) : path_(std::move(path)) {}
  std::vector<HistoryEntry> List() override;
  bool Read(const std::string& name, std::string* bytes) override;
  std::string Add(std::string_view bytes) override;
  void Remove(const std::string& name) override;
  std::string Where() const override { return path_; }
  int64_t NowSeconds() override;

 private:
  std::string path_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_HISTORY_FOLDER_POSIX_H_
