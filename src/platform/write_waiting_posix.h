#ifndef ZUL_PLATFORM_WRITE_WAITING_POSIX_H_
#define ZUL_PLATFORM_WRITE_WAITING_POSIX_H_

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/errno_faults.h"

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

enum class Readiness { kReady, kTrouble, kDeadlinePassed };

// Waits for `events` on `fd` until the deadline. kTrouble: the descriptor reports an error or a
// hang-up instead, which the next call on it should tell. A descriptor that keeps saying "try
// again" after that is waited for in short pauses, so that waiting does not spin.
Readiness WaitReady(int fd, short events, const Deadline& deadline, Readiness before);

// How a write against a deadline ended.
struct WriteOutcome {
  enum Kind { kDone, kError, kNoProgress, kNothingTaken };
  Kind kind = kDone;
  int error = 0;
};

// Writes all of `bytes` to a non-blocking descriptor, counting in `taken` what went out. A
// descriptor that says "try again" is waited for until `timeout_seconds` pass without progress.
// Sockets are written with MSG_NOSIGNAL.
WriteOutcome WriteWaiting(int fd, std::string_view bytes, size_t* taken, int timeout_seconds,
                          bool socket);

// The fault number of an outcome for a kind of output; 0 for kDone.
int OutcomeFault(FaultSource source, const WriteOutcome& outcome);

}  // namespace zul

#endif  // ZUL_PLATFORM_WRITE_WAITING_POSIX_H_
