// Keypad composition from the bytes a terminal speaking the kitty keyboard protocol sends: the
// key wait, the console and the terminal decoder together.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "fakes/manual_clock.h"
#include "platform/charset_posix.h"
#include "platform/headless_console_posix.h"
#include "popups/key_state.h"
#include "popups/key_wait.h"

namespace zul {
namespace {

// Left Alt pressed, the keypad keys typed, left Alt released.
std::string AltKeypad(const std::string& digits) {
  std::string bytes = "\x1b[57443;3u";
  for (char digit : digits) {
    std::string code = std::to_string(57399 + (digit - '0'));
    bytes += "\x1b[" + code + ";3u\x1b[" + code + ";3:3u";
  }
  return bytes + "\x1b[57443;1:3u";
}

TEST(KeyWaitFromTerminalBytes, LeftAltWithKeypadDigitsComposesACharacter) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string bytes = AltKeypad("128") + AltKeypad("300") + "a";
  ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(ends[1]);
  int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

  ManualClock clock;
  HeadlessConsole console(clock, BuildTerminalCharset("UTF-8"), ends[0], discard);
  KeyState keys;
  EXPECT_EQ(WaitKey(console, keys), 128);
  EXPECT_EQ(WaitKey(console, keys), 44);  // 300 modulo 256
  EXPECT_EQ(WaitKey(console, keys), 'a');
  EXPECT_EQ(WaitKey(console, keys), 27);  // the input has ended
  ::close(ends[0]);
  ::close(discard);
}

}  // namespace
}  // namespace zul
