/*
 * Feeds bytes from the terminal into the decoder and hands decoded keys out. Pump does the
 * reading, ReadKey and WaitForInput take from the decoder, and AwaitReplies reads one byte at a
 * time. Once a read fails or ends, fd_ is set to -1 and stays there, so ended() holds from then
 * on.
 */
#include "platform/terminal_input_posix.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/io_posix.h"

namespace zul {

TerminalInput::TerminalInput(Clock& clock, const TerminalCharset& charset, int fd)
    : clock_(clock), decoder_(charset), fd_(fd) {}

bool TerminalInput::HangUpPending() const {
  if (fd_ < 0) return false;
  // An empty event mask still gets hang-up and error flags, which poll always reports; nothing is
  // read, so typed keys stay where they are.
  pollfd request{fd_, 0, 0};
  return poll(&request, 1, 0) == 1 && (request.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool TerminalInput::Pump(int timeout_millis) {
  if (fd_ < 0) return true;
  pollfd requests[2] = {{fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  // The wake descriptor is polled only once it has been set.
  const int ready = poll(requests, wake_fd_ >= 0 ? 2 : 1, timeout_millis);
  if (ready == 0) return true;
  // A wait broken by a signal gives false; any other poll failure is treated like a timeout.
  if (ready < 0) return errno != EINTR;
  if (wake_fd_ >= 0 && (requests[1].revents & POLLIN)) {
    char drained[64];
    // Emptied so that the same wake does not break the next wait as well.
    while (read(wake_fd_, drained, sizeof(drained)) > 0) {
    }
    return false;
  }
  char buffer[4096];
  size_t got = 0;
  const IoOutcome outcome = ReadSome(fd_, buffer, sizeof(buffer), &got, {.wait = false});
  if (outcome.kind == IoOutcome::kDone) {
    decoder_.Feed(std::string_view(buffer, got), clock_.NowMillis());
    return true;
  }
  if (outcome.kind == IoOutcome::kWouldBlock) return true;
  // End of file, a hang-up or an error: nothing more will come.
  fd_ = -1;
  decoder_.Finish();
  return true;
}

void TerminalInput::AwaitReplies(const std::function<bool()>& answered, int64_t deadline_millis) {
  while (fd_ >= 0 && !answered()) {
    const int64_t left = deadline_millis - clock_.NowMillis();
    if (left <= 0) return;
    pollfd request{fd_, POLLIN, 0};
    // Waits at most a second at a time, then checks the deadline again.
    const int ready = poll(&request, 1, static_cast<int>(std::min<int64_t>(left, 1000)));
    if (ready < 0 && errno == EINTR) continue;
    // Also the end when the clock does not move.
    if (ready <= 0) return;
    char byte;
    size_t got = 0;
    const IoOutcome outcome = ReadSome(fd_, &byte, 1, &got, {.wait = false});
    if (outcome.kind == IoOutcome::kWouldBlock) continue;
    if (outcome.kind != IoOutcome::kDone) return;
    decoder_.Feed(std::string_view(&byte, got), clock_.NowMillis());
  }
}

std::string TerminalInput::ReadKey(bool mouse_reporting) {
  Pump(0);
  decoder_.Settle(clock_.NowMillis());
  while (decoder_.HasInput()) {
    DecodedInput input = decoder_.TakeInput();
    const bool modifiers_changed = !(input.modifiers == modifiers_);
    modifiers_ = input.modifiers;
    if (input.mouse) {
      // Mouse records are dropped while reporting is off, but the modifiers they carried have
      // already been taken.
      if (!mouse_reporting) continue;
      mouse_row_ = input.mouse_row;
      mouse_column_ = input.mouse_column;
    }
    if (!input.key.empty()) return input.key;
    // A change of the modifier keys alone is a read of its own, so that a caller watching them
    // sees every state: keypad composition ends when left Alt is let go, even when the next
    // press of it has already arrived.
    if (modifiers_changed) return std::string();
  }
  return ended() ? std::string("\x1b") : std::string();
}

bool TerminalInput::WaitForInput(int timeout_millis, const std::function<void()>& on_interrupt) {
  const int64_t start = clock_.NowMillis();
  Pump(0);
  while (true) {
    const int64_t now = clock_.NowMillis();
    decoder_.Settle(now);
    if (decoder_.HasInput() || ended()) return true;
    int64_t wait = -1;
    if (timeout_millis >= 0) {
      wait = start + timeout_millis - now;
      if (wait <= 0) return false;
    }
    const int64_t deadline = decoder_.Deadline();
    // The decoder's own deadline shortens the wait. For example, with 500 ms left and a deadline
    // 30 ms away, poll waits 30 ms and the loop settles the decoder again.
    if (deadline >= 0) wait = wait < 0 ? deadline - now : std::min(wait, deadline - now);
    // Clamped to what poll takes (at most a minute, and -1 for no limit). A false Pump, from a
    // signal or the wake descriptor, runs on_interrupt before the loop looks again.
    if (!Pump(static_cast<int>(std::clamp<int64_t>(wait, -1, 60000)))) on_interrupt();
  }
}

}  // namespace zul
