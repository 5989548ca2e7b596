/*
 * Reads each text path through `files_` at most once and keeps its lines, or keeps the fact that
 * it did not open. Later opens of the same path replay exactly those lines without touching the
 * file again.
 */
#include "platform/read_once_files.h"

namespace zul {
namespace {

class KeptLines final : public TextFile {
 public:
  explicit KeptLines(const std::vector<std::string>& lines) : lines_(lines) {}
  bool ReadLine(std::string* line) override {
    if (AtEnd()) return false;
    *line = lines_[next_++];
    return true;
  }
  bool ReadLine(std::string_view* line) override {
    if (AtEnd()) return false;
    *line = lines_[next_++];
    return true;
  }
  bool AtEnd() override { return next_ >= lines_.size(); }

 private:
  // `lines_` refers to the lines kept in `read_`, and the string_view ReadLine views into them, so
  // neither may outlive that entry.
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<TextFile> ReadOnceFiles::OpenText(const std::string& path) {
  auto found = read_.find(path);
  if (found == read_.end()) {
    // A file that does not open is kept as an empty optional, so later opens return null without
    // asking `files_` again.
    std::optional<std::vector<std::string>> lines;
    if (std::unique_ptr<TextFile> text = files_.OpenText(path)) {
      lines.emplace();
      std::string line;
      while (text->ReadLine(&line)) lines->push_back(line);
    }
    found = read_.emplace(path, std::move(lines)).first;
  }
  if (!found->second) return nullptr;
  return std::make_unique<KeptLines>(*found->second);
}

}  // namespace zul
