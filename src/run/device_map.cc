#include "run/device_map.h"

#include <string_view>

#include "settings/profile_reader.h"
#include "settings/text_number.h"

namespace zul {
namespace {

constexpr char kProfile[] = "ZULPRINT.INI";
constexpr char kSection[] = "Dispositius";
constexpr int kDefaultWait = 30;
// Keeps the wait in milliseconds well inside an int.
constexpr int kLongestWait = 1000000;
constexpr std::string_view kSocketScheme = "socket://";
constexpr char kDefaultPrinterPort[] = "9100";

// Trims blanks and tabs; text of blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// lptN without a key: the N-th parallel port of the kernel, counted from 0.
std::string DefaultDevice(std::string_view key) {
  // The digit is shifted down by one: "lpt3" gives /dev/lp2; "lpt10" or "prn" give /dev/lp0.
  if (key.size() == 4 && StartsWithIgnoringCase(key, "lpt") && key[3] >= '1' && key[3] <= '9') {
    return std::string("/dev/lp") + static_cast<char>(key[3] - 1);
  }
  return "/dev/lp0";
}

void SplitHostAndPort(std::string_view address, DeviceTarget* target) {
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  std::string_view host = address;
  std::string_view port;
  // Brackets hold an address with colons: "[::1]:9101/" gives host "::1", port "9101". Without a
  // closing bracket the whole address is the host. Otherwise the last colon splits: "host:631".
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
  // "host" or "host:" both take port 9100.
  target->port = port.empty() ? kDefaultPrinterPort : std::string(port);
}

int WaitSeconds(FileSystem& files, const std::string& profile) {
  double seconds =
      RoundHalfEven(TextToNumber(ReadProfileString(files, profile, kSection, "Espera")));
  // Written so that text that reads as NaN also takes the default of 30, as does any value below
  // 1; rounding is half to even, so 2.5 gives 2.
  if (!(seconds >= 1)) return kDefaultWait;
  return seconds > kLongestWait ? kLongestWait : static_cast<int>(seconds);
}

}  // namespace

DeviceTarget MapDevice(FileSystem& files, const std::string& terminal_dir,
                       const std::string& name) {
  const std::string profile = terminal_dir + kProfile;
  std::string_view key = TrimBlanks(name);
  // "lpt1:" and "lpt1" name the same key.
  if (!key.empty() && key.back() == ':') key.remove_suffix(1);

  DeviceTarget target;
  target.timeout_seconds = WaitSeconds(files, profile);
  std::string_view value;
  std::string stored;
  if (!key.empty()) {
    stored = ReadProfileString(files, profile, kSection, std::string(key));
    value = TrimBlanks(stored);
    // The reader drops quotes only when they touch the "="; "lpt1 = \"...\"" is common too.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = TrimBlanks(value.substr(1, value.size() - 2));
    }
  }

  if (value.empty()) {
    target.kind = DeviceTarget::Kind::kPath;
    target.path = DefaultDevice(key);
  } else if (value.front() == '|') {
    target.kind = DeviceTarget::Kind::kCommand;
    target.path = std::string(TrimBlanks(value.substr(1)));
  } else if (StartsWithIgnoringCase(value, kSocketScheme)) {
    target.kind = DeviceTarget::Kind::kSocket;
    SplitHostAndPort(value.substr(kSocketScheme.size()), &target);
  } else {
    target.kind = DeviceTarget::Kind::kPath;
    std::string path(value);
    // A relative path is joined to terminal_dir as it stands, with no separator added.
    if (path.front() != '/') path = terminal_dir + path;
    target.path = files.Resolve(path);
  }
  return target;
}

}  // namespace zul
