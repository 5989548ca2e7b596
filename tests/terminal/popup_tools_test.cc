// The real zulprint in a pseudo-terminal: the calculator and the calendar opened from the
// printer fault prompt, their results typed into the prompt's key wait, and the calculator's
// tape carried from one run to the next.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pty_session.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// The single-line frame as the terminal shows it.
const std::string kTopLeft = "\xe2\x94\x8c";
const std::string kTopRight = "\xe2\x94\x90";
const std::string kBottomLeft = "\xe2\x94\x94";
const std::string kBottomRight = "\xe2\x94\x98";
const std::string kSide = "\xe2\x94\x82";
const std::string kBar = "\xe2\x94\x80";
constexpr char kMessage[] = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";

std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// A tape or display row of the calculator: the value right-aligned in 22 cells, its operator.
std::string CalculatorRow(const std::string& value, const std::string& op) {
  return kSide + std::string(22 - value.size(), ' ') + value + op + kSide;
}

int Bells(const PtySession& session) {
  int count = 0;
  for (char c : session.output()) count += c == '\a';
  return count;
}

std::vector<std::string> Screen(const PtySession& session) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(session.RowText(row, 1, 80));
  return rows;
}

// A session whose printer, /dev/full, is always out of paper; working date 15 March 2024.
PtySession::Options Session(const TempDir& dir) {
  dir.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\nData=20240315\r\n");
  dir.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=/dev/full\r\n");
  dir.Write("zulprint.tmp", "PAGE 66\r\n1,First line,1\r\n");
  const std::string folder = dir.path().substr(0, dir.path().size() - 1);
  PtySession::Options options;
  options.argv = {ZULPRINT_BIN};
  options.env = {"ZULTMP=" + folder, "ZULTERM=" + folder, "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8",
                 "TERM=xterm"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      options.env.push_back(std::string(name) + "=" + value);
  }
  return options;
}

bool PromptShows(const PtySession& session) {
  return session.RowText(22, 17, 63) == kMessage && session.CellText(21, 15) == kTopLeft &&
         session.CellText(23, 65) == kBottomRight;
}

void ExpectCleanEnd(PtySession& session, const termios& before) {
  session.Send("\x1b");
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(SameModes(before, session.Modes()));
  EXPECT_TRUE(session.cursor_visible());
}

TEST(PopupTools, CalculatorAndCalendarTypeIntoTheFaultPrompt) {
  TempDir dir;
  PtySession session(Session(dir));
  const termios before = session.Modes();
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return PromptShows(session) && Bells(session) == 1; }))
      << session.output();
  const std::vector<std::string> prompt = Screen(session);

  session.Send("\x1bx");  // Alt+X
  ASSERT_TRUE(session.WaitFor([&] {
    return session.RowText(23, 1, 26) == kTopLeft + Repeat(kBar, 24) + kTopRight &&
           session.RowText(25, 1, 26) == kBottomLeft + Repeat(kBar, 24) + kBottomRight;
  })) << session.output();
  session.Send("5+3=");
  ASSERT_TRUE(session.WaitFor([&] {
    return session.RowText(20, 1, 26) == CalculatorRow("5", " +") &&
           session.RowText(21, 1, 26) == CalculatorRow("3", " =") &&
           session.RowText(22, 1, 26) == CalculatorRow("8", "  ") &&
           session.RowText(24, 1, 26) == CalculatorRow("8", "  ") &&
           session.RowText(19, 1, 26) == kTopLeft + Repeat(kBar, 24) + kTopRight &&
           session.RowText(23, 1, 26) == "\xe2\x94\x9c" + Repeat(kBar, 24) + "\xe2\x94\xa4";
  })) << session.output();
  EXPECT_FALSE(session.cursor_visible());

  // "F": the prompt is back as it was; its key wait gets Alt+X once, then "8", "0", "0", each a
  // failed retry that rings again.
  session.Send("F");
  ASSERT_TRUE(session.WaitFor([&] { return Bells(session) == 5; })) << session.output();
  ASSERT_TRUE(session.WaitFor([&] { return Screen(session) == prompt; }));
  EXPECT_EQ(Bells(session), 5);

  session.Send(
      "\x1b"
      "c");  // Alt+C
  // Drawn whole once 15 March, a Friday, stands highlighted: its background differs from that of
  // 14 March.
  const auto highlighted = [&] {
    const VTermScreenCell fifteenth = session.Cell(20, 72);
    const VTermScreenCell fourteenth = session.Cell(20, 69);
    return session.RowText(20, 60, 79) == "11 12 13 14 15 16 17" &&
           !vterm_color_is_equal(&fifteenth.bg, &fourteenth.bg);
  };
  ASSERT_TRUE(session.WaitFor(highlighted)) << session.output();
  EXPECT_EQ(session.RowText(1, 59, 80),
            kTopLeft + Repeat(kBar, 7) + " 2024 " + Repeat(kBar, 7) + kTopRight);
  EXPECT_EQ(session.RowText(2, 59, 80), kSide + "DL DT DC DJ DV DS DG" + kSide);
  EXPECT_EQ(session.RowText(17, 60, 79), "        MAR\xc3\x87        ");
  session.Send("\x1b[C");  // Right
  session.Send("\x1b[B");  // Down
  session.Send("F");
  // "23/3/2024 " typed: Alt+C once and ten characters, each a retry.
  ASSERT_TRUE(session.WaitFor([&] { return Bells(session) == 16; })) << session.output();
  ASSERT_TRUE(session.WaitFor([&] { return Screen(session) == prompt; }));
  ExpectCleanEnd(session, before);
  EXPECT_EQ(Bells(session), 16);
  EXPECT_TRUE(dir.Read("ZULCALC.TMP").ends_with("5,0,0,\"+\"\r\n3,0,0,\"=\"\r\n8,0,0,\" \"\r\n"));
}

TEST(PopupTools, TheCalculatorReopensAsTheLastRunLeftIt) {
  TempDir dir;
  {
    PtySession first(Session(dir));
    const termios before = first.Modes();
    first.Start();
    ASSERT_TRUE(first.WaitFor([&] { return PromptShows(first); })) << first.output();
    first.Send("\x1bx");
    ASSERT_TRUE(first.WaitFor([&] { return first.CellText(25, 1) == kBottomLeft; }));
    first.Send("\x1b[D");  // Left: from column 1 round to column 55
    first.Send("2*4");
    ASSERT_TRUE(first.WaitFor([&] {
      return first.RowText(22, 55, 80) == CalculatorRow("2", " *") &&
             first.RowText(24, 55, 80) == CalculatorRow("4", "  ");
    })) << first.output();
    first.Send("\x1b");  // leaves the calculator, typing nothing
    ASSERT_TRUE(first.WaitFor([&] { return first.CellText(25, 55) != kBottomLeft; }));
    ExpectCleanEnd(first, before);
  }

  PtySession second(Session(dir));
  second.Start();
  ASSERT_TRUE(second.WaitFor([&] { return PromptShows(second); })) << second.output();
  second.Send("\x1bx");
  ASSERT_TRUE(second.WaitFor([&] {
    return second.RowText(21, 55, 80) == kTopLeft + Repeat(kBar, 24) + kTopRight &&
           second.RowText(22, 55, 80) == CalculatorRow("2", " *") &&
           second.RowText(24, 55, 80) == CalculatorRow("4", "  ");
  })) << second.output();
  second.Send("=");
  ASSERT_TRUE(second.WaitFor([&] {
    return second.RowText(24, 55, 80) == CalculatorRow("8", "  ") &&
           second.RowText(21, 55, 80) == CalculatorRow("4", " =") &&
           second.RowText(22, 55, 80) == CalculatorRow("8", "  ");
  })) << second.output();
  second.Send("\x1b");
  second.Send("\x1b");
  const int status = second.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace zul::testing
