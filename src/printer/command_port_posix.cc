#include "printer/command_port_posix.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/fault.h"
#include "platform/io_posix.h"
#include "platform/job_process_posix.h"
#include "printer/job_port_posix.h"
#include "printer/target_probe_posix.h"

namespace zul {
namespace {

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
  CommandPort(const PrinterTarget& target, const PortContext& context)
      : JobPort(context.clock, target.timeout_seconds, context.watch),
        command_line_(target.address) {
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
    // ("request id is ...") goes nowhere. It runs as a job of its own: the terminal's hang-up
    // does not cut the listing, and a run cut short ends the command with a signal, never a
    // plain end of its input (which `lp` would queue as a whole listing).
    pid_t pid;
    const int error =
        StartJobProcess(argv.data(), read_end.get(), nowhere.get(), errors_write.get(), &pid);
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
  // What the command has not read of its input.
  size_t Unsent() const override { return static_cast<size_t>(std::max(Queued(), 0)); }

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
    KeepBacklog();
    if (child_ > 0) {
      EndJobProcess(child_);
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
    ForgetJobProcess(child_);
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

std::string CommandAddress(const TargetValue& value) { return std::string(value.text); }

// The command is looked for where posix_spawnp would look for it.
TargetReach ProbeCommandTarget(const PrinterTarget& target, Clock& /*clock*/) {
  const char* path = std::getenv("PATH");
  return ProbeCommand(target.address, path != nullptr ? path : "/bin:/usr/bin");
}

}  // namespace

const TargetKind kCommandTarget = {.prefix = "|",
                                   .address = CommandAddress,
                                   .open = OpenJobPort<CommandPort>,
                                   .probe = ProbeCommandTarget};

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

}  // namespace zul
