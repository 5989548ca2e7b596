#include "printer/ipp_address.h"

#include "util/ascii_text.h"

namespace zul {
namespace {

constexpr std::string_view kCupsScheme = "cups:";
constexpr std::string_view kIppScheme = "ipp://";
constexpr std::string_view kIppsScheme = "ipps://";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool PlainAscii(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes up to and including the blank (32), DEL (127) and everything above are refused.
    if (byte <= ' ' || byte >= 127) return false;
  }
  return true;
}

// "HOST", "HOST:PORT", "[V6]", "[V6]:PORT" into the address.
IppAddressProblem ReadAuthority(std::string_view authority, IppAddress* address) {
  // In the cups form the '@' before the host was already split off, so any further '@' here is
  // taken as user information and refused.
  if (authority.find('@') != std::string_view::npos) return IppAddressProblem::kPassword;
  std::string_view host = authority;
  std::string_view port;
  bool has_port = false;
  // A bracketed host keeps the colons of an IPv6 literal: "[::1]:631" gives host "::1" and port
  // "631", and "[]" leaves an empty host that is refused below.
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return IppAddressProblem::kMalformed;
    host = authority.substr(1, close - 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return IppAddressProblem::kMalformed;
      port = rest.substr(1);
      has_port = true;
    }
  } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    has_port = true;
  }
  if (host.empty() || host.find_first_of("[]/") != std::string_view::npos) {
    return IppAddressProblem::kMalformed;
  }
  address->host = std::string(host);
  // Without a port, address->port keeps its default of 0.
  if (!has_port) return IppAddressProblem::kNone;
  int number = 0;
  // The number is checked after every digit, so it never exceeds 655359 and fits an int. Leading
  // zeros pass ("0631" is 631), and an empty port, as in "host:", stays 0 and is refused below.
  for (char c : port) {
    if (c < '0' || c > '9') return IppAddressProblem::kBadPort;
    number = number * 10 + (c - '0');
    if (number > 65535) return IppAddressProblem::kBadPort;
  }
  if (number == 0) return IppAddressProblem::kBadPort;
  address->port = number;
  return IppAddressProblem::kNone;
}

ParsedIppAddress Refused(IppAddressProblem problem) { return {IppAddress{}, problem}; }

}  // namespace

bool IsIppAddress(std::string_view text) {
  return StartsWithIgnoringCase(text, kCupsScheme) || StartsWithIgnoringCase(text, kIppScheme) ||
         StartsWithIgnoringCase(text, kIppsScheme);
}

ParsedIppAddress ParseIppAddress(std::string_view text) {
  if (!PlainAscii(text)) return Refused(IppAddressProblem::kMalformed);
  ParsedIppAddress parsed;
  IppAddress& address = parsed.address;
  if (StartsWithIgnoringCase(text, kCupsScheme)) {
    std::string_view rest = text.substr(kCupsScheme.size());
    const size_t at = rest.find('@');
    // With no '@', `at` is npos and the queue is the whole rest.
    std::string_view queue = rest.substr(0, at);
    if (queue.empty() || queue.find_first_of("/#?") != std::string_view::npos) {
      return Refused(IppAddressProblem::kMalformed);
    }
    address.queue = std::string(queue);
    // "cups:q@" passes an empty authority, whose empty host is refused as malformed.
    if (at != std::string_view::npos) parsed.problem = ReadAuthority(rest.substr(at + 1), &address);
  } else {
    address.encrypted = StartsWithIgnoringCase(text, kIppsScheme);
    if (!address.encrypted && !StartsWithIgnoringCase(text, kIppScheme)) {
      return Refused(IppAddressProblem::kMalformed);
    }
    std::string_view rest = text.substr(address.encrypted ? kIppsScheme.size() : kIppScheme.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return Refused(IppAddressProblem::kMalformed);
    address.resource = std::string(rest.substr(slash));
    parsed.problem = ReadAuthority(rest.substr(0, slash), &address);
  }
  // A bad authority also refuses the address, so no host or queue from a failed parse reaches the
  // caller.
  if (parsed.problem != IppAddressProblem::kNone) return Refused(parsed.problem);
  return parsed;
}

std::string DescribeIppAddress(const IppAddress& address) {
  std::string authority;
  if (!address.host.empty()) {
    // A host holding a colon is an IPv6 literal and gets its brackets back; a port of 0 is left
    // out.
    authority =
        address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host;
    if (address.port != 0) authority += ":" + std::to_string(address.port);
  }
  // A non-empty queue means the cups form, and an empty host then gives plain "cups:QUEUE".
  if (!address.direct()) {
    return std::string(kCupsScheme) + address.queue + (authority.empty() ? "" : "@" + authority);
  }
  return std::string(address.encrypted ? kIppsScheme : kIppScheme) + authority + address.resource;
}

std::string_view IppAddressProblemText(IppAddressProblem problem) {
  switch (problem) {
    case IppAddressProblem::kNone:
      return "";
    case IppAddressProblem::kMalformed:
      return "Bad printer address";
    case IppAddressProblem::kBadPort:
      return "Bad port number";
    case IppAddressProblem::kPassword:
      return "No user name or password may stand in the printer address";
  }
  // Reached only by values outside the enumerators.
  return "";
}

}  // namespace zul
