#ifndef ZUL_PLATFORM_HISTORY_FOLDER_H_
#define ZUL_PLATFORM_HISTORY_FOLDER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace zul {

// One record of a history folder: its name, which sorts by the time it was added, and its size.
struct HistoryEntry {
  std::string name;
  uint64_t size = 0;
  bool operator==(const HistoryEntry&) const = default;
};

// The folder that keeps one user's history of listings, one file per record. Records appear to
// programs whole or not at all, readable by the user alone; several programs may add at once. A
// crash of the machine may leave the last ones cut short: their reader knows them as such.
class HistoryFolder {
 public:
  virtual ~HistoryFolder() = default;
  // The records, oldest first; none when the folder does not exist.
  virtual std::vector<HistoryEntry> List() = 0;
  // The bytes of record `name`; false when it cannot be read.
  virtual bool Read(const std::string& name, std::string* bytes) = 0;
  // Adds a record with a name of its own, after every record there, creating the folder when
  // missing. Empty on success, otherwise the system's words for what failed; then nothing was
  // added.
  [[nodiscard]] virtual std::string Add(std::string_view bytes) = 0;
  virtual void Remove(const std::string& name) = 0;
  // Where the folder is, for messages.
  virtual std::string Where() const = 0;
  // Seconds since 1970-01-01 UTC, for the records' times.
  virtual int64_t NowSeconds() = 0;
};

// The history folder the environment names: "zulprint/history/" under $XDG_STATE_HOME when that
// is an absolute path, else under $HOME/.local/state/; empty when neither is set.
std::string HistoryFolderPath(const Environment& env);

}  // namespace zul

#endif  // ZUL_PLATFORM_HISTORY_FOLDER_H_
