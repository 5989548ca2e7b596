#ifndef ZUL_PRINTER_IPP_ADDRESS_H_
#define ZUL_PRINTER_IPP_ADDRESS_H_

#include <string>
#include <string_view>

namespace zul {

// Where an IPP printer is reached: a queue of a print scheduler, or a printer (or a scheduler's
// queue) named by its URI.
struct IppAddress {
  std::string host;        // empty: the scheduler the system's client settings name (cups: only)
  int port = 0;            // 0: the default port of the scheduler or of IPP
  std::string queue;       // "cups:": the queue's name, as written
  std::string resource;    // "ipp://", "ipps://": the URI's path, from its "/"
  bool encrypted = false;  // "ipps://": TLS from the start
  bool direct() const { return queue.empty(); }
};

enum class IppAddressProblem {
  kNone,
  kMalformed,  // not "cups:QUEUE[@HOST[:PORT]]" nor "ipp(s)://HOST[:PORT]/PATH"
  kBadPort,    // a port that is not a number from 1 to 65535
  kPassword,   // a user name or password in the URI: zulprint holds no credentials
};

struct ParsedIppAddress {
  IppAddress address;
  IppAddressProblem problem = IppAddressProblem::kNone;
};

// Reads "cups:QUEUE", "cups:QUEUE@HOST", "cups:QUEUE@HOST:PORT" (an IPv6 host in brackets) and
// "ipp://HOST[:PORT]/PATH", "ipps://HOST[:PORT]/PATH" (schemes in any letter case). Blanks,
// control bytes and bytes beyond ASCII are refused anywhere, as are a queue name with "/", "#"
// or "?", and an empty queue, host or path.
ParsedIppAddress ParseIppAddress(std::string_view text);

// True when `text` starts with one of the schemes above, in any letter case.
bool IsIppAddress(std::string_view text);

// The address written back as in the device section.
std::string DescribeIppAddress(const IppAddress& address);

// A short English text for a problem, shown under the fault message.
std::string_view IppAddressProblemText(IppAddressProblem problem);

}  // namespace zul

#endif  // ZUL_PRINTER_IPP_ADDRESS_H_
