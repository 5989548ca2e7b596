#ifndef ZUL_PRINTER_SOCKET_PORT_POSIX_H_
#define ZUL_PRINTER_SOCKET_PORT_POSIX_H_

#include "printer/printer_target.h"

namespace zul {

// "socket://host:port": a network printer on a raw TCP connection (a bracketed host for IPv6,
// port 9100 when missing), kept as the address "host:port". A port that is not made of digits or
// lies outside 1 to 65535 is a host that cannot be reached (68), never another port. The
// connection is made within the target's wait, and writes never raise SIGPIPE. Close ends the
// sending side and reads what the printer still sends until the printer closes its side, as long
// as it keeps taking bytes (the wait counts from its last progress): the job is delivered when
// the printer has taken every byte and closed its side, and only then is the connection closed
// cleanly; any other end (Esc, a fault, a signal that ends this program, kill -9) resets it. A
// connection that broke is made again by the next write, as a new job.
extern const TargetKind kSocketTarget;

}  // namespace zul

#endif  // ZUL_PRINTER_SOCKET_PORT_POSIX_H_
