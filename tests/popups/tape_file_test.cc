/*
 * Tests the calculator tape file: FormatTapeFile writes a CalculatorState as CRLF text lines,
 * ParseTapeFile reads it back, and LoadTapeFile fetches it from a file system. The first line
 * holds the column, the first shown entry, the display and the accumulator. The second holds the
 * cleared, entering and point flags, written as -1 for true, followed by the decimals. The third
 * holds the last key and the pending operator, each quoted, and one line per tape entry follows.
 * Parsing keeps the defaults for anything missing or unreadable and pulls values into range.
 */
#include "popups/tape_file.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/memory_file_system.h"

namespace zul {
namespace {

using namespace std::string_literals;

// This is the line for an untouched tape entry: zero value and flags, and a NUL operator.
const std::string kNeverFilled = "0,0,0,\"\0\"\r\n"s;

std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The state after 5, +, 3, = and "F".
CalculatorState AfterFivePlusThree() {
  // Only the last three of the 22 entries are filled; the earlier ones stay never filled.
  CalculatorState state;
  state.first_shown = 20;
  state.display = 8;
  state.accumulator = 8;
  state.cleared = false;
  state.last_key = "F";
  state.tape[19] = {5, false, 0, '+'};
  state.tape[20] = {3, false, 0, '='};
  state.tape[21] = {8, false, 0, ' '};
  return state;
}

TEST(TapeFile, WritesHeaderAndAllEntriesAndReadsThemBack) {
  // The header "1,20,8,8" carries the default column 1, and the 19 unfilled entries come before
  // the three written ones.
  const std::string expected = "1,20,8,8\r\n0,0,0,0\r\n\"F\",\"\"\r\n" + Repeat(kNeverFilled, 19) +
                               "5,0,0,\"+\"\r\n3,0,0,\"=\"\r\n8,0,0,\" \"\r\n";
  EXPECT_EQ(FormatTapeFile(AfterFivePlusThree()), expected);
  EXPECT_EQ(ParseTapeFile(expected), AfterFivePlusThree());

  CalculatorState fractions;
  fractions.column = 55;
  // Values are written to 15 significant digits, so 10 / 3 is written as 3.33333333333333, and
  // reading it back gives exactly that shorter value.
  fractions.display = 10.0 / 3;  // more digits than the file keeps
  fractions.accumulator = -0.0001;
  fractions.point = true;
  fractions.decimals = 14;
  fractions.pending = "/";
  fractions.tape[21] = {1.5e20, true, 15, 'R'};
  const std::string text = FormatTapeFile(fractions);
  const std::string head =
      "55,23,3.33333333333333,-0.0001\r\n-1,0,-1,14\r\n\"\",\"/\"\r\n0,0,0,\"\0\"\r\n"s;
  EXPECT_EQ(text.substr(0, head.size()), head);
  // The last 19 characters are the final entry's line, with 1.5e20 written in exponent form.
  EXPECT_EQ(text.substr(text.size() - 19), "1.5e+20,-1,15,\"R\"\r\n");
  const CalculatorState back = ParseTapeFile(text);
  EXPECT_EQ(back.display, 3.33333333333333);
  EXPECT_EQ(FormatTapeFile(back), text);
}

TEST(TapeFile, ReadsWhatItCanAndKeepsDefaultsForTheRest) {
  struct Case {
    const char* name;
    std::string file;
    CalculatorState expected;
  };
  auto with = [](auto change) {
    CalculatorState state;
    change(state);
    return state;
  };
  const Case kCases[] = {
      {"empty file", "", CalculatorState()},
      {"ends inside the first line", "7,5", with([](CalculatorState& s) {
         s.column = 7;
         s.first_shown = 5;
       })},
      {"ends inside an entry, lone CR and LF line ends",
       "3,22,1.5,.25\r0,-1,-1,2\n\"\",\"+\"\r\n2.5,-1", with([](CalculatorState& s) {
         // A lone CR and a lone LF each end a line, ".25" reads as 0.25, and the unfinished entry
         // keeps what it read: value 2.5 and the -1 flag.
         s.column = 3;
         s.first_shown = 22;
         s.display = 1.5;
         s.accumulator = 0.25;
         s.cleared = false;
         s.entering = true;
         s.point = true;
         s.decimals = 2;
         s.pending = "+";
         s.tape[0] = {2.5, true, 0, '\0'};
       })},
      {"values brought into their ranges", "0,99,1D2,-2E-1\r\n5,0,0,40\r\n\"\0!xyz\",\"%\"\r\n"s,
       with([](CalculatorState& s) {
         // Column 0 rises to 1 and first_shown 99 falls to 23. "1D2" reads as 100 with a D
         // exponent, decimals 40 falls to 15, and the last key keeps two characters.
         s.column = 1;
         s.first_shown = 23;
         s.display = 100;
         s.accumulator = -0.2;
         s.decimals = 15;
         s.last_key = "\0!"s;
       })},
      {"a key holding a quote, which could not be written back", "\r\n\r\nF\"x,+\r\n",
       with([](CalculatorState& s) {
         // Only "F", before the stray quote, is kept as the last key, and "+" after the comma is
         // still read as the pending operator.
         s.last_key = "F";
         s.pending = "+";
       })},
      {"column beyond the screen, index below the tape", "80,1\r\n", with([](CalculatorState& s) {
         // Column 80 is cut to 55, and first_shown 1 is raised to 2.
         s.column = 55;
         s.first_shown = 2;
       })},
      {"numbers that do not parse or are not finite",
       "x,2.5.1,1e999,nan\r\n-1,,inf,-3\r\n\"F\",\"+-\"\r\n0x10,-1,7,\"=\"\r\n",
       with([](CalculatorState& s) {
         // Fields that fail to parse or are not finite keep their defaults, so only the last key
         // and the first entry change.
         s.last_key = "F";
         s.tape[0] = {0, true, 7, '='};
       })},
      // Kept to fifteen digits, as every value read.
      {"a value below the normal doubles is still read", "1,23,0,1e-310\r\n",
       with([](CalculatorState& s) {
         s.column = 1;
         s.first_shown = 23;
         s.accumulator = 9.99999999999997e-311;
       })},
      {"an operator outside the listed ones", "1,23,0,0\r\n\r\n\r\n4,0,0,\"x\"\r\n5,0,0,r\r\n",
       with([](CalculatorState& s) {
         // An operator outside the listed ones, quoted or not, reads as NUL.
         s.tape[0] = {4, false, 0, '\0'};
         s.tape[1] = {5, false, 0, '\0'};
       })},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseTapeFile(c.file), c.expected);
  }
}

TEST(TapeFile, ReadsNoMoreThanTwentyTwoEntries) {
  std::string file = "1,2,0,0\r\n0,0,0,0\r\n\"\",\"\"\r\n";
  for (int i = 1; i <= 30; ++i) file += std::to_string(i) + ",0,0,\"+\"\r\n";
  const CalculatorState state = ParseTapeFile(file);
  // Only the first 22 of the 30 entries are read, so tape[21] holds 22.
  EXPECT_EQ(state.tape[0].value, 1);
  EXPECT_EQ(state.tape[21].value, 22);

  // A huge first line leaves the rest unread, whatever follows.
  const CalculatorState huge = ParseTapeFile("9" + std::string(1 << 20, '0') + ",5\r\n3,3\r\n");
  // A first line of over a million characters leaves column and first_shown at their defaults, 1
  // and 23.
  EXPECT_EQ(huge.column, 1);
  EXPECT_EQ(huge.first_shown, 23);
}

TEST(TapeFile, LoadCreatesAMissingFileEmpty) {
  MemoryFileSystem files;
  files.AddDirectory("/term/");
  // A missing file is created empty and read as the default state.
  EXPECT_EQ(LoadTapeFile(files, "/term/ZULCALC.TMP"), CalculatorState());
  EXPECT_TRUE(files.Exists("/term/ZULCALC.TMP"));
  EXPECT_EQ(files.Contents("/term/ZULCALC.TMP"), "");

  MemoryFileSystem other;
  other.AddFile("/term/zulcalc.tmp", "9,22\r\n");
  // The file is found under a name that differs only in letter case.
  EXPECT_EQ(LoadTapeFile(other, "/term/ZULCALC.TMP").column, 9);
}

}  // namespace
}  // namespace zul
