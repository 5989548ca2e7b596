#include "printer/socket_port_posix.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/fault.h"
#include "platform/host_lookup_posix.h"
#include "platform/io_posix.h"
#include "printer/job_port_posix.h"
#include "printer/job_progress.h"
#include "printer/target_probe_posix.h"

namespace zul {
namespace {

constexpr char kDefaultPrinterPort[] = "9100";

struct HostAndPort {
  std::string host;
  std::string port;
};

// "host:port", "[v6 host]:port" or a host alone (port 9100), trailing slashes dropped. A colon
// with nothing after it leaves the port empty.
HostAndPort SplitHostAndPort(std::string_view address) {
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  std::string_view host = address;
  std::string_view port = kDefaultPrinterPort;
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
  return {std::string(host), std::string(port)};
}

// Whether `text` is a TCP port: digits only, 1 to 65535. The system would take a name of a
// service, or cut a larger number to 16 bits and connect to another port.
bool IsPortNumber(std::string_view text) {
  if (text.empty()) return false;
  long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
    if (number > 65535) return false;
  }
  return number > 0;
}

class SocketPort final : public JobPort {
 public:
  SocketPort(const PrinterTarget& target, const PortContext& context)
      : JobPort(context.clock, target.timeout_seconds, context.watch),
        address_(SplitHostAndPort(target.address)),
        lookup_(context.lookup != nullptr ? *context.lookup : SystemHostLookup()),
        progress_(context.progress) {}
  ~SocketPort() override { Abort(); }

  Fault Connect() override {
    const std::string& host = address_.host;
    const std::string& port = address_.port;
    if (!IsPortNumber(port)) NoteCause(::gai_strerror(EAI_SERVICE));
    if (HoldsNul(host) || !IsPortNumber(port)) {
      return FaultFromCondition(FaultSource::kSocket, FaultCondition::kUnknownHost);
    }
    // Looked up within the wait: a name server that never answers must not hold the run up
    // longer than a printer that does not answer, and Esc ends the look-up at once.
    const BoundedLookup lookup =
        LookUpWithin(lookup_, host, port, Deadline::Seconds(clock_, timeout_seconds_), companions_);
    if (lookup.kind == BoundedLookup::kAbandoned) return Fault::kAbandoned;
    const HostLookupResult& found = lookup.result;
    if (lookup.kind == BoundedLookup::kTimedOut || found.code != 0 || found.found.empty()) {
      if (found.code == EAI_SYSTEM) {
        NoteError(found.system_error);
        return FaultFromErrno(FaultSource::kSocket, found.system_error);
      }
      // A name server that does not answer in time is a name that cannot be looked up now.
      NoteCause(::gai_strerror(lookup.kind == BoundedLookup::kTimedOut ? EAI_AGAIN : found.code));
      return FaultFromCondition(FaultSource::kSocket, FaultCondition::kUnknownHost);
    }

    // One listing at a time per printer, whatever name leads to it: turns are kept per address.
    const NetworkAddress& first = found.found.front();
    char numeric_host[NI_MAXHOST];
    char numeric_port[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&first.address), first.length, numeric_host,
                      sizeof numeric_host, numeric_port, sizeof numeric_port,
                      NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
      ::snprintf(numeric_host, sizeof numeric_host, "%s", host.c_str());
      ::snprintf(numeric_port, sizeof numeric_port, "%s", port.c_str());
    }
    const Fault turn =
        TakeLockFile("socket-" + std::string(numeric_host) + "-" + std::string(numeric_port),
                     FaultSource::kSocket);
    if (turn != Fault::kNone) return turn;

    Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
    int error = ECONNREFUSED;
    for (const NetworkAddress& address : found.found) {
      error = ConnectTo(address, deadline);
      if (error == 0 || error == ETIMEDOUT || error == ECANCELED) break;
    }
    if (error == ECANCELED) return Fault::kAbandoned;
    if (error == 0) return Fault::kNone;
    NoteError(error);
    return FaultFromErrno(FaultSource::kSocket, error);
  }

 protected:
  bool IsOpen() const override { return fd_.valid(); }
  // What the printer has not acknowledged.
  size_t Unsent() const override {
    int unsent = 0;
    return ::ioctl(fd_.get(), SIOCOUTQ, &unsent) == 0 && unsent > 0 ? static_cast<size_t>(unsent)
                                                                    : 0;
  }

  Fault Send(std::string_view bytes, size_t* taken) override {
    const IoOutcome outcome = SendWaiting(fd_.get(), bytes, taken, true);
    NoteOutcome(outcome);
    // A socket error stays with the socket: only a new connection, a new job, can go on.
    if (outcome.kind == IoOutcome::kError) fd_.Reset();
    return OutcomeFault(FaultSource::kSocket, outcome);
  }

  // Delivered when the printer has taken every byte and closed its side. Until it has
  // acknowledged every byte it must make progress within the deadline; from then on it holds the
  // whole listing (a print server with large buffers prints it at its own pace) and is waited for
  // as long as it takes, until Esc: then the connection closes cleanly, the printer prints what
  // it holds, and the job counts as sent, not confirmed. What the printer sends meanwhile is
  // read, since closing with unread replies would reset the connection.
  Fault Finish() override {
    if (::shutdown(fd_.get(), SHUT_WR) != 0) {
      NoteError(errno);
      Fault fault = FaultFromErrno(FaultSource::kSocket, errno);
      Drop();
      return fault;
    }
    constexpr int64_t kLookMillis = 500;  // how often the acknowledgements are looked at
    const Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
    Deadline look(clock_, kLookMillis);
    size_t unacknowledged = Unsent();
    bool whole = false;
    char reply[4096];
    IoOutcome outcome;
    size_t got = 0;
    for (;;) {
      if (!whole && unacknowledged == 0) {
        whole = true;
        if (progress_ != nullptr) progress_->HasWholeListing();
      }
      const IoOptions reading = {.deadline = whole ? nullptr : &look, .companions = &companions_};
      outcome = ReadSome(fd_.get(), reply, sizeof reply, &got, reading);
      if (outcome.kind == IoOutcome::kDone) continue;
      if (outcome.kind != IoOutcome::kNoProgress || whole) break;
      const size_t now = Unsent();
      if (now < unacknowledged) deadline.Restart();
      unacknowledged = now;
      if (now > 0 && deadline.LeftMillis() == 0) break;
      look.Restart();
    }
    if (outcome.kind == IoOutcome::kAbandoned && whole) {
      CloseCleanly();
      if (progress_ != nullptr) progress_->NotConfirmed();
      return Fault::kNone;
    }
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
    if (error != 0) {
      Drop();
      NoteError(error);
      return FaultFromErrno(FaultSource::kSocket, error);
    }
    // Delivery is confirmed.
    CloseCleanly();
    return Fault::kNone;
  }

  // The socket resets the connection when it is closed (see ConnectTo): the printer must not
  // take a job cut short for whole.
  void Drop() override {
    KeepBacklog();
    fd_.Reset();
  }

 private:
  // Closes without a reset: for a printer that has the whole listing. What it sent is read
  // first, since unread bytes would reset the connection all the same.
  void CloseCleanly() {
    char reply[4096];
    size_t got = 0;
    while (ReadSome(fd_.get(), reply, sizeof reply, &got, {.wait = false}).kind ==
           IoOutcome::kDone) {
    }
    linger clean = {0, 0};
    ::setsockopt(fd_.get(), SOL_SOCKET, SO_LINGER, &clean, sizeof clean);
    fd_.Reset();
  }

  // Connects to one address within the deadline; 0, ECANCELED when the user abandoned, or the
  // errno.
  [[nodiscard]] int ConnectTo(const NetworkAddress& address, const Deadline& deadline) {
    int fd =
        ::socket(address.family, address.socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.protocol);
    if (fd < 0) return errno;
    fd_.Reset(fd);
    // Until delivery is confirmed, closing resets the connection, also when this program dies
    // without a word (kill -9): a listing cut short never looks whole to the printer.
    linger reset = {1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    int error = 0;
    if (::connect(fd_.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) !=
        0) {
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
  HostLookup& lookup_;
  JobProgress* progress_;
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
  if (!IsPortNumber(split.port)) {
    return {false, FaultFromCondition(FaultSource::kSocket, FaultCondition::kUnknownHost),
            "the port \"" + split.port + "\" is not a number from 1 to 65535"};
  }
  return ProbeSocket(clock, split.host, split.port, target.timeout_seconds);
}

}  // namespace

const TargetKind kSocketTarget = {.prefix = "socket://",
                                  .address = SocketAddress,
                                  .open = OpenJobPort<SocketPort>,
                                  .probe = ProbeSocketTarget};

}  // namespace zul
