#ifndef ZUL_PLATFORM_WRITE_WAITING_POSIX_H_
#define ZUL_PLATFORM_WRITE_WAITING_POSIX_H_

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/errno_faults.h"
#include "platform/printer_port.h"

namespace zul {

// A span of time that starts again whenever the device makes progress.
class Deadline {
 public:
  explicit Deadline(int seconds) : span_ms_(std::max(seconds, 1) * int64_t{1000}) { Restart(); }
  void Restart() { end_ms_ = NowMillis() + span_ms_; }
  // Milliseconds left, 0 once passed.
  int LeftMillis() const {
    int64_t left = end_ms_ - NowMillis();
    return static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
  }

 private:
  static int64_t NowMillis() {
    using std::chrono::steady_clock;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               steady_clock::now().time_since_epoch())
        .count();
  }

  int64_t span_ms_;
  int64_t end_ms_ = 0;
};

enum class Readiness { kReady, kTrouble, kDeadlinePassed, kAbandoned };

// What a wait for a device also looks after.
struct WaitCompanions {
  WaitWatch* watch = nullptr;  // asked every tenth of a second; true ends the wait: kAbandoned
  // Handed to `drain` whenever it is readable (a command's errors); `drain` sets it to -1 once
  // it has ended.
  const int* drain_fd = nullptr;
  std::function<void()> drain;
};

// Waits for `events` on `fd` (none when `fd` < 0) until the deadline. kTrouble: the descriptor
// reports an error or a hang-up instead, which the next call on it should tell. A descriptor
// that keeps saying "try again" after that is waited for in short pauses, so that waiting does
// not spin. `max_millis` >= 0 ends the wait after that long with kReady, for callers that look
// again themselves.
Readiness WaitReady(int fd, short events, const Deadline& deadline, Readiness before,
                    const WaitCompanions& companions = {}, int max_millis = -1);

// How a write against a deadline ended.
struct WriteOutcome {
  enum Kind { kDone, kError, kNoProgress, kNothingTaken, kAbandoned };
  Kind kind = kDone;
  int error = 0;
};

// Writes all of `bytes` to a non-blocking descriptor, counting in `taken` what went out. A
// descriptor that says "try again" is waited for until `timeout_seconds` pass without progress.
// Sockets are written with MSG_NOSIGNAL.
WriteOutcome WriteWaiting(int fd, std::string_view bytes, size_t* taken, int timeout_seconds,
                          bool socket, const WaitCompanions& companions = {});

// The fault of an outcome for a kind of output; Fault::kNone for kDone.
Fault OutcomeFault(FaultSource source, const WriteOutcome& outcome);

}  // namespace zul

#endif  // ZUL_PLATFORM_WRITE_WAITING_POSIX_H_
