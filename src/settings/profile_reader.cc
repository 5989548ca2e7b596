#include "settings/profile_reader.h"

#include <memory>
#include <string_view>

namespace zul {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(' ');
  return text.substr(start, end - start + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string ReadProfileString(FileSystem& files, const std::string& file,
                              const std::string& section, const std::string& key) {
  std::unique_ptr<TextFile> text = files.OpenText(file);
  if (!text) return {};
  bool in_section = false;
  std::string value;
  std::string raw;
  while (text->ReadLine(&raw)) {
    std::string_view line(raw);
    line = line.substr(0, line.find(';'));
    size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line.front() == '[') {
      if (in_section) break;
      std::string_view name = line.substr(1);
      name = name.substr(0, name.find(']'));
      in_section = SameName(name, section);
      continue;
    }
    if (!in_section) continue;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (SameName(line.substr(0, equals), key)) {
      value = std::string(line.substr(equals + 1));
      break;
    }
  }
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace zul
