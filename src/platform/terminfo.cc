/*
 * Reads a compiled terminfo entry just far enough to find one string capability, and lists the
 * files where an entry for a terminal name may be stored. TerminfoHasCursorAddress skips the
 * names, booleans and numbers that the header counts to reach the string offsets. It then checks
 * that the cursor_address slot points at a non-empty string inside the string table.
 * TerminfoCandidates only builds paths; reading them is left to its caller.
 */
#include "platform/terminfo.h"

#include <cstdint>
#include <cstdio>

namespace zul {
namespace {

constexpr int kLegacyMagic = 0432;
constexpr int kWideNumbersMagic = 01036;
// The position of cursor_address among the predefined string capabilities.
constexpr int kCursorAddress = 10;
constexpr char kSystemFolder[] = "/usr/share/terminfo";

// A little-endian 16-bit signed number at `at`.
int Short(std::string_view data, size_t at) {
  const auto low = static_cast<uint8_t>(data[at]);
  const auto high = static_cast<uint8_t>(data[at + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

}  // namespace

bool TerminfoHasCursorAddress(std::string_view entry) {
  constexpr size_t kHeader = 12;
  if (entry.size() < kHeader) return false;
  const int magic = Short(entry, 0);
  if (magic != kLegacyMagic && magic != kWideNumbersMagic) return false;
  const int names = Short(entry, 2);
  const int booleans = Short(entry, 4);
  const int numbers = Short(entry, 6);
  const int strings = Short(entry, 8);
  const int table = Short(entry, 10);
  if (names < 0 || booleans < 0 || numbers < 0 || strings < 0 || table < 0) return false;
  if (strings <= kCursorAddress) return false;
  // The header is 12 bytes; for example, names 5 and booleans 0 put `at` at 17, which the next
  // line rounds up to 18.
  size_t at = kHeader + static_cast<size_t>(names) + static_cast<size_t>(booleans);
  at += at % 2;  // numbers start at an even offset
  at += static_cast<size_t>(numbers) * (magic == kLegacyMagic ? 2 : 4);
  const size_t offsets = at;
  const size_t table_start = offsets + static_cast<size_t>(strings) * 2;
  // Checking the whole string table against the size also covers the offset read below, because
  // offsets + 20 lies before table_start whenever strings > 10.
  if (table_start + static_cast<size_t>(table) > entry.size()) return false;
  // -1: absent, -2: cancelled; otherwise an offset into the string table.
  const int offset = Short(entry, offsets + kCursorAddress * 2);
  return offset >= 0 && offset < table && entry[table_start + static_cast<size_t>(offset)] != '\0';
}

bool IsTerminalName(std::string_view term) {
  // Rejecting '/' and a leading '.' keeps each joined path a single file name below its
  // first-letter folder.
  return !term.empty() && term.find('/') == std::string_view::npos && term.front() != '.';
}

std::vector<std::string> TerminfoCandidates(std::string_view term, const std::string& terminfo,
                                            const std::string& home,
                                            const std::string& terminfo_dirs) {
  std::vector<std::string> candidates;
  if (!IsTerminalName(term)) return candidates;
  std::vector<std::string> folders;
  if (!terminfo.empty()) folders.push_back(terminfo);
  if (!home.empty()) folders.push_back(home + "/.terminfo");
  size_t start = 0;
  // Splitting runs until start passes the size, so a trailing colon yields one more empty element;
  // "a::b" gives a, the system folder, b.
  while (!terminfo_dirs.empty() && start <= terminfo_dirs.size()) {
    size_t end = terminfo_dirs.find(':', start);
    if (end == std::string::npos) end = terminfo_dirs.size();
    const std::string folder = terminfo_dirs.substr(start, end - start);
    folders.push_back(folder.empty() ? kSystemFolder : folder);
    start = end + 1;
  }
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", kSystemFolder}) {
    folders.push_back(folder);
  }
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(static_cast<uint8_t>(term[0])));
  for (const std::string& folder : folders) {
    candidates.push_back(folder + "/" + term[0] + "/" + std::string(term));
    candidates.push_back(folder + "/" + hex + "/" + std::string(term));
  }
  return candidates;
}

}  // namespace zul
