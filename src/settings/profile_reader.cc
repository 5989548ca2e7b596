/*
 * Scans a profile file line by line, with one flag telling whether the wanted section has been
 * entered. Any header met while inside that section ends the search, so only the first section of
 * that name counts, and the first matching key in it wins.
 */
#include "settings/profile_reader.h"

#include <memory>
#include <string_view>

#include "util/ascii_text.h"

namespace zul {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return EqualIgnoringAsciiCase(TrimBlanks(a), TrimBlanks(b));
}

// Some editors start a file saved as UTF-8 with this mark; it would hide a first section.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string ReadProfileString(FileSystem& files, const std::string& file,
                              const std::string& section, const std::string& key) {
  std::unique_ptr<TextFile> text = files.OpenText(file);
  if (!text) return {};
  bool in_section = false;
  std::string value;
  std::string raw;
  bool first_line = true;
  while (text->ReadLine(&raw)) {
    std::string_view line(raw);
    if (first_line && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    first_line = false;
    // The comment is cut before anything else, so a ";" inside a quoted value cuts it too; leading
    // blanks go next, and lines left empty are skipped.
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
  // The value keeps everything after "=" as it stands; quotes come off only when they are its very
  // first and last characters, so Dir="C:/x" gives C:/x.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace zul
