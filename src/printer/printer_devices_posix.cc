#include "printer/printer_devices_posix.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/fault.h"
#include "platform/io_posix.h"
#include "platform/safe_open_posix.h"
#include "platform/spawn_attributes_posix.h"

extern char** environ;

namespace zul {
namespace {

bool FolderOfPathExists(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;
  std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One job at a time: a port without an open device opens it (a new job) before a write, and a
// port that was closed cleanly or aborted takes nothing more.
class JobPort : public PrinterPort {
 public:
  JobPort(Clock& clock, int timeout_seconds) : clock_(clock), timeout_seconds_(timeout_seconds) {}

  Fault Write(std::string_view bytes, size_t* taken) final {
    *taken = 0;
    cause_.clear();
    if (done_) return Fault::kNotOpen;
    if (!IsOpen()) {
      Fault fault = Connect();
      if (fault != Fault::kNone) return fault;
    }
    return Send(bytes, taken);
  }

  bool JobGoesOn() const final { return !done_ && IsOpen(); }

  Fault Close() final {
    // Without an open job nothing was sent that could be lost.
    if (done_ || !IsOpen()) return Fault::kNone;
    cause_.clear();
    Fault fault = Finish();
    if (fault == Fault::kNone) done_ = true;
    return fault;
  }

  void Abort() final {
    done_ = true;
    if (IsOpen()) Drop();
  }

  void SetWaitWatch(WaitWatch* watch) final { companions_.watch = watch; }

  // Opens the device: a new job.
  [[nodiscard]] virtual Fault Connect() = 0;

  std::string FaultCause() const final { return cause_; }

 protected:
  // Keeps the system's text of `error` for FaultCause.
  void NoteError(int error) { cause_ = SystemErrorText(error); }
  void NoteCause(std::string text) { cause_ = std::move(text); }
  void NoteOutcome(const IoOutcome& outcome) {
    if (outcome.kind == IoOutcome::kError) NoteError(outcome.error);
  }
  // Writes `bytes` waiting at most `timeout_seconds` for progress.
  IoOutcome SendWaiting(int fd, std::string_view bytes, size_t* taken, bool socket) {
    Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
    return WriteFully(fd, bytes, taken,
                      {.deadline = &deadline, .socket = socket, .companions = &companions_});
  }

  virtual bool IsOpen() const = 0;
  [[nodiscard]] virtual Fault Send(std::string_view bytes, size_t* taken) = 0;
  // Ends the job and confirms delivery; the device is closed whatever the outcome.
  [[nodiscard]] virtual Fault Finish() = 0;
  // Ends the job at once.
  virtual void Drop() = 0;

  Clock& clock_;
  const int timeout_seconds_;
  WaitCompanions companions_;

 private:
  bool done_ = false;
  std::string cause_;
};

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

class PathPort final : public JobPort {
 public:
  PathPort(Clock& clock, std::string path, int timeout_seconds)
      : JobPort(clock, timeout_seconds), path_(std::move(path)) {}

  Fault Connect() override {
    // The system would cut the path at the NUL and open another file.
    if (HoldsNul(path_)) return Fault::kPathAccess;
    struct stat st;
    // A printer that is unplugged leaves no node behind: a missing path under /dev/ is a
    // device that is not there, not a file to create. Anything but a plain file (a device, a
    // FIFO) is opened without blocking, so that it answers to the deadline like a printer.
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    device_ = exists ? !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) : path_.starts_with("/dev/");
    int fd = device_ ? OpenRetrying(path_, O_WRONLY | O_NONBLOCK | O_NOCTTY)
                     : OpenForWritingSafely(path_, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
      int error = errno;
      NoteError(error);
      if (device_) return FaultFromErrno(FaultSource::kCharacterDevice, error);
      return FaultFromErrno(FaultSource::kFile, error,
                            error == ENOENT && !FolderOfPathExists(path_));
    }
    fd_.Reset(fd);
    return Fault::kNone;
  }

 protected:
  bool IsOpen() const override { return fd_.valid(); }

  Fault Send(std::string_view bytes, size_t* taken) override {
    const IoOutcome outcome = SendWaiting(fd_.get(), bytes, taken, false);
    NoteOutcome(outcome);
    // A device that went away (an unplugged USB printer) must be opened anew, which is a new
    // job; a file is kept, since opening it again would empty it.
    if (device_ && outcome.kind == IoOutcome::kError &&
        (outcome.error == ENODEV || outcome.error == ENXIO || outcome.error == EBADF)) {
      fd_.Reset();
    }
    return OutcomeFault(Source(), outcome);
  }

  Fault Finish() override {
    Fault fault = device_ ? DrainTerminal() : Fault::kNone;
    if (fault != Fault::kNone) {
      Drop();
      return fault;
    }
    int error = fd_.Close();
    if (error == 0) return Fault::kNone;
    NoteError(error);
    return FaultFromErrno(Source(), error);
  }

  void Drop() override {
    // Output still queued on a terminal line would hold up the close.
    if (::isatty(fd_.get())) ::tcflush(fd_.get(), TCOFLUSH);
    fd_.Reset();
  }

 private:
  FaultSource Source() const {
    return device_ ? FaultSource::kCharacterDevice : FaultSource::kFile;
  }

  // A terminal line (a serial printer) holds output in the kernel: the job is delivered once it
  // has gone out. Other devices give no such count.
  Fault DrainTerminal() {
    int queued = 0;
    if (!::isatty(fd_.get()) || ::ioctl(fd_.get(), TIOCOUTQ, &queued) != 0) return Fault::kNone;
    Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
    while (queued > 0) {
      Readiness readiness = WaitReady(-1, 0, &deadline, Readiness::kReady, companions_, 50);
      if (readiness == Readiness::kAbandoned) return Fault::kAbandoned;
      if (readiness == Readiness::kDeadlinePassed) {
        return FaultFromCondition(FaultSource::kCharacterDevice, FaultCondition::kNoProgress);
      }
      int now = 0;
      if (::ioctl(fd_.get(), TIOCOUTQ, &now) != 0) return Fault::kNone;
      if (now < queued) deadline.Restart();
      queued = now;
    }
    return Fault::kNone;
  }

  std::string path_;
  bool device_ = false;
  Descriptor fd_;
};

// The last line of what a command writes to its standard error, kept within a fixed size.
class LastLine {
 public:
  static constexpr size_t kMax = 200;
  void Add(std::string_view bytes) {
    for (char c : bytes) {
      if (c == '\n' || c == '\r') {
        if (!current_.empty()) last_ = std::move(current_);
        current_.clear();
      } else if (current_.size() < kMax) {
        // Shown as code page 850 text: only printable ASCII passes unchanged.
        unsigned char byte = static_cast<unsigned char>(c);
        current_ += byte < 32 ? ' ' : byte >= 127 ? '?' : c;
      }
    }
  }
  std::string Take() const { return current_.empty() ? last_ : current_; }
  void Clear() { last_.clear(), current_.clear(); }

 private:
  std::string last_;
  std::string current_;
};

class CommandPort final : public JobPort {
 public:
  CommandPort(Clock& clock, std::string command_line, int timeout_seconds)
      : JobPort(clock, timeout_seconds), command_line_(std::move(command_line)) {
    companions_.drain_fd = &errors_fd_;
    companions_.drain = [this] { DrainErrors(); };
  }
  ~CommandPort() override { Abort(); }

  Fault Connect() override {
    const Fault cannot_start = FaultFromCondition(FaultSource::kPipe, FaultCondition::kCannotStart);
    std::vector<std::string> words = SplitCommandWords(command_line_);
    if (words.empty() || HoldsNul(command_line_)) return cannot_start;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return PipeFault(errno);
    Descriptor read_end(input[0]);
    input_fd_.Reset(input[1]);
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0) {
      input_fd_.Reset();
      return PipeFault(errno);
    }
    Descriptor errors_write(errors[1]);
    errors_fd_ = errors[0];
    // Only our ends wait with a deadline; the command reads and writes as usual. An end left
    // blocking would wait for the command without end, so the command is not started then.
    int blocking = NonBlockingError(input_fd_.get());
    if (blocking == 0) blocking = NonBlockingError(errors_fd_);
    if (blocking != 0) {
      input_fd_.Reset();
      CloseErrors();
      return PipeFault(blocking);
    }
    Descriptor nowhere(OpenRetrying("/dev/null", O_WRONLY));

    // The command's output and errors must not reach the terminal: errors come to us, output
    // ("request id is ...") goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, read_end.get(), STDIN_FILENO);
    if (nowhere.valid()) posix_spawn_file_actions_adddup2(&actions, nowhere.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors_write.get(), STDERR_FILENO);
    SpawnAttributes attributes;
    pid_t pid;
    int error = posix_spawnp(&pid, argv[0], &actions, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      input_fd_.Reset();
      CloseErrors();
      NoteError(error);
      return cannot_start;
    }
    child_ = pid;
    errors_.Clear();
    return Fault::kNone;
  }

  std::string FaultDetail() const override { return errors_.Take(); }

 protected:
  bool IsOpen() const override { return child_ > 0; }

  Fault Send(std::string_view bytes, size_t* taken) override {
    const IoOutcome outcome = SendWaiting(input_fd_.get(), bytes, taken, false);
    NoteOutcome(outcome);
    if (outcome.kind == IoOutcome::kAbandoned) return Fault::kAbandoned;
    // The command no longer reads: the job is over, and the next write starts it again.
    if (outcome.kind == IoOutcome::kError) Drop();
    return OutcomeFault(FaultSource::kPipe, outcome);
  }

  // Delivered when the command has read every byte and exits with status 0 within the deadline.
  Fault Finish() override {
    const Fault failed = FaultFromCondition(FaultSource::kPipe, FaultCondition::kCommandFailed);
    Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
    int status = 0;
    bool ended = false;
    // First everything must be read: an exit before that leaves bytes in the pipe.
    for (int queued = Queued(); queued > 0 && !ended;) {
      Readiness readiness = WaitReady(-1, 0, &deadline, Readiness::kReady, companions_, 20);
      if (readiness != Readiness::kReady) return GiveUp(readiness);
      int now = Queued();
      if (now < queued) deadline.Restart();
      queued = now;
      ended = Reap(&status, false);
    }
    if (ended && Queued() > 0) {
      DrainErrors();
      Drop();
      return failed;
    }
    input_fd_.Reset();
    deadline.Restart();
    while (!ended && !(ended = Reap(&status, false))) {
      Readiness readiness = WaitReady(-1, 0, &deadline, Readiness::kReady, companions_, 20);
      if (readiness != Readiness::kReady) return GiveUp(readiness);
    }
    DrainErrors();
    CloseErrors();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Fault::kNone : failed;
  }

  void Drop() override {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      int status;
      Reap(&status, true);
    }
    input_fd_.Reset();
    DrainErrors();
    CloseErrors();
  }

 private:
  // Makes `fd` non-blocking; 0, or the errno of the failure.
  static int NonBlockingError(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return errno;
    return 0;
  }

  Fault PipeFault(int error) {
    NoteError(error);
    return FaultFromErrno(FaultSource::kPipe, error);
  }

  // Bytes written that the command has not read yet.
  int Queued() const {
    int queued = 0;
    return input_fd_.valid() && ::ioctl(input_fd_.get(), FIONREAD, &queued) == 0 ? queued : 0;
  }

  // True once the command has ended; `status` then holds how.
  bool Reap(int* status, bool block) {
    if (child_ <= 0) return true;
    pid_t done;
    do {
      done = ::waitpid(child_, status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) return false;
    if (done < 0) *status = 0;
    child_ = 0;
    return true;
  }

  Fault GiveUp(Readiness readiness) {
    Drop();
    if (readiness == Readiness::kAbandoned) return Fault::kAbandoned;
    return FaultFromCondition(FaultSource::kPipe, FaultCondition::kNoProgress);
  }

  void DrainErrors() {
    char buffer[4096];
    while (errors_fd_ >= 0) {
      size_t got = 0;
      const IoOutcome outcome = ReadSome(errors_fd_, buffer, sizeof buffer, &got, {.wait = false});
      if (outcome.kind == IoOutcome::kWouldBlock) return;
      if (outcome.kind != IoOutcome::kDone) CloseErrors();
      errors_.Add(std::string_view(buffer, got));
    }
  }

  void CloseErrors() {
    if (errors_fd_ >= 0) ::close(errors_fd_);
    errors_fd_ = -1;
  }

  std::string command_line_;
  Descriptor input_fd_;
  int errors_fd_ = -1;
  pid_t child_ = 0;
  LastLine errors_;
};

class SocketPort final : public JobPort {
 public:
  SocketPort(Clock& clock, std::string host, std::string port, int timeout_seconds)
      : JobPort(clock, timeout_seconds), host_(std::move(host)), port_(std::move(port)) {}
  ~SocketPort() override { Abort(); }

  Fault Connect() override {
    if (HoldsNul(host_) || HoldsNul(port_)) {
      return FaultFromCondition(FaultSource::kSocket, FaultCondition::kUnknownHost);
    }
    addrinfo hints = {};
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

  std::string host_;
  std::string port_;
  Descriptor fd_;
};

}  // namespace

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

PosixPrinterDevices::PosixPrinterDevices(Clock& clock) : clock_(clock) {}

std::unique_ptr<PrinterPort> PosixPrinterDevices::Open(const DeviceTarget& target) {
  std::unique_ptr<JobPort> port;
  switch (target.kind) {
    case DeviceTarget::Kind::kPath:
    // Drawing pages is the caller's work (see rendered_port.h); here they are only a file.
    case DeviceTarget::Kind::kPdf:
    case DeviceTarget::Kind::kPng:
      port = std::make_unique<PathPort>(clock_, target.path, target.timeout_seconds);
      break;
    case DeviceTarget::Kind::kCommand:
      port = std::make_unique<CommandPort>(clock_, target.path, target.timeout_seconds);
      break;
    case DeviceTarget::Kind::kSocket:
      port = std::make_unique<SocketPort>(clock_, target.host, target.port, target.timeout_seconds);
      break;
  }
  // A failure is told again by the first write, which tries once more.
  (void)port->Connect();
  return port;
}

}  // namespace zul
