#ifndef ZUL_TESTS_SUPPORT_LOOPBACK_SOCKET_H_
#define ZUL_TESTS_SUPPORT_LOOPBACK_SOCKET_H_

#include <cstdint>

namespace zul::testing {

struct LoopbackOptions {
  uint16_t port = 0;       // 0: a free one, as the system hands it out
  int backlog = 4;         // connections waiting to be accepted; 0: not listening
  int receive_buffer = 0;  // bytes; 0: the system's size
};

// A TCP socket bound on 127.0.0.1 (the address reusable at once, for a printer that comes back
// on its port); `*bound` gets its port. -1 when that fails.
int BindLoopback(const LoopbackOptions& options, uint16_t* bound);

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_LOOPBACK_SOCKET_H_
