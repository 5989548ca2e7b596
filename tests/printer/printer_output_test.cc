/*
 * Tests PrinterOutput by running short scripts of calls against a fake environment and comparing
 * the exact bytes the fake printer received. The readable profile's sequences appear in the
 * expected strings as bracketed tags such as [B+] or [PS], so each expectation shows where
 * markers, page starts, resets and page ends land. Print opens device "1", runs a script, calls
 * FinishOutput and requires that no fault was reported. The cases cover column placement, blanking
 * of control bytes, job names, style and pitch markers, fill patterns, page endings, the page and
 * line counters, the choice of profile block by device code, and the opening of the device.
 */
#include "printer/printer_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "printer/printer_output_env.h"

namespace zul {
namespace {

using namespace std::string_literals;
using testing::kProfilePath;
using testing::kReadableProfile;
using testing::PrinterOutputEnv;
using testing::ScriptedFaultHandler;

// One named script of calls, with the whole byte stream the printer must receive for it.
struct Case {
  std::string name;
  std::function<void(PrinterOutput&)> script;
  std::string expected;
};

// Runs `script` between opening device "1" (with the readable profile) and finishing the output.
std::string Print(const std::function<void(PrinterOutput&)>& script,
                  const std::string& setting = "1") {
  PrinterOutputEnv env;
  env.files.AddFile(kProfilePath, kReadableProfile);
  ScriptedFaultHandler faults;
  // The output writes through env.context(). Any fault it reports lands in `faults`, which the
  // check below requires to stay empty.
  PrinterOutput output(env.context(), faults);
  output.OpenOutputDevice(setting);
  script(output);
  output.FinishOutput();
  EXPECT_TRUE(faults.faults().empty());
  // The printer's whole byte stream, including whatever FinishOutput sent for a pending line or
  // the last page.
  return env.printers.output();
}

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Labels a failure with the case name. Each case gets a fresh environment through Print, so no
    // state carries from one case to the next.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Print(c.script), c.expected);
  }
}

TEST(PrinterOutput, SendsLines) {
  // Columns count from 1, so column 12 puts eleven blanks before "Total". The third argument is
  // how many line ends follow the text.
  RunCases({
      {"text at a column", [](PrinterOutput& o) { o.PrintText(12, "Total", 1); },
       "[PS]           Total\r\n"},
      {"page start only on the first line",
       [](PrinterOutput& o) {
         // The page-start sequence [PS] goes only before the first line sent. A count of 2 on "b"
         // sends two line ends.
         o.PrintText(1, "a", 1);
         o.PrintText(1, "b", 2);
       },
       "[PS]a\r\nb\r\n\r\n"},
      {"open line joined, column never goes back",
       [](PrinterOutput& o) {
         // A count of 0 leaves the line open. "abc" at column 10 ends at column 12, so the later
         // column 5 is already passed and "de" and "f" follow directly.
         o.PrintText(10, "abc", 0);
         o.PrintText(5, "de", 0);
         o.PrintText(1, "f", 1);
       },
       "[PS]         abcdef\r\n"},
      {"control bytes blanked, trailing blanks cut",
       [](PrinterOutput& o) {
         // The `s` suffix keeps the embedded zero byte. Tab, DEL, 0xFF, 0x01 and NUL each become a
         // blank, and the blanks at the end of the line are cut.
         o.PrintText(1,
                     "a\tb\x7f"
                     "c\xff"
                     "d\x01\0  "s,
                     1);
       },
       "[PS]a b c d\r\n"},
      {"blank lines send only line ends",
       [](PrinterOutput& o) {
         // A line of only blanks, or an empty text at column 4, sends just its line end, with no
         // padding.
         o.PrintText(1, "   ", 1);
         o.PrintText(4, "", 1);
       },
       "[PS]\r\n\r\n"},
      {"negative count sends no line end",
       [](PrinterOutput& o) {
         // A negative count sends the text but no line end, so "y" continues the same printer
         // line.
         o.PrintText(1, "x", -1);
         o.PrintText(1, "y", 1);
       },
       "[PS]xy\r\n"},
      {"nothing sent without a count", [](PrinterOutput& o) { o.PrintText(5, "x", 0); }, "    x"},
  });
}

// A print queue lists the job by its first words: its name holds no control byte, whatever the
// first text holds.
TEST(PrinterOutput, NamesTheJobAfterTheFirstTextWithoutControlBytes) {
  // Each row gives the first text and the job name expected from it. Bytes below space, DEL and
  // 0xFF become blanks and the outer blanks are trimmed, while a high byte such as 0x85 stays. For
  // example, the leading ESC of the second row vanishes and its BEL becomes a second blank after
  // "de".
  const struct {
    std::string text;
    std::string name;
  } kCases[] = {
      {"Factures 2026", "Factures 2026"},
      {"\x1b"
       "EFactures\tde\x07 l'estiu\r\n",
       "EFactures de  l'estiu"},
      {"\x7f\x1f"
       "Caixa\x1b\x85\xff",
       "Caixa \x85"},
      {"\x01\x02\x0c", ""},  // nothing to name it by: the next text names it
  };
  // A fresh environment per row, because a job is named only once.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    PrinterOutputEnv env;
    env.files.AddFile(kProfilePath, kReadableProfile);
    ScriptedFaultHandler faults;
    PrinterOutput output(env.context(), faults);
    output.OpenOutputDevice("1");
    output.PrintText(1, c.text, 1);
    output.PrintText(1, "Next", 1);
    output.FinishOutput();
    const std::vector<std::string>& names = env.printers.printer().job_names();
    ASSERT_EQ(names.size(), 1u);
    // Only one job name is ever recorded. When the first text blanks out entirely, the job takes
    // its name from "Next".
    EXPECT_EQ(names[0], c.name.empty() ? "Next" : c.name);
  }
}

TEST(PrinterOutput, TranslatesMarkers) {
  RunCases({
      {"bold across lines",
       [](PrinterOutput& o) {
         // "B" toggles bold. Markers open after a line's lead blanks and close before its line
         // end, so each line of a bold run carries its own pair. Switching bold off is sent as a
         // lone [B-] before "y".
         o.AttrCommand("B");
         o.PrintText(1, "  Total", 1);
         o.PrintText(3, "x", 1);
         o.AttrCommand("B");
         o.PrintText(1, "y", 1);
       },
       "[PS]  [B+]Total[B-]\r\n  [B+]x[B-]\r\n[B-]y\r\n"},
      {"style switched inside a line",
       [](PrinterOutput& o) {
         // The marker comes after the blanks that pad "a" out to column 5.
         o.PrintText(1, "a", 0);
         o.AttrCommand("U");
         o.PrintText(5, "b", 1);
       },
       "[PS]a   [U+]b[U-]\r\n"},
      {"styles closed in order",
       [](PrinterOutput& o) {
         // The letters of one command open in their order (I, U, B) and close in reverse.
         o.AttrCommand("IUB");
         o.PrintText(1, "x", 1);
       },
       "[PS][I+][U+][B+]x[B-][U-][I-]\r\n"},
      {"reset sent once",
       [](PrinterOutput& o) {
         // "@" sends the reset sequence once, before the next line only.
         o.AttrCommand("@");
         o.PrintText(1, "x", 1);
         o.PrintText(1, "y", 1);
       },
       "[PS][10][W-][B-][U-][I-]x\r\ny\r\n"},
      {"reset then pitch",
       [](PrinterOutput& o) {
         // After the reset, "N" makes every line carry a pitch marker before and after its lead
         // blanks, which shows twice when there are no blanks.
         o.AttrCommand("@N");
         o.PrintText(1, "x", 1);
         o.PrintText(1, "y", 1);
       },
       "[PS][10][W-][B-][U-][I-][10][10]x\r\n[10][10]y\r\n"},
      {"pitch switched inside a line",
       [](PrinterOutput& o) {
         // A pitch switch inside a line sends [17] once, at the switch point, with no closing
         // marker.
         o.PrintText(1, "a", 0);
         o.AttrCommand("Q");
         o.PrintText(1, "b", 1);
       },
       "[PS]a[17]b\r\n"},
      {"double width switched three times",
       [](PrinterOutput& o) {
         // Each "X" toggles double width. The expected string fixes the exact markers sent for
         // three toggles in a row.
         o.AttrCommand("X");
         o.AttrCommand("X");
         o.AttrCommand("X");
         o.PrintText(1, "w", 1);
       },
       "[PS][W-][W+][W-][W+]w\r\n"},
      {"pitch markers around the lead blanks of a blank line",
       [](PrinterOutput& o) {
         // With a pitch set, a blank line keeps its lead blanks between the two pitch markers,
         // unlike the plain blank lines in SendsLines.
         o.AttrCommand("E");
         o.PrintText(1, "  ", 1);
       },
       "[PS][12]  [12]\r\n"},
  });
}

TEST(PrinterOutput, FillsText) {
  RunCases({
      {"full stops up to column 40",
       [](PrinterOutput& o) {
         // The fill pads the next text up to the width: "Total" takes 5 columns, so 35 dots
         // follow.
         o.SetFill(40, ".");
         o.PrintText(1, "Total", 1);
       },
       "[PS]Total...................................\r\n"},
      {"two-character pattern, gap 35",
       [](PrinterOutput& o) {
         // A gap of 35 holds 17 copies of "-=" with one column left over. That leftover column
         // stays a blank, ahead of the pattern.
         o.SetFill(40, "-=");
         o.PrintText(1, "Total", 1);
       },
       "[PS]Total -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n"},
      {"text longer than the width keeps the remainder blanks",
       [](PrinterOutput& o) {
         o.SetFill(4, "abc");
         o.PrintText(1, "Totals", 0);
         o.PrintText(1, "X", 1);
       },
       "[PS]Totals X\r\n"},
      {"fill after placed text, then gone",
       [](PrinterOutput& o) {
         // The width counts from the line start: "abcd" ends at column 4, and six dots reach
         // column 10. The fill applies to one text only, so "e" is not filled.
         o.PrintText(1, "ab", 0);
         o.SetFill(10, ".");
         o.PrintText(1, "cd", 0);
         o.PrintText(1, "e", 1);
       },
       "[PS]abcd......e\r\n"},
      {"fill bytes are not blanked",
       [](PrinterOutput& o) {
         // Pattern bytes skip the blanking of text bytes, so the form feeds reach the printer.
         o.SetFill(3, "\f");
         o.PrintText(1, "a", 1);
       },
       "[PS]a\f\f\r\n"},
      // A byte 0 of a pattern starts a marker: bold on stays on to the line end, the reset leaves
      // the line's bold alone, and codes of no mode send nothing.
      {"markers in a pattern",
       [](PrinterOutput& o) {
         // The `s` suffix keeps the pattern's zero bytes.
         o.SetFill(9, "\0\x1e\0\x11\0\x17\0\xff"s);
         o.PrintText(1, "a", 1);
       },
       "[PS]a[B+][10][W-][B-][U-][I-][B-]\r\n"},
  });
}

TEST(PrinterOutput, EndsPages) {
  // Expected tails built by repetition, to keep the case strings short.
  std::string seventy_line_ends;
  for (int i = 0; i < 70; ++i) seventy_line_ends += "\r\n";
  std::string forty_thousand_lines;
  for (int i = 0; i < 40000; ++i) forty_thousand_lines += "x\r\n";
  std::string sixty_two_line_ends;
  for (int i = 0; i < 62; ++i) sixty_two_line_ends += "\r\n";
  RunCases({
      {"form feed for 66",
       [](PrinterOutput& o) {
         // A page ends with the length given by the call that ends it. A length of 66 ends the
         // page with a form feed, and [PS] starts each new page that sends a line.
         o.StartPage(66);
         o.PrintText(1, "a", 1);
         o.StartPage(66);
         o.PrintText(1, "b", 1);
       },
       "[PS]a\r\n\f[PS]b\r\n\f"},
      {"72 lines, 10 sent: 62 line ends",
       [](PrinterOutput& o) {
         // Other lengths pad with line ends: 72 − 10 lines = 62.
         o.StartPage(72);
         for (int i = 0; i < 10; ++i) o.PrintText(1, "x", 1);
       },
       "[PS]x\r\nx\r\nx\r\nx\r\nx\r\nx\r\nx\r\nx\r\nx\r\nx\r\n" + sixty_two_line_ends},
      {"70 lines on 60: none",
       [](PrinterOutput& o) {
         // The 70 line ends of one call already pass the length of 60, so nothing pads the page.
         o.StartPage(60);
         o.PrintText(1, "x", 70);
       },
       "[PS]x" + seventy_line_ends},
      {"empty pages are not ended, the last one is",
       [](PrinterOutput& o) {
         // Neither page sends a line. The first is left unended, the last gets its form feed, and
         // no [PS] is sent.
         o.StartPage(66);
         o.StartPage(66);
       },
       "\f"},
      {"no page length: nothing at the end", [](PrinterOutput& o) { o.PrintText(1, "x", 1); },
       "[PS]x\r\n"},
      {"40,000 lines on a page of 72: one page start, nothing at the end",
       [](PrinterOutput& o) {
         // The line counter keeps rising past the page length, and no page start is repeated
         // within a page.
         o.StartPage(72);
         for (int i = 0; i < 40000; ++i) o.PrintText(1, "x", 1);
         EXPECT_EQ(o.page_state().line, 40000);
       },
       "[PS]" + forty_thousand_lines},
      {"new length ends the old page",
       [](PrinterOutput& o) {
         // The new length of 3 ends the old page: one line sent leaves two line ends. The last
         // page, which is empty, then gets three.
         o.StartPage(66);
         o.PrintText(1, "x", 1);
         o.StartPage(3);
       },
       "[PS]x\r\n"
       "\r\n\r\n"
       "\r\n\r\n\r\n"},
      {"pending line translated at the page end",
       [](PrinterOutput& o) {
         // Ending the page sends the pending "b  " translated: its trailing blanks are cut, it is
         // wrapped in bold markers, and no line end follows before the form feed. The second form
         // feed ends the last page.
         o.StartPage(66);
         o.PrintText(1, "a", 1);
         o.AttrCommand("B");
         o.PrintText(1, "b  ", 0);
         o.StartPage(66);
       },
       "[PS]a\r\n[B+]b[B-]\f\f"},
      {"pending line with a reset at the last page end",
       [](PrinterOutput& o) {
         // Without a page length or any finished line, the pending line gets the reset before its
         // two padding blanks, but no [PS].
         o.AttrCommand("@");
         o.PrintText(3, "z", 0);
       },
       "[10][W-][B-][U-][I-]  z"},
      {"pending line on an empty page starts the next page",
       [](PrinterOutput& o) {
         // A pending line on a page that has sent no line moves to the next page, so "a" and "b"
         // join after a single [PS].
         o.StartPage(66);
         o.PrintText(1, "a", 0);
         o.StartPage(66);
         o.PrintText(1, "b", 1);
       },
       "[PS]ab\r\n\f"},
  });
}

TEST(PrinterOutput, CountsPagesAndLines) {
  PrinterOutputEnv env;
  ScriptedFaultHandler faults;
  PrinterOutput output(env.context(), faults);
  output.OpenOutputDevice("1");
  // No profile file was added, so no sequences appear in the output.
  EXPECT_EQ(output.page_state(), (PageState{0, 0, 0, 0}));
  output.PrintText(4, "abc", 0);
  // The fourth field is the columns the pending line takes: column 4 plus "abc" gives 6.
  EXPECT_EQ(output.page_state(), (PageState{0, 0, 0, 6}));
  output.StartPage(60);
  // The pending text is carried to the new page with the columns it takes.
  EXPECT_EQ(output.page_state(), (PageState{1, 0, 60, 6}));
  output.PrintText(1, "x", 2);
  output.PrintText(1, "y", 3);
  EXPECT_EQ(output.page_state(), (PageState{1, 5, 60, 0}));
  output.StartPage(66);
  EXPECT_EQ(output.page_state(), (PageState{2, 0, 66, 0}));
  output.FinishOutput();
  // No profile: the pending text begins the first line; the new length 66 ends the page.
  EXPECT_EQ(env.printers.output(), "   abcx\r\n\r\ny\r\n\r\n\r\n\f\f");
}

TEST(PrinterOutput, ReadsTheProfileOfTheDeviceCode) {
  const std::string two_blocks =
      "ZULPRT 212"
      "h102p102p202p302w102w202u102u202B102b102i102i202S1"
      "h202p102p202p302w102w202u102u202B202b202i102i203S2!";
  struct ProfileCase {
    std::string setting;
    bool file_present;
    std::string expected;
    bool file_after;
  };
  // Each row is a setting, whether the file exists, the bytes expected, and whether the file
  // exists afterwards. "0", "" and "A" without a file send no sequences and create nothing, while
  // "1" creates the missing file. With the file, "i", "1" and "3" read block 1, "2" reads block 2,
  // and "0" reads none.
  const ProfileCase kCases[] = {
      {"0", false, "x\r\n", false},     {"", false, "x\r\n", false},
      {"A", false, "x\r\n", false},     {"1", false, "x\r\n", true},
      {"i", true, "S1B1xb1\r\n", true}, {"1", true, "S1B1xb1\r\n", true},
      {"3", true, "S1B1xb1\r\n", true}, {"2", true, "S2!B2xb2\r\n", true},
      {"0", true, "x\r\n", true},
  };
  for (const ProfileCase& c : kCases) {
    SCOPED_TRACE(c.setting + (c.file_present ? " with file" : " without file"));
    PrinterOutputEnv env;
    if (c.file_present) env.files.AddFile(kProfilePath, two_blocks);
    ScriptedFaultHandler faults;
    PrinterOutput output(env.context(), faults);
    output.OpenOutputDevice(c.setting);
    output.AttrCommand("B");
    output.PrintText(1, "x", 1);
    output.FinishOutput();
    EXPECT_EQ(env.printers.output(), c.expected);
    // A missing file may be created, but an existing one keeps its exact contents.
    EXPECT_EQ(env.files.Exists(kProfilePath), c.file_after);
    if (c.file_present) {
      EXPECT_EQ(env.files.Contents(kProfilePath), two_blocks);
    }
  }
}

TEST(PrinterOutput, OpensAndClosesTheDevice) {
  PrinterOutputEnv env;
  ScriptedFaultHandler faults;
  PrinterOutput output(env.context(), faults);
  output.OpenOutputDevice("1");
  EXPECT_EQ(output.device().code, '1');
  // Device code '1' opens the port at /dev/lp0. With no profile and nothing printed, FinishOutput
  // sends nothing.
  EXPECT_EQ(env.printers.opened().address, "/dev/lp0");
  output.FinishOutput();
  EXPECT_EQ(env.printers.output(), "");
}

}  // namespace
}  // namespace zul
