/*
 * Turns a printer device name into a PrinterTarget by reading the terminal's print profile. The
 * wait and paper keys of the device section fill in every target. The device's own key, once
 * trimmed and unquoted, picks the target kind: kinds are tried in order, and the first whose
 * prefix the value starts with, ignoring case, builds the address from the rest of the value.
 */
#include "printer/device_map.h"

#include <string_view>

#include "settings/profile_reader.h"
#include "settings/session_files.h"
#include "util/ascii_text.h"
#include "util/text_number.h"

namespace zul {
namespace {

constexpr const char* kSection = PrintProfile::kDispositius;
constexpr int kDefaultWait = 30;
// Keeps the wait in milliseconds well inside an int.
constexpr int kLongestWait = 1000000;

// Values written by hand may carry tabs as well as blanks around them.
constexpr std::string_view kBlanksAndTabs = " \t";

Paper PaperOf(FileSystem& files, const std::string& profile) {
  std::string paper = ReadProfileString(files, profile, kSection, PrintProfile::kPaper);
  return EqualIgnoringAsciiCase(TrimBlanks(paper, kBlanksAndTabs), "Letter") ? Paper::kLetter
                                                                             : Paper::kA4;
}

int WaitSeconds(FileSystem& files, const std::string& profile) {
  double seconds = RoundHalfEven(
      TextToNumber(ReadProfileString(files, profile, kSection, PrintProfile::kEspera)));
  // Written as a negation so that any result not comparable as at least 1 also falls back to the
  // default. Zero, negative values and waits that round below 1 all give 30: 0.5 rounds half-even
  // to 0, while 1.5 rounds to 2.
  if (!(seconds >= 1)) return kDefaultWait;
  // The cast only ever sees values from 1 to kLongestWait, so a written 2000000 becomes 1000000.
  return seconds > kLongestWait ? kLongestWait : static_cast<int>(seconds);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

PrinterTarget MapDevice(FileSystem& files, const std::string& terminal_dir, const std::string& name,
                        TargetKinds kinds) {
  const std::string profile = terminal_dir + PrintProfile::kName;
  std::string_view key = TrimBlanks(name, kBlanksAndTabs);
  // Both "lpt1:" and "lpt1" read the key "lpt1"; only one trailing colon is removed.
  if (!key.empty() && key.back() == ':') key.remove_suffix(1);

  PrinterTarget target;
  target.timeout_seconds = WaitSeconds(files, profile);
  target.paper = PaperOf(files, profile);
  std::string_view value;
  std::string stored;
  if (!key.empty()) {
    stored = ReadProfileString(files, profile, kSection, std::string(key));
    value = TrimBlanks(stored, kBlanksAndTabs);
    // The reader drops quotes only when they touch the "="; "lpt1 = \"...\"" is common too.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = TrimBlanks(value.substr(1, value.size() - 2), kBlanksAndTabs);
    }
  }
  for (const TargetKind* kind : kinds) {
    // An empty value is no kind's but the last one's.
    const bool last = kind == kinds.back();
    // With a value, a kind is skipped unless the value begins with its prefix. With an empty
    // value, which comes from a missing key or an empty name, every kind but the last is skipped.
    if (value.empty() ? !last : !StartsWithIgnoringCase(value, kind->prefix)) continue;
    target.kind = kind;
    // For the last kind, whose prefix is empty, the rest is the whole value.
    std::string_view rest = TrimBlanks(value.substr(kind->prefix.size()), kBlanksAndTabs);
    target.address = kind->address(TargetValue{key, rest, files, terminal_dir});
    break;
  }
  // When no kind matched, the kind and address keep the defaults of PrinterTarget.
  return target;
}

}  // namespace zul
