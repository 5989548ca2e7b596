#ifndef ZUL_PLATFORM_HOST_LOOKUP_POSIX_H_
#define ZUL_PLATFORM_HOST_LOOKUP_POSIX_H_

#include <sys/socket.h>

#include <string>
#include <vector>

#include "platform/io_posix.h"

namespace zul {

// One address a host name stands for, ready for socket() and connect().
struct NetworkAddress {
  int family = 0;
  int socktype = 0;
  int protocol = 0;
  sockaddr_storage address = {};
  socklen_t length = 0;
};

// How a look-up ended.
struct HostLookupResult {
  int code = 0;          // 0, or the EAI_ code of getaddrinfo
  int system_error = 0;  // the errno behind EAI_SYSTEM
  std::vector<NetworkAddress> found;
};

// Looks up the stream addresses of a host name and a numeric port, blocking as long as it takes.
// Called on a thread of its own: it must be safe to call from several at once, and outlive every
// look-up it was given.
class HostLookup {
 public:
  virtual ~HostLookup() = default;
  virtual HostLookupResult Find(const std::string& host, const std::string& port) = 0;
};

// The system's resolver (getaddrinfo); it lives as long as the program.
HostLookup& SystemHostLookup();

// How a bounded look-up ended: with the lookup's result, or without one.
struct BoundedLookup {
  enum Kind { kAnswered, kTimedOut, kAbandoned };
  Kind kind = kAnswered;
  HostLookupResult result;
};

// Looks `host` and `port` up with `lookup` on a thread of its own, and waits for the answer at
// most until `deadline` passes, asking `companions`' watch meanwhile: a resolver that never
// answers costs no more than the deadline, and Esc ends the wait at once. A look-up given up
// goes on alone and frees what it holds when it ends; its answer is dropped.
BoundedLookup LookUpWithin(HostLookup& lookup, const std::string& host, const std::string& port,
                           const Deadline& deadline, const WaitCompanions& companions);

}  // namespace zul

#endif  // ZUL_PLATFORM_HOST_LOOKUP_POSIX_H_
