// The real console in a pseudo-terminal, its output read back through libvterm.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_session.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// ANSI colour indexes as the terminal sees them.
constexpr int kBlack = 0;
constexpr int kBlue = 4;
constexpr int kGrey = 7;
constexpr int kBrightRed = 9;
constexpr int kYellow = 11;
constexpr int kWhite = 15;

class TerminalConsoleTest : public ::testing::Test {
 protected:
  PtySession::Options Driver(const std::string& scenario, const std::string& program = "") {
    PtySession::Options options;
    options.argv = {ZUL_TERMINAL_DRIVER, scenario, log_path()};
    if (!program.empty()) options.argv.push_back(program);
    options.env = {"LC_ALL=C.UTF-8", "TERM=xterm", "PATH=/usr/bin:/bin"};
    // Earlier output on the terminal, and its cursor left at row 20, column 5.
    options.earlier_output = "\x1b[1;1Hshell prompt$\x1b[20;5H";
    return options;
  }

  std::string log_path() const { return dir_.path() + "keys.log"; }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream text(dir_.Read("keys.log"));
    std::string line;
    while (std::getline(text, line)) lines.push_back(line);
    return lines;
  }

  // Waits until the driver has logged `count` keys.
  bool WaitForLog(PtySession& session, size_t count) {
    return session.WaitFor([&] { return LogLines().size() >= count; });
  }

  static bool ScreenDrawn(const PtySession& session) {
    return session.RowText(2, 3, 8) == "Hola \xc3\xa7";
  }

  static void ExpectColours(const PtySession& session, int row, int column, int foreground,
                            int background) {
    SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(column));
    const VTermScreenCell cell = session.Cell(row, column);
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg));
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg));
    EXPECT_EQ(cell.fg.indexed.idx, foreground);
    EXPECT_EQ(cell.bg.indexed.idx, background);
  }

  TempDir dir_;
};

TEST_F(TerminalConsoleTest, DrawsWrittenCellsAndReadsKeys) {
  PtySession session(Driver("draw"));
  const termios before = session.Modes();
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); })) << session.output();

  // Not cleared: earlier output stays where the program wrote nothing.
  EXPECT_EQ(session.RowText(1, 1, 13), "shell prompt$");
  // The first text went where the terminal's cursor was, in light grey on black.
  EXPECT_EQ(session.RowText(20, 5, 9), "Start");
  ExpectColours(session, 20, 5, kGrey, kBlack);
  ExpectColours(session, 2, 3, kWhite, kBlue);
  ExpectColours(session, 2, 8, kWhite, kBlue);
  EXPECT_EQ(session.RowText(5, 10, 13), "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90\xe2\x95\x97");
  EXPECT_EQ(session.RowText(6, 10, 13), "\xe2\x95\x91  \xe2\x95\x91");
  EXPECT_EQ(session.RowText(7, 10, 13), "\xe2\x95\x9a\xe2\x95\x90\xe2\x95\x90\xe2\x95\x9d");
  // Control bytes are shown, not obeyed.
  EXPECT_EQ(session.RowText(9, 1, 3), "\xe2\x98\xba\xe2\x99\xaa\xe2\x8c\x82");
  ExpectColours(session, 9, 1, kBlack, kGrey);
  EXPECT_EQ(session.CellText(10, 1), "Y");
  ExpectColours(session, 10, 1, kYellow, kBrightRed);
  EXPECT_EQ(session.CursorRow(), 12);
  EXPECT_EQ(session.CursorColumn(), 40);

  session.Send("\x1b[A\xc3\xa7\x1bx\x1b[15;5~\x03\x7f\r");
  ASSERT_TRUE(WaitForLog(session, 7));
  session.Send("\x1b");  // alone: settled after a pause
  ASSERT_TRUE(WaitForLog(session, 8));
  session.Send("q");
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"00 48 m=", "87 m=", "00 2d m=a", "00 3f m=c",
                                                  "03 m=", "08 m=", "0d m=", "1b m=", "71 m="}));

  EXPECT_TRUE(SameModes(before, session.Modes()));
  EXPECT_EQ(session.CursorRow(), 12);
  EXPECT_EQ(session.CursorColumn(), 40);
  EXPECT_TRUE(session.cursor_visible());
  EXPECT_TRUE(session.output().ends_with("\x1b[0m\x1b[?25h"));
  // Nothing the program did not write was ever touched.
  EXPECT_EQ(session.output().find("\x1b[2J"), std::string::npos);
}

TEST_F(TerminalConsoleTest, MouseMovesAndReleases) {
  PtySession session(Driver("mouse"));
  const termios before = session.Modes();
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); }));
  ASSERT_TRUE(session.WaitFor(
      [&] { return session.output().find("\x1b[?1003h\x1b[?1006h") != std::string::npos; }));
  session.Send("\x1b[<35;10;5M\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;80;25m\x1b[<0;200;90m");
  ASSERT_TRUE(WaitForLog(session, 4));
  session.Send("q");
  ASSERT_NE(session.WaitForExit(), -1);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"ff ff 01 00 m= @5,10", "ff ff 08 01 m= @5,10",
                                      "ff ff 08 02 m= @25,80", "ff ff 08 01 m= @25,80", "71 m="}));
  EXPECT_NE(session.output().find("\x1b[?1006l\x1b[?1003l\x1b[0m\x1b[?25h"), std::string::npos);
  EXPECT_TRUE(SameModes(before, session.Modes()));
}

TEST_F(TerminalConsoleTest, KeyboardProtocolWhenTheTerminalKnowsIt) {
  PtySession::Options options = Driver("draw");
  options.answer_keyboard_query = true;
  PtySession session(options);
  const termios before = session.Modes();
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); }));
  EXPECT_NE(session.output().find("\x1b[>27u"), std::string::npos);
  // Left Alt held over keypad 1 and 2, released; then Enter and "q" as protocol keys.
  session.Send(
      "\x1b[57443;3u\x1b[57400;3u\x1b[57400;3:3u\x1b[57401;3u\x1b[57401;3:3u\x1b[57443;1:3u"
      "\x1b[13u\x1b[113;;113u");
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"00 4f m=a", "00 50 m=a", "0d m=", "71 m="}));
  EXPECT_NE(session.output().find("\x1b[<u\x1b[0m\x1b[?25h"), std::string::npos);
  EXPECT_TRUE(SameModes(before, session.Modes()));
}

TEST_F(TerminalConsoleTest, SigtermGivesTheTerminalBack) {
  PtySession session(Driver("mouse"));
  const termios before = session.Modes();
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); }));
  ASSERT_TRUE(
      session.WaitFor([&] { return session.output().find("\x1b[?1003h") != std::string::npos; }));
  session.Signal(SIGTERM);
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_NE(session.output().find("\x1b[?1006l\x1b[?1003l\x1b[0m\x1b[?25h"), std::string::npos);
  EXPECT_TRUE(SameModes(before, session.Modes()));
}

TEST_F(TerminalConsoleTest, ResizeRepaintsClippedToTheNewSize) {
  PtySession session(Driver("draw"));
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); }));
  session.Resize(15, 40);
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); }));
  EXPECT_EQ(session.CellText(10, 1), "Y");
  EXPECT_EQ(session.CellText(20, 5), " ");  // beyond the terminal now
  EXPECT_EQ(session.CursorRow(), 12);
  EXPECT_EQ(session.CursorColumn(), 40);
  session.Send("q");
  ASSERT_NE(session.WaitForExit(), -1);
}

TEST_F(TerminalConsoleTest, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  PtySession::Options options = Driver("mouse");
  options.job_control = true;
  PtySession session(options);
  const termios before = session.Modes();
  session.Start();
  ASSERT_GT(session.job(), 0);
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); }));
  const termios raw = session.Modes();
  EXPECT_FALSE(SameModes(before, raw));

  kill(session.job(), SIGTSTP);
  ASSERT_TRUE(session.WaitFor([&] { return session.TakeStopped(); }));
  EXPECT_TRUE(SameModes(before, session.Modes()));
  EXPECT_TRUE(session.WaitFor(
      [&] { return session.output().ends_with("\x1b[?1006l\x1b[?1003l\x1b[0m\x1b[?25h"); }));

  session.Wipe();
  kill(session.job(), SIGCONT);
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); }));
  EXPECT_TRUE(SameModes(raw, session.Modes()));
  session.Send("\x1b[<0;7;3m");  // mouse reporting is back on
  ASSERT_TRUE(WaitForLog(session, 1));
  session.Send("q");
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"ff ff 08 01 m= @3,7", "71 m="}));
  EXPECT_TRUE(SameModes(before, session.Modes()));
}

TEST_F(TerminalConsoleTest, HangUpEndsEveryKeyWaitWithEsc) {
  PtySession session(Driver("draw"));
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); }));
  session.HangUp();
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;  // SIGHUP did not end it
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"1b m=", "1b m=", "1b m="}));
}

TEST_F(TerminalConsoleTest, OtherProgramGetsTheTerminalAsFound) {
  const std::string during = dir_.path() + "during";
  const std::string program =
      dir_.Write("program", "#!/bin/sh\nstty -g > '" + during + "'\nprintf '\\033[2;3HXXXXXX'\n");
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  PtySession session(Driver("suspend", program));
  const termios before = session.Modes();
  std::string stty_before;
  {
    std::FILE* stty = popen(("stty -g < " + session.SlavePath()).c_str(), "r");
    ASSERT_NE(stty, nullptr);
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), stty) != nullptr) stty_before += buffer;
    pclose(stty);
  }
  ASSERT_FALSE(stty_before.empty());
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return session.RowText(13, 1, 4) == "back"; }));
  EXPECT_EQ(dir_.Read("during"), stty_before);
  // Taken again and repainted over what the other program wrote.
  EXPECT_TRUE(ScreenDrawn(session)) << session.RowText(2, 1, 20);
  session.Send("q");
  ASSERT_NE(session.WaitForExit(), -1);
  EXPECT_TRUE(SameModes(before, session.Modes()));
}

}  // namespace
}  // namespace zul::testing
