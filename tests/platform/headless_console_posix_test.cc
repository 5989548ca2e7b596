/*
 * Runs HeadlessConsole, a Console that reads keys from one descriptor, writes messages to another
 * and keeps its screen only in memory, against pipes, files and /dev/null. Input bytes are decoded
 * through the UTF-8 TerminalCharset into the byte keys the program expects, and once input has
 * ended every ReadKey gives ESC.
 */
#include "platform/headless_console_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fakes/manual_clock.h"
#include "platform/charset_posix.h"
#include "support/temp_dir.h"

namespace zul {
namespace {

// Both ends of a pipe, closed at the end.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    CloseWriter();
    close(fds[0]);
  }
  void Send(std::string_view bytes) {
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Setting the writer to -1 means a second call, from Drain or the destructor, closes nothing.
  void CloseWriter() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  std::string Drain() {
    // The writer must be closed first; otherwise read would block waiting for more after the last
    // message byte.
    CloseWriter();
    std::string all;
    char buffer[256];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
      all.append(buffer, static_cast<size_t>(got));
    return all;
  }
  int fds[2] = {-1, -1};
};

std::vector<std::string> ReadKeys(Console& console, int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back(console.ReadKey());
  return keys;
}

// These are what kKeyBytes decodes to, in order. An escape sequence and an ESC followed by a
// letter each become a two-byte key starting with a zero byte, and the two UTF-8 bytes of one
// character become the single byte \x87.
const std::vector<std::string> kDecodedKeys = {"a", std::string("\0\x48", 2), "\x87", "\r",
                                               std::string("\0\x2d", 2)};
constexpr char kKeyBytes[] = "a\x1b[A\xc3\xa7\r\x1bx";

TEST(HeadlessConsole, KeysFromPipeThenEscForever) {
  ManualClock clock;
  Pipe keys;
  HeadlessConsole console(clock, BuildTerminalCharset("UTF-8"), keys.fds[0], -1);
  // With the writer open and nothing sent, both the read and a zero wait return at once; an empty
  // key means none is pending.
  EXPECT_EQ(console.ReadKey(), "");  // open and empty: nothing pending
  EXPECT_FALSE(console.WaitForInput(0));
  keys.Send(kKeyBytes);
  EXPECT_TRUE(console.WaitForInput(-1));
  EXPECT_EQ(ReadKeys(console, 5), kDecodedKeys);
  EXPECT_EQ(console.ReadKey(), "");
  keys.CloseWriter();
  // Closing the writer counts as input, and from then on ReadKey keeps giving ESC.
  EXPECT_TRUE(console.WaitForInput(-1));
  EXPECT_EQ(ReadKeys(console, 3), std::vector<std::string>(3, "\x1b"));
  EXPECT_FALSE(console.MousePresent());
}

TEST(HeadlessConsole, LoneEscAtEndOfInputIsEsc) {
  ManualClock clock;
  Pipe keys;
  HeadlessConsole console(clock, BuildTerminalCharset("UTF-8"), keys.fds[0], -1);
  keys.Send("q\x1b");
  keys.CloseWriter();
  // An ESC that is the last byte is taken as the key itself instead of waiting for a sequence to
  // follow.
  EXPECT_EQ(ReadKeys(console, 3), (std::vector<std::string>{"q", "\x1b", "\x1b"}));
}

TEST(HeadlessConsole, KeysFromFile) {
  ManualClock clock;
  testing::TempDir dir;
  const int fd = open(dir.Write("keys", kKeyBytes).c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  {
    HeadlessConsole console(clock, BuildTerminalCharset("UTF-8"), fd, -1);
    std::vector<std::string> expected = kDecodedKeys;
    expected.push_back("\x1b");
    EXPECT_EQ(ReadKeys(console, 6), expected);
  }
  close(fd);
}

TEST(HeadlessConsole, DevNullGivesEsc) {
  ManualClock clock;
  const int fd = open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  {
    HeadlessConsole console(clock, BuildTerminalCharset("UTF-8"), fd, -1);
    EXPECT_TRUE(console.WaitForInput(-1));
    EXPECT_EQ(console.ReadKey(), "\x1b");
  }
  close(fd);
}

TEST(HeadlessConsole, MessageGoesToStandardErrorAsOneLine) {
  ManualClock clock;
  Pipe messages;
  HeadlessConsole console(clock, BuildTerminalCharset("UTF-8"), -1, messages.fds[1]);
  // The message bytes are shown through the glyphs table, control byte \x01 included, and a single
  // newline is added at the end.
  console.ReportMessage(
      "Impressora no prepar\x85"
      "da \xcd\x01");
  EXPECT_EQ(messages.Drain(),
            "Impressora no prepar\xc3\xa0"
            "da \xe2\x95\x90\xe2\x98\xba\n");
}

TEST(HeadlessConsole, ScreenIsTheModel) {
  ManualClock clock;
  HeadlessConsole console(clock, BuildTerminalCharset("UTF-8"), -1, -1);
  // Background 1 and foreground 14 give attribute 1*16+14 = 0x1E. Rows and columns count from 1,
  // so "ab" written at column 79 puts b at 80, and the cursor wraps to the start of row 4.
  console.SetColour(14, 1);
  console.MoveCursor(3, 79);
  console.WriteText("ab");
  EXPECT_EQ(console.CharAt(3, 80), 'b');
  EXPECT_EQ(console.AttrAt(3, 80), 0x1E);
  EXPECT_EQ(console.CursorRow(), 4);
  EXPECT_EQ(console.CursorColumn(), 1);
}

}  // namespace
}  // namespace zul
