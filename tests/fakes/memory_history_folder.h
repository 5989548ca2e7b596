/*
 * Keeps history records as a map from name to bytes. Each added record is named by a running count
 * padded to twelve digits with the .zlh suffix, so names sort in the order they were added. Add
 * returns an empty string on success, or the text given to FailAdds while storing nothing.
 * NowSeconds returns a fixed time that only SetNow changes.
 */
#ifndef ZUL_TESTS_FAKES_MEMORY_HISTORY_FOLDER_H_
#define ZUL_TESTS_FAKES_MEMORY_HISTORY_FOLDER_H_

#include <cstdio>
#include <map>
#include <string>

#include "platform/history_folder.h"

namespace zul {

// A history folder in memory; told to fail, Add fails as a full disk does and adds nothing.
class MemoryHistoryFolder : public HistoryFolder {
 public:
  std::vector<HistoryEntry> List() override {
    std::vector<HistoryEntry> entries;
    for (const auto& [name, bytes] : records_) entries.push_back({name, bytes.size()});
    return entries;
  }
  bool Read(const std::string& name, std::string* bytes) override {
    const auto found = records_.find(name);
    if (found == records_.end()) return false;
    *bytes = found->second;
    return true;
  }
  // The count rises only on a successful add, so a failed add uses up no name.
  std::string Add(std::string_view bytes) override {
    if (!failure_.empty()) return failure_;
    char name[32];
    std::snprintf(name, sizeof name, "%012d.zlh", ++added_);
    records_[name] = std::string(bytes);
    return {};
  }
  void Remove(const std::string& name) override { records_.erase(name); }
  std::string Where() const override { return "/home/anna/.local/state/zulprint/history/"; }
  int64_t NowSeconds() override { return now_; }

  // An empty `why` lets adds succeed again.
  void FailAdds(std::string why) { failure_ = std::move(why); }
  void SetNow(int64_t seconds) { now_ = seconds; }
  // Lets a test read or edit the stored records directly.
  std::map<std::string, std::string>& records() { return records_; }

 private:
  std::map<std::string, std::string> records_;
  int added_ = 0;
  int64_t now_ = 1765792800;
  std::string failure_;
};

}  // namespace zul

#endif  // ZUL_TESTS_FAKES_MEMORY_HISTORY_FOLDER_H_
