#include "printer/socket_port_posix.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/fault.h"
#include "platform/io_posix.h"
#include "printer/job_port_posix.h"
#include "printer/target_probe_posix.h"

namespace zul {
namespace {

constexpr char kDefaultPrinterPort[] = "9100";

struct HostAndPort {
  std::string host;
  std::string port;
};

// "host:port", "[v6 host]:port" or a host alone, trailing slashes dropped.
HostAndPort SplitHostAndPort(std::string_view address) {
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
  return {std::string(host), port.empty() ? kDefaultPrinterPort : std::string(port)};
}

class SocketPort final : public JobPort {
 public:
  SocketPort(const PrinterTarget& target, const PortContext& context)
      : JobPort(context.clock, target.timeout_seconds, context.watch),
        address_(SplitHostAndPort(target.address)) {}
  ~SocketPort() override { Abort(); }

  Fault Connect() override {
    const std::string& host = address_.host;
    const std::string& port = address_.port;
    if (HoldsNul(host) || HoldsNul(port)) {
      return FaultFromCondition(FaultSource::kSocket, FaultCondition::kUnknownHost);
    }
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int lookup = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (lookup == EAI_SYSTEM) {
      NoteError(errno);
      return FaultFromErrno(FaultSource::kSocket, errno);
    }
    if (lookup != 0) {
      NoteCause(::gai_strerror(lookup));
      return FaultFromCondition(FaultSource::kSocket, FaultCondition::kUnknownHost);
    }

    Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
    int error = ECONNREFUSED;
    for (addrinfo* address = found; address != nullptr; address = address->ai_next) {
      error = ConnectTo(*address, deadline);
      if (error == 0 || error == ETIMEDOUT || error == ECANCELED) break;
    }
    ::freeaddrinfo(found);
    if (error == ECANCELED) return Fault::kAbandoned;
    if (error == 0) return Fault::kNone;
    NoteError(error);
    return FaultFromErrno(FaultSource::kSocket, error);
  }

 protected:
  bool IsOpen() const override { return fd_.valid(); }

  Fault Send(std::string_view bytes, size_t* taken) override {
    const IoOutcome outcome = SendWaiting(fd_.get(), bytes, taken, true);
    NoteOutcome(outcome);
    // A socket error stays with the socket: only a new connection, a new job, can go on.
    if (outcome.kind == IoOutcome::kError) fd_.Reset();
    return OutcomeFault(FaultSource::kSocket, outcome);
  }

  // Delivered when the printer has taken every byte and closed its side within the deadline.
  // What it sends meanwhile is read, since closing with unread replies would reset the
  // connection.
  Fault Finish() override {
    if (::shutdown(fd_.get(), SHUT_WR) != 0) {
      NoteError(errno);
      Fault fault = FaultFromErrno(FaultSource::kSocket, errno);
      Drop();
      return fault;
    }
    Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
    const IoOptions reading = {.deadline = &deadline, .companions = &companions_};
    char reply[4096];
    IoOutcome outcome;
    size_t got = 0;
    do {
      outcome = ReadSome(fd_.get(), reply, sizeof reply, &got, reading);
    } while (outcome.kind == IoOutcome::kDone);
    if (outcome.kind != IoOutcome::kEnd) {
      Drop();
      return OutcomeFault(FaultSource::kSocket, outcome);
    }
    // The printer closed its side; a reset that follows says it did not take everything.
    int unsent = 0;
    if (::ioctl(fd_.get(), SIOCOUTQ, &unsent) == 0 && unsent > 0) {
      Drop();
      NoteError(ECONNRESET);
      return FaultFromErrno(FaultSource::kSocket, ECONNRESET);
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd_.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = 0;
    fd_.Reset();
    if (error == 0) return Fault::kNone;
    NoteError(error);
    return FaultFromErrno(FaultSource::kSocket, error);
  }

  // A reset, not a close: the printer must not take the job for whole.
  void Drop() override {
    linger reset = {1, 0};
    ::setsockopt(fd_.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    fd_.Reset();
  }

 private:
  // Connects to one address within the deadline; 0, ECANCELED when the user abandoned, or the
  // errno.
  [[nodiscard]] int ConnectTo(const addrinfo& address, const Deadline& deadline) {
    int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      address.ai_protocol);
    if (fd < 0) return errno;
    fd_.Reset(fd);
    int error = 0;
    if (::connect(fd_.get(), address.ai_addr, address.ai_addrlen) != 0) {
      error = errno;
      if (error == EINPROGRESS || error == EINTR) {
        Readiness readiness =
            WaitReady(fd_.get(), POLLOUT, &deadline, Readiness::kReady, companions_);
        if (readiness == Readiness::kDeadlinePassed) {
          error = ETIMEDOUT;
        } else if (readiness == Readiness::kAbandoned) {
          error = ECANCELED;
        } else {
          socklen_t size = sizeof error;
          if (::getsockopt(fd_.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        }
      }
    }
    if (error != 0) fd_.Reset();
    return error;
  }

  HostAndPort address_;
  Descriptor fd_;
};

// The host in brackets when it holds colons (IPv6), so that the port stays apart.
std::string SocketAddress(const TargetValue& value) {
  HostAndPort split = SplitHostAndPort(value.text);
  const bool bracket = split.host.find(':') != std::string::npos;
  return (bracket ? "[" + split.host + "]" : split.host) + ":" + split.port;
}

TargetReach ProbeSocketTarget(const PrinterTarget& target, Clock& clock) {
  const HostAndPort split = SplitHostAndPort(target.address);
  return ProbeSocket(clock, split.host, split.port, target.timeout_seconds);
}

}  // namespace

const TargetKind kSocketTarget = {.prefix = "socket://",
                                  .address = SocketAddress,
                                  .open = OpenJobPort<SocketPort>,
                                  .probe = ProbeSocketTarget};

}  // namespace zul
