#ifndef ZUL_PLATFORM_TERMINAL_INPUT_POSIX_H_
#define ZUL_PLATFORM_TERMINAL_INPUT_POSIX_H_

#include <functional>
#include <string>

#include "console/key_decoder.h"
#include "console/terminal_charset.h"
#include "platform/clock.h"

namespace zul {

// Keys read from a descriptor through a KeyDecoder, handed out the way the Console reports them.
// Once the input has ended (end of file, a read error, or no descriptor), every read gives Esc,
// so no key wait can spin forever.
class TerminalInput {
 public:
  // `fd` < 0: there is no input. `clock` and `charset` must outlive this.
  TerminalInput(Clock& clock, const TerminalCharset& charset, int fd);

  // The next KeyCode without waiting; empty when none. Mouse records only while
  // `mouse_reporting`; key releases and lone modifier keys only change modifiers().
  std::string ReadKey(bool mouse_reporting);
  // Blocks until an input may be read or `timeout_millis` pass (negative: no limit). Calls
  // `on_interrupt` when a signal breaks the wait. False on timeout.
  bool WaitForInput(int timeout_millis, const std::function<void()>& on_interrupt);
  // Reads what is there, waiting up to `timeout_millis` (negative: no limit) for the first byte.
  // False when a signal broke the wait.
  bool Pump(int timeout_millis);
  // Reads one byte at a time, so that nothing after them is taken from the terminal, until
  // `answered` holds, until `deadline_millis` (on the clock) or until the input ends: what the
  // terminal still had to answer then is not left for whoever reads it next. Keys read meanwhile
  // are queued as usual.
  void AwaitReplies(const std::function<bool()>& answered, int64_t deadline_millis);

  bool ended() const { return fd_ < 0; }
  // Whether the terminal has hung up, told without reading: keys still waiting stay where they
  // are for whoever reads next.
  bool HangUpPending() const;
  // A descriptor that, when readable, breaks a wait as a signal does (it is drained then).
  void SetWakeFd(int fd) { wake_fd_ = fd; }
  KeyDecoder& decoder() { return decoder_; }
  const ModifierState& modifiers() const { return modifiers_; }
  int mouse_row() const { return mouse_row_; }
  int mouse_column() const { return mouse_column_; }

 private:
  Clock& clock_;
  KeyDecoder decoder_;
  int fd_;
  int wake_fd_ = -1;
  ModifierState modifiers_;
  int mouse_row_ = 0;
  int mouse_column_ = 0;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_TERMINAL_INPUT_POSIX_H_
