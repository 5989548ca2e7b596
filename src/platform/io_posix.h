#ifndef ZUL_PLATFORM_IO_POSIX_H_
#define ZUL_PLATFORM_IO_POSIX_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/clock.h"
#include "platform/errno_faults.h"
#include "platform/wait_watch.h"

namespace zul {

// Reads and writes on descriptors, the one place where EINTR is retried and a descriptor that
// says "try again" is waited for with poll rather than asked again at once.

// A span of time on `clock` that starts again whenever the device makes progress. Its span is
// fixed; when it ends moves with the device, so a wait handed the deadline to watch may restart
// it.
class Deadline {
 public:
  Deadline(Clock& clock, int64_t span_millis);
  // Whole seconds, at least one.
  static Deadline Seconds(Clock& clock, int seconds);
  void Restart() const { end_ = clock_.NowMillis() + span_; }
  // Milliseconds left, 0 once passed.
  int LeftMillis() const;

 private:
  Clock& clock_;
  int64_t span_;
  mutable int64_t end_ = 0;
};

enum class Readiness { kReady, kTrouble, kDeadlinePassed, kAbandoned };

// What a wait for a device also looks after.
struct WaitCompanions {
  WaitWatch* watch = nullptr;  // asked every tenth of a second; true ends the wait: kAbandoned
  // Handed to `drain` whenever it is readable (a command's errors); `drain` sets it to -1 once
  // it has ended.
  const int* drain_fd = nullptr;
  std::function<void()> drain;
  // Bytes written that the device has not taken yet (a socket's unacknowledged bytes): while
  // they shrink the device makes progress, and the deadline starts again.
  std::function<size_t()> backlog;
};

// Waits for `events` on `fd` (none when `fd` < 0) until the deadline, which the companions'
// backlog may restart, or without end when `deadline` is null. kTrouble: the descriptor reports an
// error or a hang-up instead, which the next call on it should tell. A descriptor that keeps saying
// "try again" after that is waited for in short pauses, so that waiting does not spin. `max_millis`
// >= 0 ends the wait after that long with kReady, for callers that look again themselves.
Readiness WaitReady(int fd, short events, const Deadline* deadline, Readiness before,
                    const WaitCompanions& companions = {}, int max_millis = -1);

// How a read or a write ended.
struct IoOutcome {
  enum Kind {
    kDone,          // a write: every byte went out; a read: at least one byte came
    kEnd,           // a read: the end of the data
    kError,         // `error` holds the errno
    kNoProgress,    // the deadline passed without progress
    kNothingTaken,  // a write returned 0
    kWouldBlock,    // nothing could be done at once, and the call was not to wait
    kAbandoned,     // the companions' watch ended the wait
  };
  Kind kind = kDone;
  int error = 0;
};

// How a read or a write goes about it.
struct IoOptions {
  // A descriptor that says "try again" is waited for until this passes without progress (it is
  // restarted at every progress); null waits as long as it takes.
  Deadline* deadline = nullptr;
  bool wait = true;       // false: kWouldBlock at once instead of waiting
  bool socket = false;    // writes go with MSG_NOSIGNAL
  int64_t position = -1;  // >= 0: at this offset of a file (pread, pwrite), which stays put
  const WaitCompanions* companions = nullptr;
};

// Writes what `bytes` holds after its first `*taken` bytes, adding to `taken` what goes out (also
// on failure).
[[nodiscard]] IoOutcome WriteFully(int fd, std::string_view bytes, size_t* taken,
                                   const IoOptions& options = {});

// Reads at most `size` bytes once into `buffer`, storing in `got` how many came.
[[nodiscard]] IoOutcome ReadSome(int fd, char* buffer, size_t size, size_t* got,
                                 const IoOptions& options = {});

// The fault of an outcome for a kind of output; Fault::kNone for kDone.
Fault OutcomeFault(FaultSource source, const IoOutcome& outcome);

}  // namespace zul

#endif  // ZUL_PLATFORM_IO_POSIX_H_
