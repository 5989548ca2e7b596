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
constexpr std::string_view kSocketScheme = "socket://";
constexpr char kDefaultPrinterPort[] = "9100";
constexpr std::string_view kPdfScheme = "pdf:";
constexpr std::string_view kPngScheme = "png:";

// Values written by hand may carry tabs as well as blanks around them.
constexpr std::string_view kBlanksAndTabs = " \t";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// lptN without a key: the N-th parallel port of the kernel, counted from 0.
std::string DefaultDevice(std::string_view key) {
  if (key.size() == 4 && StartsWithIgnoringCase(key, "lpt") && key[3] >= '1' && key[3] <= '9') {
    return std::string("/dev/lp") + static_cast<char>(key[3] - 1);
  }
  return "/dev/lp0";
}

void SplitHostAndPort(std::string_view address, DeviceTarget* target) {
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  std::string_view host = address;
  std::string_view port;
  if (!address.empty() && address.front() == '[') {
    size_t close = address.find(']');
    if (close != std::string_view::npos) {
      host = address.substr(1, close - 1);
      std::string_view rest = address.substr(close + 1);
      if (!rest.empty() && rest.front() == ':') port = rest.substr(1);
    }
  } else if (size_t colon = address.rfind(':'); colon != std::string_view::npos) {
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
  }
  target->host = std::string(host);
  target->port = port.empty() ? kDefaultPrinterPort : std::string(port);
}

Paper PaperOf(FileSystem& files, const std::string& profile) {
  std::string paper = ReadProfileString(files, profile, kSection, PrintProfile::kPaper);
  return EqualIgnoringAsciiCase(TrimBlanks(paper, kBlanksAndTabs), "Letter") ? Paper::kLetter
                                                                             : Paper::kA4;
}

// A path as the platform opens it: a relative one starts in the terminal folder.
std::string FilePath(FileSystem& files, const std::string& terminal_dir, std::string_view value) {
  std::string path(value);
  if (path.empty() || path.front() != '/') path = terminal_dir + path;
  return files.Resolve(path);
}

int WaitSeconds(FileSystem& files, const std::string& profile) {
  double seconds = RoundHalfEven(
      TextToNumber(ReadProfileString(files, profile, kSection, PrintProfile::kEspera)));
  if (!(seconds >= 1)) return kDefaultWait;
  return seconds > kLongestWait ? kLongestWait : static_cast<int>(seconds);
}

}  // namespace

DeviceTarget MapDevice(FileSystem& files, const std::string& terminal_dir,
                       const std::string& name) {
  const std::string profile = terminal_dir + PrintProfile::kName;
  std::string_view key = TrimBlanks(name, kBlanksAndTabs);
  if (!key.empty() && key.back() == ':') key.remove_suffix(1);

  DeviceTarget target;
  target.timeout_seconds = WaitSeconds(files, profile);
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

  if (value.empty()) {
    target.kind = DeviceTarget::Kind::kPath;
    target.path = DefaultDevice(key);
  } else if (value.front() == '|') {
    target.kind = DeviceTarget::Kind::kCommand;
    target.path = std::string(TrimBlanks(value.substr(1), kBlanksAndTabs));
  } else if (StartsWithIgnoringCase(value, kSocketScheme)) {
    target.kind = DeviceTarget::Kind::kSocket;
    SplitHostAndPort(value.substr(kSocketScheme.size()), &target);
  } else if (StartsWithIgnoringCase(value, kPdfScheme) ||
             StartsWithIgnoringCase(value, kPngScheme)) {
    target.kind = StartsWithIgnoringCase(value, kPdfScheme) ? DeviceTarget::Kind::kPdf
                                                            : DeviceTarget::Kind::kPng;
    target.path =
        FilePath(files, terminal_dir, TrimBlanks(value.substr(kPdfScheme.size()), kBlanksAndTabs));
    target.paper = PaperOf(files, profile);
  } else {
    target.kind = DeviceTarget::Kind::kPath;
    target.path = FilePath(files, terminal_dir, value);
  }
  return target;
}

std::string DescribeTarget(const DeviceTarget& target) {
  switch (target.kind) {
    case DeviceTarget::Kind::kPath:
      return target.path;
    case DeviceTarget::Kind::kCommand:
      return "|" + target.path;
    case DeviceTarget::Kind::kSocket: {
      const bool bracket = target.host.find(':') != std::string::npos;
      return std::string(kSocketScheme) + (bracket ? "[" + target.host + "]" : target.host) + ":" +
             target.port;
    }
    case DeviceTarget::Kind::kPdf:
      return std::string(kPdfScheme) + target.path;
    case DeviceTarget::Kind::kPng:
      return std::string(kPngScheme) + target.path;
  }
  return target.path;
}

}  // namespace zul
