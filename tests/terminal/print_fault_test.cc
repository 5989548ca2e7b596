// The real zulprint in a pseudo-terminal: printer fault prompts over the status window, retry
// and abandon, and a network printer that comes on line after the prompt.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pty_session.h"
#include "support/loopback_socket.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// The single-line frame as the terminal shows it.
constexpr char kTopLeft[] = "\xe2\x94\x8c";
constexpr char kTopRight[] = "\xe2\x94\x90";
constexpr char kBottomLeft[] = "\xe2\x94\x94";
constexpr char kBottomRight[] = "\xe2\x94\x98";
constexpr char kSide[] = "\xe2\x94\x82";
constexpr char kBar[] = "\xe2\x94\x80";

// Earlier output on the rows the prompts cover, and the cursor left at row 3, column 7.
const std::string kEarlierRows[] = {
    "21 earlier output on the terminal, under where the prompt will stand .........",
    "22 ..........................................................................",
    "23 ...........................................................................",
    "24 ...........................................................................",
    "25 ...........................................................................",
};

std::string EarlierOutput() {
  std::string text;
  for (int i = 0; i < 5; ++i) text += "\x1b[" + std::to_string(21 + i) + ";1H" + kEarlierRows[i];
  return text + "\x1b[3;7H";
}

std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// Slot k holds ESC and chr(64 + k): pitches, double width, underline, bold, italic, page start.
std::string PrinterCfg() {
  std::string cfg;
  for (char letter = 'A'; letter <= 'L'; ++letter) cfg += std::string("02\x1b") + letter;
  return cfg;
}

std::string SmallListing() {
  return "PAGE 66\r\n*@\r\n1,First line,1\r\n*B\r\n5,Bold at 5,1\r\n*bU\r\n1,Under,0\r\n"
         "30,same line,2\r\n";
}

// Long enough to cross the printer stream's 56 KB flush point twice.
std::string LargeListing() {
  std::string listing = "PAGE 66\r\n";
  char line[96];
  for (int n = 1; n <= 2000; ++n) {
    if (n % 500 == 0) listing += "*B\r\n";
    std::snprintf(line, sizeof line, "3,LINE %04d %s,1\r\n", n, Repeat("-=", 30).c_str());
    listing += line;
    if (n % 500 == 0) listing += "*b\r\n";
    if (n % 60 == 0) listing += "PAGE 66\r\n";
  }
  return listing;
}

// A TCP port on 127.0.0.1 that refuses connections until Listen().
class Printer {
 public:
  Printer() : fd_(BindLoopback({.backlog = 0}, &port_)) {}
  ~Printer() {
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
  }

  int port() const { return port_; }

  // Accepts one connection and reads it to its end in the background.
  bool Listen() {
    if (::listen(fd_, 1) != 0) return false;
    reader_ = std::thread([this] { Read(); });
    return true;
  }

  // What the connection carried; call after the program ended.
  const std::string& Received() {
    if (reader_.joinable()) reader_.join();
    return received_;
  }

 private:
  // Gives up after 10 s without data, so that a broken run cannot hang the test.
  static bool Wait(int fd) {
    pollfd request{fd, POLLIN, 0};
    return ::poll(&request, 1, 10000) > 0;
  }

  void Read() {
    if (!Wait(fd_)) return;
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    char buffer[65536];
    while (Wait(connection)) {
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      received_.append(buffer, static_cast<size_t>(got));
    }
    ::close(connection);
  }

  uint16_t port_ = 0;  // before fd_, which the constructor sets with it
  int fd_ = -1;
  std::thread reader_;
  std::string received_;
};

// A session folder printing `listing` on lpt1, which leads to `device`.
void PrepareSession(const TempDir& dir, const std::string& device, const std::string& listing,
                    const std::string& language = "") {
  std::string terminal = "[Sistema]\r\nSortida=1\r\n";
  if (!language.empty()) terminal += "Idioma=" + language + "\r\n";
  dir.Write("VaroTerm.ini", terminal);
  dir.Write("ZULPRINT.INI",
            "[Entrada]\r\nPerCorreu=1\r\n[Dispositius]\r\nlpt1=" + device + "\r\nEspera=2\r\n");
  dir.Write("Printer.cfg", PrinterCfg());
  dir.Write("zulprint.tmp", listing);
  const std::string sender =
      dir.Write("bin/ZULEML", "#!/bin/sh\necho sent > '" + dir.path() + "mail.marker'\n");
  ::chmod(sender.c_str(), 0755);
}

std::vector<std::string> Environment(const TempDir& dir) {
  const std::string folder = dir.path().substr(0, dir.path().size() - 1);
  std::vector<std::string> env = {
      "ZULTMP=" + folder,   "ZULTERM=" + folder, "ZULEXE=" + dir.path() + "bin/",
      "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8",    "TERM=xterm"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

PtySession::Options Zulprint(const TempDir& dir) {
  PtySession::Options options;
  options.argv = {ZULPRINT_BIN};
  options.env = Environment(dir);
  options.earlier_output = EarlierOutput();
  return options;
}

// The bytes the printer gets from an undisturbed run of `listing`.
std::string UndisturbedBytes(const std::string& listing) {
  TempDir dir;
  PrepareSession(dir, "out.prn", listing);
  ProgramRun run;
  run.program = ZULPRINT_BIN;
  run.environment = Environment(dir);
  run.working_dir = dir.path();
  run.timeout_seconds = 20;
  const ProgramResult result = RunProgram(run);
  EXPECT_TRUE(result.exited && result.exit_status == 0) << Describe(result);
  return dir.Read("out.prn");
}

// The prompt box at rows 21 to 23 from column `left` to `right`, `message` on row 22.
bool BoxShows(const PtySession& session, const std::string& message, int left, int right) {
  return session.RowText(22, left + 2, left + 1 + static_cast<int>(message.size())) == message &&
         session.CellText(21, left) == kTopLeft && session.CellText(21, right) == kTopRight &&
         session.CellText(22, left) == kSide && session.CellText(22, right) == kSide &&
         session.CellText(23, left) == kBottomLeft && session.CellText(23, right) == kBottomRight;
}

int Count(const std::string& text, char c) {
  int count = 0;
  for (char each : text) count += each == c;
  return count;
}

// After the run the earlier output is back on rows 21 to 25, except where the prompt box (from
// column `left` to `right`) and the status window stood: the program cannot read the terminal,
// so what it puts back there are blanks in the terminal's own colours.
void ExpectRowsAfterTheRun(const PtySession& session, int left, int right) {
  int coloured = 0;
  for (int i = 0; i < 5; ++i) {
    const int row = 21 + i;
    SCOPED_TRACE("row " + std::to_string(row));
    std::string expected = kEarlierRows[i];
    const auto from = static_cast<size_t>(left - 1);
    const auto width = static_cast<size_t>(right - left + 1);
    if (row <= 23) expected.replace(from, width, width, ' ');
    if (row >= 23) expected.replace(33, 15, 15, ' ');
    EXPECT_EQ(session.RowText(row, 1, static_cast<int>(expected.size())), expected);
    for (int column = 1; column <= 80; ++column) {
      const VTermScreenCell cell = session.Cell(row, column);
      if (!VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
        ++coloured;
      }
    }
  }
  EXPECT_EQ(coloured, 0) << "cells left in colours the program chose";
  // The cursor is back where it was, whether or not the terminal's report of it came before
  // the status window went up.
  EXPECT_EQ(session.CursorRow(), 3);
  EXPECT_EQ(session.CursorColumn(), 7);
}

// The prompt box with its top row at `top`, from column `left` to `right` of the terminal.
bool BoxAt(const PtySession& session, const std::string& message, int top, int left, int right) {
  return session.RowText(top + 1, left + 2, left + 1 + static_cast<int>(message.size())) ==
             message &&
         session.CellText(top, left) == kTopLeft && session.CellText(top, right) == kTopRight &&
         session.CellText(top + 2, left) == kBottomLeft &&
         session.CellText(top + 2, right) == kBottomRight;
}

TEST(PrintFault, OutOfPaperAsksAgainAfterAKeyAndEscAbandons) {
  struct Case {
    std::string language;
    std::string message;
    int left;
    int right;
  };
  const Case kCases[] = {
      {"", "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.", 15, 65},
      {"SPA", "IMPRESORA SIN PAPEL. PULSE CUALQUIER TECLA.", 17, 63},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("language \"" + c.language + "\"");
    TempDir dir;
    PrepareSession(dir, "/dev/full", SmallListing(), c.language);
    PtySession session(Zulprint(dir));
    session.Start();
    ASSERT_TRUE(session.WaitFor([&] { return BoxShows(session, c.message, c.left, c.right); }))
        << session.output();

    EXPECT_EQ(session.RowText(22, c.left + 1, c.left + 1), " ");
    EXPECT_EQ(session.RowText(22, c.right - 1, c.right - 1), " ");
    // The box's bottom line crosses the status window's heading; its counters, showing where
    // the printer stopped (before the first line of page 1), and its bottom stay.
    EXPECT_EQ(session.RowText(23, 34, 48), Repeat(kBar, 15));
    EXPECT_EQ(session.RowText(24, 34, 48), std::string(kSide) + "     1 /   0 " + kSide);
    EXPECT_EQ(session.RowText(25, 34, 48),
              std::string(kBottomLeft) + Repeat(kBar, 13) + kBottomRight);
    EXPECT_EQ(Count(session.output(), '\a'), 1);

    // Any key: the write is made again, fails again, and the same prompt comes back.
    session.Send("x");
    ASSERT_TRUE(session.WaitFor([&] {
      return Count(session.output(), '\a') == 2 && BoxShows(session, c.message, c.left, c.right);
    })) << session.output();

    session.Send("\x1b");
    const int status = session.WaitForExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Count(session.output(), '\a'), 2);
    ExpectRowsAfterTheRun(session, c.left, c.right);
    EXPECT_EQ(dir.Read("mail.marker"), "sent\n");
  }
}

// A file size limit is a full disk: fault 61 at the prompt rather than the end of the program,
// and the terminal is given back as it was found.
TEST(PrintFault, FileSizeLimitIsFault61AndTheTerminalIsRestored) {
  TempDir dir;
  // About 14 KB of listing against a limit of 8 KiB, which the window file stays well under.
  std::string listing = "PAGE 66\r\n";
  for (int i = 0; i < 300; ++i) listing += "1,A line of the listing that is long enough,1\r\n";
  PrepareSession(dir, "out.prn", listing);
  PtySession::Options options = Zulprint(dir);
  options.argv.insert(options.argv.begin(), {"/bin/sh", "-c", "ulimit -f 16 && exec \"$0\""});
  PtySession session(options);
  session.Start();
  // One line of 54 characters: the box spans columns 12 to 69.
  ASSERT_TRUE(session.WaitFor([&] {
    return session.RowText(22, 14, 35) == "ERROR INDETERMINAT 61.";
  })) << session.output();
  session.Send("\x1b");
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectRowsAfterTheRun(session, 12, 69);
}

// Two records of another program of the session (as in the window file tests), P = 65.
std::string OtherProgramsRecords() {
  return std::string("\x41\0\0\0", 4) + "05070000000001010102" +
         "A\x07"
         "B\x1f" +
         "00029" + "10200101010202030205" + "x\x70y\x71z\x72" + "00031";
}

TEST(PrintFault, SigtermAtThePromptLeavesTheWindowFileAsFound) {
  struct Case {
    const char* name;
    std::string before;  // empty: no file
  };
  const Case kCases[] = {
      {"another program's records", OtherProgramsRecords()},
      {"no window file", ""},
  };
  const std::string message = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PrepareSession(dir, "/dev/full", SmallListing());
    if (!c.before.empty()) dir.Write("WinPush.tmp", c.before);
    PtySession session(Zulprint(dir));
    session.Start();
    ASSERT_TRUE(session.WaitFor([&] { return BoxShows(session, message, 15, 65); }))
        << session.output();
    // The status window and the prompt are on top of the file now.
    ASSERT_GT(dir.Read("WinPush.tmp").size(), c.before.size());

    session.Signal(SIGTERM);
    const int status = session.WaitForExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    if (c.before.empty()) {
      EXPECT_FALSE(dir.Exists("WinPush.tmp"));
    } else {
      EXPECT_EQ(dir.Read("WinPush.tmp").substr(0, c.before.size()), c.before);
    }
  }
}

// A session folder nobody may write to: the window file cannot be written, yet the prompt and
// the status window come off the screen as when it can.
TEST(PrintFault, ReadOnlySessionFolderLeavesTheScreenAsItWas) {
  const std::string message = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";
  TempDir dir;
  PrepareSession(dir, "/dev/full", SmallListing());
  // No e-mail sender (whose marker could not be written either, and whose start repaints the
  // whole screen): the cursor still goes back to where the terminal had it.
  dir.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=/dev/full\r\n");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  PtySession::Options options = Zulprint(dir);
  options.unprivileged = true;
  PtySession session(options);
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return BoxShows(session, message, 15, 65); }))
      << session.output();
  session.Send("\x1b");
  const int status = session.WaitForExit();
  ::chmod(dir.path().c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectRowsAfterTheRun(session, 15, 65);
  EXPECT_FALSE(dir.Exists("WinPush.tmp"));
}

// The terminal's answers to zulprint's start-up queries are read before the terminal is given
// back, also when they come after zulprint's last output; what the user types next reaches the
// calling program intact.
TEST(PrintFault, LateAnswersAreNotLeftForTheCallingProgram) {
  struct Case {
    const char* name;
    bool late;  // the answers come after the last frame, the keys right behind them
  };
  const Case kCases[] = {{"answers after the last frame", true}, {"answers at once", false}};
  const std::string message = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";
  const std::string typed = "ls -l";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PrepareSession(dir, "/dev/full", SmallListing());
    // No e-mail sender, which would be the one to read them.
    dir.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=/dev/full\r\n");
    PtySession::Options options = Zulprint(dir);
    options.hold_answers = c.late;
    PtySession session(options);
    session.Start();
    ASSERT_TRUE(session.WaitFor([&] { return BoxShows(session, message, 15, 65); }))
        << session.output();
    session.Send("\x1b");
    if (c.late) {
      // The last frame: the status window is gone.
      ASSERT_TRUE(session.WaitFor([&] {
        return session.RowText(24, 34, 48) == std::string(15, ' ');
      })) << session.output();
      session.ReleaseAnswers(typed);
    }
    const int status = session.WaitForExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (!c.late) session.Send(typed);
    EXPECT_EQ(session.TakeTypeAhead(typed.size()), typed);
    EXPECT_EQ(session.CursorRow(), 3);
    EXPECT_EQ(session.CursorColumn(), 7);
  }
}

// On any terminal the prompt is read whole and the status window shows under it; on one
// smaller than 80 x 25 the view moves up and left just enough. A terminal that answers no
// query changes nothing.
TEST(PrintFault, PromptReadWholeOnEveryTerminal) {
  struct Case {
    int rows, columns;
    bool answers;
    int box_top, box_left;  // where the terminal shows them
    int status_top, status_left;
  };
  const Case kCases[] = {
      {20, 60, true, 16, 10, 18, 29},
      {24, 80, true, 20, 15, 22, 34},
      {40, 120, true, 21, 15, 23, 34},
      {25, 80, false, 21, 15, 23, 34},
  };
  const std::string message = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) +
                 (c.answers ? "" : ", answering nothing"));
    TempDir dir;
    PrepareSession(dir, "/dev/full", SmallListing());
    PtySession::Options options = Zulprint(dir);
    options.rows = c.rows;
    options.columns = c.columns;
    options.answer_queries = c.answers;
    options.earlier_output.clear();
    PtySession session(options);
    const termios before = session.Modes();
    session.Start();
    ASSERT_TRUE(session.WaitFor([&] {
      return BoxAt(session, message, c.box_top, c.box_left, c.box_left + 50);
    })) << session.output();
    // The status window's counters and its bottom line, under the box.
    EXPECT_EQ(session.RowText(c.status_top + 1, c.status_left, c.status_left + 14),
              std::string(kSide) + "     1 /   0 " + kSide);
    EXPECT_EQ(session.RowText(c.status_top + 2, c.status_left, c.status_left + 14),
              std::string(kBottomLeft) + Repeat(kBar, 13) + kBottomRight);

    session.Send("\x1b");
    const int status = session.WaitForExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(SameModes(before, session.Modes()));
    EXPECT_TRUE(session.output().ends_with("\x1b[0m\x1b[?25h"));
    EXPECT_FALSE(dir.Exists("WinPush.tmp"));
  }
}

TEST(PrintFault, ResizeAtThePromptMovesTheView) {
  const std::string message = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";
  TempDir dir;
  PrepareSession(dir, "/dev/full", SmallListing());
  PtySession session(Zulprint(dir));
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return BoxAt(session, message, 21, 15, 65); }))
      << session.output();
  session.Resize(20, 60);
  ASSERT_TRUE(session.WaitFor([&] { return BoxAt(session, message, 16, 10, 60); }))
      << session.output();
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitFor([&] { return BoxAt(session, message, 21, 15, 65); }))
      << session.output();
  session.Send("\x1b");
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
}

TEST(PrintFault, NetworkPrinterComingOnLineGetsTheListingOnce) {
  struct Case {
    const char* name;
    std::string listing;
  };
  const Case kCases[] = {
      {"small listing", SmallListing()},
      {"2000 lines", LargeListing()},
  };
  const std::string message = "CONNECTEU IMPRESSORA I POLSEU QUALSEVOL TECLA.";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string expected = UndisturbedBytes(c.listing);
    ASSERT_GT(expected.size(), 80u);

    Printer printer;
    ASSERT_GT(printer.port(), 0);
    TempDir dir;
    PrepareSession(dir, "socket://127.0.0.1:" + std::to_string(printer.port()), c.listing);
    PtySession session(Zulprint(dir));
    session.Start();
    ASSERT_TRUE(session.WaitFor([&] { return BoxShows(session, message, 16, 65); }))
        << session.output();
    // However far the listing was read, the counters show where the printer stopped.
    EXPECT_EQ(session.RowText(24, 36, 46), "    1 /   0");

    ASSERT_TRUE(printer.Listen());
    session.Send("x");
    const int status = session.WaitForExit(15000);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Count(session.output(), '\a'), 1);
    const std::string& received = printer.Received();
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "the printer got other bytes than an undisturbed run";
    ExpectRowsAfterTheRun(session, 16, 65);
    EXPECT_EQ(dir.Read("mail.marker"), "sent\n");
  }
}

// A terminal that is not the program's controlling terminal (su -c, setsid) is no terminal to
// it: the log lines on standard error, and Esc for the key wait, as without a terminal.
TEST(PrintFault, TerminalThatIsNotTheControllingOneIsNoTerminal) {
  TempDir dir;
  PrepareSession(dir, "/dev/full", SmallListing());
  PtySession::Options options = Zulprint(dir);
  options.earlier_output.clear();
  options.controlling = false;
  PtySession session(options);
  const termios before = session.Modes();
  session.Start();
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(session.output(),
            "zulprint: lpt1: -> /dev/full: IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. "
            "(No space left on device) - abandoned\r\n"
            "zulprint: lpt1: -> /dev/full: listing abandoned at page 1, line 1\r\n");
  EXPECT_TRUE(SameModes(before, session.Modes()));
  EXPECT_EQ(dir.Read("mail.marker"), "sent\n");
}

// A terminal that cannot place the cursor gets the log lines and nothing else, no escape sequence
// at all, and its user answers with keys, which are not echoed.
TEST(PrintFault, TerminalWithoutCursorControlGetsLinesAndKeys) {
  const std::string kLine =
      "zulprint: lpt1: -> /dev/full: IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. "
      "(No space left on device) - a key tries again, Esc abandons\r\n";
  for (const char* term : {"TERM=dumb", "TERM=no-such-terminal-type"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    PrepareSession(dir, "/dev/full", SmallListing());
    PtySession::Options options;
    options.argv = {ZULPRINT_BIN};
    options.env = Environment(dir);
    for (std::string& entry : options.env) {
      if (entry.starts_with("TERM=")) entry = term;
    }
    PtySession session(options);
    const termios before = session.Modes();
    session.Start();
    ASSERT_TRUE(session.WaitFor([&] { return session.output() == kLine; })) << session.output();
    // A letter, Alt+X and Alt+C (no pop-up nobody would see) and Enter: each one retries.
    std::string retried = kLine;
    for (const char* key : {"x", "\x1bx",
                            "\x1b"
                            "c",
                            "\r"}) {
      SCOPED_TRACE(::testing::PrintToString(std::string(key)));
      session.Send(key);
      retried += "zulprint: lpt1: -> /dev/full: trying again\r\n" + kLine;
      ASSERT_TRUE(session.WaitFor([&] { return session.output() == retried; })) << session.output();
    }
    session.Send("\x1b");
    const int status = session.WaitForExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session.output(),
              retried +
                  "zulprint: lpt1: -> /dev/full: abandoned\r\n"
                  "zulprint: lpt1: -> /dev/full: listing abandoned at page 1, line 1\r\n");
    const termios after = session.Modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(dir.Read("mail.marker"), "sent\n");
  }
}

}  // namespace
}  // namespace zul::testing
