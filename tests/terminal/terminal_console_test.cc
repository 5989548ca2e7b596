// The real console in a pseudo-terminal, its output read back through libvterm.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/manual_clock.h"
#include "platform/charset_posix.h"
#include "platform/clock.h"
#include "platform/terminal_console_posix.h"
#include "pty_session.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// ANSI colour indexes as the terminal sees them.
constexpr int kBlack = 0;
constexpr int kRed = 1;
constexpr int kBlue = 4;
constexpr int kGrey = 7;
constexpr int kBrightRed = 9;
constexpr int kYellow = 11;
constexpr int kWhite = 15;

// Box drawing as libvterm shows it under a UTF-8 locale.
constexpr char kTopLeft[] = "\xe2\x94\x8c";            // ┌
constexpr char kTopRight[] = "\xe2\x94\x90";           // ┐
constexpr char kBottomLeft[] = "\xe2\x94\x94";         // └
constexpr char kBottomRight[] = "\xe2\x94\x98";        // ┘
constexpr char kHorizontal[] = "\xe2\x94\x80";         // ─
constexpr char kVertical[] = "\xe2\x94\x82";           // │
constexpr char kDoubleTopLeft[] = "\xe2\x95\x94";      // ╔
constexpr char kDoubleTopRight[] = "\xe2\x95\x97";     // ╗
constexpr char kDoubleBottomLeft[] = "\xe2\x95\x9a";   // ╚
constexpr char kDoubleBottomRight[] = "\xe2\x95\x9d";  // ╝
constexpr char kDoubleHorizontal[] = "\xe2\x95\x90";   // ═
constexpr char kDoubleVertical[] = "\xe2\x95\x91";     // ║

// One cell as the terminal shows it: its text and colours.
struct Shown {
  std::string text;
  std::string colours;
  bool operator==(const Shown&) const = default;
};
using Screen = std::vector<std::vector<Shown>>;  // [row - 1][column - 1]

std::string ColourName(const VTermColor& colour) {
  return VTERM_COLOR_IS_INDEXED(&colour) ? std::to_string(colour.indexed.idx) : "default";
}

Screen Snapshot(const PtySession& session) {
  Screen screen(25, std::vector<Shown>(80));
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const VTermScreenCell cell = session.Cell(row, column);
      screen[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = {
          session.CellText(row, column), ColourName(cell.fg) + "/" + ColourName(cell.bg)};
    }
  }
  return screen;
}

struct Area {
  int top, left, bottom, right;
  bool Holds(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
};

// Every cell outside `changed` shows what `before` showed.
void ExpectSameScreen(const PtySession& session, const Screen& before,
                      Area changed = {0, 0, -1, -1}) {
  const Screen now = Snapshot(session);
  int differences = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (changed.Holds(row, column)) continue;
      const auto r = static_cast<size_t>(row - 1);
      const auto c = static_cast<size_t>(column - 1);
      const Shown& was = before[r][c];
      const Shown& is = now[r][c];
      if (was == is || ++differences > 5) continue;
      ADD_FAILURE() << "cell " << row << "," << column << ": \"" << is.text << "\" " << is.colours
                    << ", was \"" << was.text << "\" " << was.colours;
    }
  }
  EXPECT_EQ(differences, 0);
}

struct CellCase {
  int row, column;
  std::string text;
};

std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The terminal settings as `stty -g` prints them for the program's side of the terminal.
std::string SttySettings(const PtySession& session) {
  std::string settings;
  std::FILE* stty = popen(("stty -g < " + session.SlavePath()).c_str(), "r");
  if (stty == nullptr) return settings;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), stty) != nullptr) settings += buffer;
  pclose(stty);
  return settings;
}

class TerminalConsoleTest : public ::testing::Test {
 protected:
  PtySession::Options Driver(const std::string& scenario, const std::string& extra = "") {
    PtySession::Options options;
    options.argv = {ZUL_TERMINAL_DRIVER, scenario, log_path()};
    if (!extra.empty()) options.argv.push_back(extra);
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

  static void ExpectCells(const PtySession& session, const std::vector<CellCase>& cases,
                          int foreground, int background) {
    for (const CellCase& c : cases) {
      EXPECT_EQ(session.CellText(c.row, c.column), c.text) << c.row << "," << c.column;
      ExpectColours(session, c.row, c.column, foreground, background);
    }
  }

  TempDir dir_;
};

TEST_F(TerminalConsoleTest, DrawsWrittenCellsAndReadsKeys) {
  PtySession session(Driver("draw"));
  const termios before = session.Modes();
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); })) << session.output();

  // Not cleared: earlier output stays where the program wrote nothing.
  EXPECT_EQ(session.RowText(1, 6, 13), " prompt$");
  // The first text went to the top left, in light grey on black: start-up does not wait for
  // the terminal to say where its cursor is.
  EXPECT_EQ(session.RowText(1, 1, 5), "Start");
  ExpectColours(session, 1, 1, kGrey, kBlack);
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
  // Switched on when the reply comes, which start-up does not wait for.
  ASSERT_TRUE(
      session.WaitFor([&] { return session.output().find("\x1b[>27u") != std::string::npos; }));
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

TEST_F(TerminalConsoleTest, NothingDrawnInTheBackground) {
  PtySession::Options options = Driver("counter");
  options.job_control = true;
  options.shell_takes_terminal = true;
  PtySession session(options);
  const termios before = session.Modes();
  session.Start();
  ASSERT_GT(session.job(), 0);
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session) && LogLines().size() >= 3; }));

  kill(session.job(), SIGTSTP);
  ASSERT_TRUE(session.WaitFor([&] { return session.TakeStopped(); }));
  ASSERT_TRUE(session.WaitFor([&] { return session.output().ends_with("\x1b[0m\x1b[?25h"); }));
  // Continued without the terminal, as the shell's "bg" does: it counts on, drawing nothing.
  const std::string stopped_output = session.output();
  const size_t ticks = LogLines().size();
  kill(session.job(), SIGCONT);
  ASSERT_TRUE(session.WaitFor([&] { return LogLines().size() >= ticks + 10; }));
  ASSERT_TRUE(session.Sync());
  EXPECT_EQ(session.output(), stopped_output);
  EXPECT_TRUE(SameModes(before, session.Modes()));

  // In the foreground again, as after "fg": it takes the terminal and repaints.
  session.Wipe();
  session.Foreground();
  ASSERT_TRUE(session.WaitFor([&] { return ScreenDrawn(session); }));
  ASSERT_TRUE(session.WaitFor([&] { return session.RowText(14, 1, 5) == "tick "; }));
  session.Send("q");
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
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
  const std::string stty_before = SttySettings(session);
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

// The driver's "windows" scenario stops after each step; `Reach` waits for its stage marker,
// which follows every byte of the stage's frame.
bool Reach(PtySession& session, const std::string& stage) {
  const std::string marker = "\x1b]7777;" + stage + "\x07";
  return session.WaitFor([&] { return session.output().find(marker) != std::string::npos; });
}

TEST_F(TerminalConsoleTest, WindowsDrawnOverTheScreenAndPoppedLeaveItAsItWas) {
  PtySession session(Driver("windows", dir_.path()));
  const termios before = session.Modes();
  const std::string stty_before = SttySettings(session);
  ASSERT_FALSE(stty_before.empty());
  session.Start();
  ASSERT_TRUE(Reach(session, "drawn")) << session.output();
  ASSERT_TRUE(ScreenDrawn(session));
  const Screen drawn = Snapshot(session);
  EXPECT_FALSE(dir_.Exists("WinPush.tmp"));

  // (2, 6, 12, 40), single frame, "+rn": entry 3, white on red. Its title sits on the frame.
  session.Send(" ");
  ASSERT_TRUE(Reach(session, "first"));
  ExpectCells(session,
              {{2, 6, kTopLeft},
               {2, 7, kHorizontal},
               {2, 15, kHorizontal},
               {2, 40, kTopRight},
               {3, 6, kVertical},
               {11, 40, kVertical},
               {12, 6, kBottomLeft},
               {12, 39, kHorizontal},
               {12, 40, kBottomRight},
               {3, 7, " "},
               {3, 8, "F"},
               {3, 17, "\xc3\xa7"},
               {11, 39, " "}},
              kWhite, kRed);
  EXPECT_EQ(session.RowText(2, 7, 15), kHorizontal + std::string(" Estat ") + kHorizontal);
  EXPECT_EQ(session.RowText(3, 7, 18), " Finestra \xc3\xa7 ");
  EXPECT_EQ(session.RowText(7, 7, 39), std::string(33, ' '));
  EXPECT_EQ(session.RowText(12, 7, 39), Repeat(kHorizontal, 33));
  EXPECT_EQ(session.CursorRow(), 3);
  EXPECT_EQ(session.CursorColumn(), 18);
  ExpectSameScreen(session, drawn, {2, 6, 12, 40});
  EXPECT_TRUE(dir_.Exists("WinPush.tmp"));
  const Screen first = Snapshot(session);

  // (6, 20, 10, 60) inside and beyond the first, double frame, "+rh": entry 2, black on grey.
  session.Send(" ");
  ASSERT_TRUE(Reach(session, "nested"));
  ExpectCells(session,
              {{6, 20, kDoubleTopLeft},
               {6, 21, kDoubleHorizontal},
               {6, 60, kDoubleTopRight},
               {7, 20, kDoubleVertical},
               {9, 60, kDoubleVertical},
               {10, 20, kDoubleBottomLeft},
               {10, 59, kDoubleHorizontal},
               {10, 60, kDoubleBottomRight},
               {8, 23, "D"},
               {9, 40, " "}},
              kBlack, kGrey);
  EXPECT_EQ(session.RowText(6, 21, 59), Repeat(kDoubleHorizontal, 39));
  EXPECT_EQ(session.RowText(8, 21, 59), "  Dins" + std::string(33, ' '));
  EXPECT_EQ(session.CursorRow(), 8);
  EXPECT_EQ(session.CursorColumn(), 27);
  ExpectSameScreen(session, first, {6, 20, 10, 60});
  const Screen nested = Snapshot(session);

  // 47 characters: columns 15 to 65 from row 24, the text from the second inner column.
  session.Send(" ");
  ASSERT_TRUE(Reach(session, "message"));
  ExpectCells(session,
              {{21, 15, kTopLeft},
               {21, 65, kTopRight},
               {22, 15, kVertical},
               {22, 65, kVertical},
               {23, 15, kBottomLeft},
               {23, 65, kBottomRight},
               {22, 16, " "},
               {22, 17, "I"},
               {22, 63, "."},
               {22, 64, " "}},
              kBlack, kGrey);
  EXPECT_EQ(session.RowText(21, 16, 64), Repeat(kHorizontal, 49));
  EXPECT_EQ(session.RowText(22, 16, 64), " IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. ");
  EXPECT_EQ(session.RowText(23, 16, 64), Repeat(kHorizontal, 49));
  ExpectSameScreen(session, nested, {21, 15, 23, 65});

  struct PopCase {
    std::string stage;
    const Screen* restored;
    int cursor_row, cursor_column;
  };
  const PopCase kPops[] = {
      {"message popped", &nested, 8, 27},
      {"nested popped", &first, 3, 18},
      {"first popped", &drawn, 12, 40},
  };
  for (const PopCase& c : kPops) {
    SCOPED_TRACE(c.stage);
    session.Send(" ");
    ASSERT_TRUE(Reach(session, c.stage));
    ExpectSameScreen(session, *c.restored);
    EXPECT_EQ(session.CursorRow(), c.cursor_row);
    EXPECT_EQ(session.CursorColumn(), c.cursor_column);
  }
  EXPECT_EQ(session.RowText(2, 3, 8), "Hola \xc3\xa7");
  EXPECT_FALSE(dir_.Exists("WinPush.tmp"));

  session.Send(" q");  // past the last stop, then the end
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(SameModes(before, session.Modes()));
  EXPECT_EQ(SttySettings(session), stty_before);
}

// With a clock that never moves, a start-up that waited for the terminal's replies until some
// time had passed would never end; one that does not wait opens at once on a terminal that
// answers nothing.
TEST(TerminalConsoleStart, DoesNotWaitForReplies) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(master);
    ManualClock frozen;
    {
      std::unique_ptr<TerminalConsole> console =
          TerminalConsole::Open(frozen, BuildTerminalCharset("UTF-8"), slave, slave);
      if (!console) _exit(3);
    }
    _exit(0);
  }
  // The slave stays open here too, so that the child's exit never hangs the terminal up and
  // takes the queries it wrote with it.
  const std::string queries = "\x1b[?u\x1b[6n\x1b[c";
  int status = -1;
  bool exited = false;
  std::string written;
  // Generous: an open takes milliseconds, a waiting one never ends.
  for (int tries = 0; tries < 2000 && !(exited && written.find(queries) != std::string::npos);
       ++tries) {
    if (!exited) exited = waitpid(child, &status, WNOHANG) == child;
    pollfd request{master, POLLIN, 0};
    if (poll(&request, 1, 10) > 0) {
      char buffer[256];
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got > 0) written.append(buffer, static_cast<size_t>(got));
    }
  }
  close(slave);
  if (!exited) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(master);
    FAIL() << "the console did not open without replies";
  }
  close(master);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(written.find(queries), std::string::npos) << written;
}

// A log line at the end asks whether the terminal has hung up; finding out must not take the keys
// the user has already typed for the calling program.
TEST(TerminalConsoleEnd, KeysTypedAtTheEndAreLeftForTheCallingProgram) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int messages[2];
  ASSERT_EQ(pipe(messages), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(master);
    close(messages[0]);
    // The terminal is the child's own, as a user's terminal is the program's.
    if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(2);
    SteadyClock clock;
    {
      std::unique_ptr<TerminalConsole> console =
          TerminalConsole::Open(clock, BuildTerminalCharset("UTF-8"), slave, slave, messages[1]);
      if (!console) _exit(3);
      // The answer and the keys are there before the line is reported.
      pollfd request{slave, POLLIN, 0};
      if (poll(&request, 1, 20000) != 1) _exit(4);
      console->ReportMessage("1 page, 2 lines sent");
    }
    _exit(0);
  }
  close(messages[1]);
  // The terminal's answer to the last start-up query, then what the user types.
  const std::string typed = "ls -l";
  const std::string answer = "\x1b[?1;2c" + typed;
  ASSERT_EQ(write(master, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  int status = -1;
  std::string screen;
  // The master is read meanwhile, so that the child's output never fills the terminal.
  for (int tries = 0; tries < 2000 && waitpid(child, &status, WNOHANG) != child; ++tries) {
    pollfd request{master, POLLIN, 0};
    if (poll(&request, 1, 10) > 0) {
      char buffer[256];
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got > 0) screen.append(buffer, static_cast<size_t>(got));
    }
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  termios raw{};
  tcgetattr(slave, &raw);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(slave, TCSANOW, &raw);
  char buffer[64];
  const ssize_t left = read(slave, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(left, 0))), typed);
  // Not hung up: the line was for a terminal that shows the screen, not for the log.
  char line[64];
  EXPECT_EQ(read(messages[0], line, sizeof line), 0);
  close(messages[0]);
  close(slave);
  close(master);
}

}  // namespace
}  // namespace zul::testing
