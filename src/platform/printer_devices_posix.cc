/*
 * Sends printer output to one of three targets behind one PrinterPort: a device or file path, a
 * command that reads a pipe, or a TCP connection. ReopeningPort keeps the shared rules: Write
 * refuses after Close, connects whenever the subclass has no open descriptor, then hands the bytes
 * to Send. Each Send drops its descriptor after the errors it cannot continue from, so the next
 * Write connects again. Close runs Finish once, and Open builds the port and tries a first
 * connection.
 */
#include "platform/printer_devices_posix.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/fault.h"
#include "platform/spawn_attributes_posix.h"
#include "platform/write_waiting_posix.h"

extern char** environ;

namespace zul {
namespace {

// A path without a slash counts as being in an existing folder, and "/x" is checked as "/".
bool FolderOfPathExists(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;
  std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opening on demand: a port whose device is not open opens it before a write, and a write
// after Close is refused.
class ReopeningPort : public PrinterPort {
 public:
  // Clearing `taken` and the cause first means a refused or failed connection reports no bytes
  // taken and only its own cause.
  int Write(std::string_view bytes, size_t* taken) final {
    *taken = 0;
    cause_.clear();
    // `closed_` is never cleared, so after Close no write opens the device again.
    if (closed_) return fault::kNotOpen;
    if (!IsOpen()) {
      int fault = Connect();
      if (fault != fault::kNone) return fault;
    }
    return Send(bytes, taken);
  }

  int Close() final {
    // A second Close does nothing, so the destructors' Close after an explicit one is harmless.
    if (closed_) return fault::kNone;
    closed_ = true;
    return Finish();
  }

  // Opens the device; returns 0 or the fault.
  virtual int Connect() = 0;

  std::string FaultCause() const final { return cause_; }

 protected:
  // Keeps the system's text of `error` for FaultCause.
  void NoteError(int error) { cause_ = SystemErrorText(error); }
  void NoteCause(std::string text) { cause_ = std::move(text); }
  void NoteOutcome(const WriteOutcome& outcome) {
    // Only an error outcome leaves a cause; any other outcome keeps the empty cause that Write
    // set.
    if (outcome.kind == WriteOutcome::kError) NoteError(outcome.error);
  }

  virtual bool IsOpen() const = 0;
  virtual int Send(std::string_view bytes, size_t* taken) = 0;
  virtual int Finish() = 0;

 private:
  bool closed_ = false;
  std::string cause_;
};

class PathPort final : public ReopeningPort {
 public:
  PathPort(std::string path, int timeout_seconds)
      : path_(std::move(path)), timeout_seconds_(timeout_seconds) {}

  int Connect() override {
    struct stat st;
    // A printer that is unplugged leaves no node behind: a missing path under /dev/ is a
    // device that is not there, not a file to create.
    device_ = ::stat(path_.c_str(), &st) == 0 ? S_ISCHR(st.st_mode) : path_.starts_with("/dev/");
    int fd = device_ ? OpenRetrying(path_, O_WRONLY | O_NONBLOCK | O_NOCTTY)
                     : OpenRetrying(path_, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
      int error = errno;
      NoteError(error);
      if (device_) return FaultFromErrno(FaultSource::kCharacterDevice, error);
      // The last argument tells whether the ENOENT comes from a missing folder rather than only a
      // missing file.
      return FaultFromErrno(FaultSource::kFile, error,
                            error == ENOENT && !FolderOfPathExists(path_));
    }
    fd_.Reset(fd);
    return fault::kNone;
  }

 protected:
  bool IsOpen() const override { return fd_.valid(); }

  int Send(std::string_view bytes, size_t* taken) override {
    WriteOutcome outcome = WriteWaiting(fd_.get(), bytes, taken, timeout_seconds_, false);
    NoteOutcome(outcome);
    FaultSource source = device_ ? FaultSource::kCharacterDevice : FaultSource::kFile;
    // A device that went away (an unplugged USB printer) must be opened anew; a file is kept,
    // since opening it again would empty it.
    if (device_ && outcome.kind == WriteOutcome::kError &&
        (outcome.error == ENODEV || outcome.error == ENXIO || outcome.error == EBADF)) {
      // Closing the descriptor makes IsOpen false, so the next Write calls Connect again.
      fd_.Reset();
    }
    return OutcomeFault(source, outcome);
  }

  int Finish() override {
    if (!fd_.valid()) return fault::kNone;
    // A nonzero result of Reset is mapped as an errno of the device or file.
    int error = fd_.Reset();
    if (error == 0) return fault::kNone;
    return FaultFromErrno(device_ ? FaultSource::kCharacterDevice : FaultSource::kFile, error);
  }

 private:
  std::string path_;
  int timeout_seconds_;
  bool device_ = false;
  Descriptor fd_;
};

class CommandPort final : public ReopeningPort {
 public:
  CommandPort(std::string command_line, int timeout_seconds)
      : command_line_(std::move(command_line)), timeout_seconds_(timeout_seconds) {}
  ~CommandPort() override { Close(); }

  int Connect() override {
    // The same fault is returned for an empty command line and for a command that cannot be
    // spawned.
    const int cannot_start = FaultFromCondition(FaultSource::kPipe, FaultCondition::kCannotStart);
    std::vector<std::string> words = SplitCommandWords(command_line_);
    if (words.empty()) return cannot_start;
    std::vector<char*> argv;
    // `argv` points into `words`, which lives until Connect returns and so outlasts the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int ends[2];
    // Both ends are close-on-exec, so no spawned program inherits the write end. The child gets
    // the read end only through dup2 onto its standard input.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      NoteError(errno);
      return FaultFromErrno(FaultSource::kPipe, errno);
    }
    Descriptor read_end;
    // `read_end` closes when Connect returns, leaving the child's standard input as the only
    // reader.
    read_end.Reset(ends[0]);
    fd_.Reset(ends[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, read_end.get(), STDIN_FILENO);
    SpawnAttributes attributes;
    pid_t pid;
    int error = posix_spawnp(&pid, argv[0], &actions, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      fd_.Reset();
      NoteError(error);
      return cannot_start;
    }
    // Each restart adds a pid, and Finish waits for every one of them.
    children_.push_back(pid);
    // Only our end waits with a deadline; the command reads its input as usual.
    int flags = ::fcntl(fd_.get(), F_GETFL);
    // If F_GETFL fails, the write end stays blocking.
    if (flags >= 0) ::fcntl(fd_.get(), F_SETFL, flags | O_NONBLOCK);
    return fault::kNone;
  }

 protected:
  bool IsOpen() const override { return fd_.valid(); }

  int Send(std::string_view bytes, size_t* taken) override {
    WriteOutcome outcome = WriteWaiting(fd_.get(), bytes, taken, timeout_seconds_, false);
    NoteOutcome(outcome);
    // The command no longer reads: the next write starts it again. It is reaped at Close.
    if (outcome.kind == WriteOutcome::kError) fd_.Reset();
    return OutcomeFault(FaultSource::kPipe, outcome);
  }

  int Finish() override {
    fd_.Reset();
    int result = fault::kNone;
    for (pid_t pid : children_) {
      int status = 0;
      pid_t done;
      do {
        // A waitpid that fails other than by EINTR skips that child's status.
        done = ::waitpid(pid, &status, 0);
      } while (done < 0 && errno == EINTR);
      // One child that exits nonzero or dies from a signal makes the whole result kCommandFailed:
      // children ending with 0 and 1 give kCommandFailed.
      if (done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        result = FaultFromCondition(FaultSource::kPipe, FaultCondition::kCommandFailed);
      }
    }
    children_.clear();
    return result;
  }

 private:
  std::string command_line_;
  int timeout_seconds_;
  Descriptor fd_;
  std::vector<pid_t> children_;
};

class SocketPort final : public ReopeningPort {
 public:
  SocketPort(std::string host, std::string port, int timeout_seconds)
      : host_(std::move(host)), port_(std::move(port)), timeout_seconds_(timeout_seconds) {}
  ~SocketPort() override { Close(); }

  int Connect() override {
    addrinfo hints = {};
    // AF_UNSPEC lets the lookup return IPv4 and IPv6 addresses alike.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int lookup = ::getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found);
    if (lookup == EAI_SYSTEM) {
      NoteError(errno);
      return FaultFromErrno(FaultSource::kSocket, errno);
    }
    if (lookup != 0) {
      NoteCause(::gai_strerror(lookup));
      return FaultFromCondition(FaultSource::kSocket, FaultCondition::kUnknownHost);
    }

    Deadline deadline(timeout_seconds_);
    // This value is reported only when the lookup gave no address to try.
    int error = ECONNREFUSED;
    for (addrinfo* address = found; address != nullptr; address = address->ai_next) {
      error = ConnectTo(*address, deadline);
      // One deadline covers every address, so a timeout ends the search; any other error moves on
      // to the next address.
      if (error == 0 || error == ETIMEDOUT) break;
    }
    ::freeaddrinfo(found);
    if (error == 0) return fault::kNone;
    // The error reported is the one from the last address tried.
    NoteError(error);
    return FaultFromErrno(FaultSource::kSocket, error);
  }

 protected:
  bool IsOpen() const override { return fd_.valid(); }

  int Send(std::string_view bytes, size_t* taken) override {
    WriteOutcome outcome = WriteWaiting(fd_.get(), bytes, taken, timeout_seconds_, true);
    NoteOutcome(outcome);
    // A socket error stays with the socket: only a new connection can go on.
    if (outcome.kind == WriteOutcome::kError) fd_.Reset();
    return OutcomeFault(FaultSource::kSocket, outcome);
  }

  // Closing with unread replies would reset the connection and could lose the end of the
  // listing, so what the printer sends is read until it closes its side.
  int Finish() override {
    if (!fd_.valid()) return fault::kNone;
    int result = fault::kNone;
    // Shutting down the sending side tells the printer the listing is complete, so it can finish
    // and close.
    if (::shutdown(fd_.get(), SHUT_WR) != 0) {
      result = FaultFromErrno(FaultSource::kSocket, errno);
    } else {
      Deadline deadline(timeout_seconds_);
      Readiness readiness = Readiness::kReady;
      char reply[4096];
      for (;;) {
        // The socket is non-blocking, so recv returns EAGAIN when nothing is waiting; 0 means the
        // printer closed its side.
        ssize_t got = ::recv(fd_.get(), reply, sizeof reply, 0);
        if (got == 0) break;
        // Readiness is set back to kReady whenever replies arrive, and it is passed on to
        // WaitReady at the next wait.
        if (got > 0) readiness = Readiness::kReady;
        if (got > 0 || errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
          result = FaultFromErrno(FaultSource::kSocket, errno);
          break;
        }
        readiness = WaitReady(fd_.get(), POLLIN, deadline, readiness);
        if (readiness == Readiness::kDeadlinePassed) {
          result = FaultFromCondition(FaultSource::kSocket, FaultCondition::kNoProgress);
          break;
        }
      }
    }
    // The descriptor is closed on every path, including a failed shutdown and a timeout.
    fd_.Reset();
    return result;
  }

 private:
  // Connects to one address within the deadline; 0 or the errno.
  int ConnectTo(const addrinfo& address, const Deadline& deadline) {
    // A non-blocking socket makes connect return EINPROGRESS, so the wait is bounded by the
    // deadline.
    int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      address.ai_protocol);
    if (fd < 0) return errno;
    fd_.Reset(fd);
    int error = 0;
    if (::connect(fd_.get(), address.ai_addr, address.ai_addrlen) != 0) {
      error = errno;
      if (error == EINPROGRESS || error == EINTR) {
        if (WaitReady(fd_.get(), POLLOUT, deadline, Readiness::kReady) ==
            Readiness::kDeadlinePassed) {
          error = ETIMEDOUT;
        } else {
          socklen_t size = sizeof error;
          // After POLLOUT, SO_ERROR holds the result of the connection: 0 when connected,
          // otherwise its errno.
          if (::getsockopt(fd_.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        }
      }
    }
    // A failed socket is closed, so IsOpen stays false.
    if (error != 0) fd_.Reset();
    return error;
  }

  std::string host_;
  std::string port_;
  int timeout_seconds_;
  Descriptor fd_;
};

}  // namespace

// Spaces and tabs separate words outside double quotes, and the quotes themselves are dropped: `lp
// -d "my printer"` gives lp, -d and "my printer". `""` gives one empty word, and an unclosed quote
// runs to the end of the line.
std::vector<std::string> SplitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

std::unique_ptr<PrinterPort> PosixPrinterDevices::Open(const DeviceTarget& target) {
  std::unique_ptr<ReopeningPort> port;
  switch (target.kind) {
    case DeviceTarget::Kind::kPath:
      port = std::make_unique<PathPort>(target.path, target.timeout_seconds);
      break;
    case DeviceTarget::Kind::kCommand:
      port = std::make_unique<CommandPort>(target.path, target.timeout_seconds);
      break;
    case DeviceTarget::Kind::kSocket:
      port = std::make_unique<SocketPort>(target.host, target.port, target.timeout_seconds);
      break;
  }
  // A failure is told again by the first write, which tries once more.
  (void)port->Connect();
  return port;
}

}  // namespace zul
