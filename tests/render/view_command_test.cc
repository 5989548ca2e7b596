/*
 * Tests ParseViewArguments, which turns the viewer's argument words into ViewOptions and returns
 * false with a single message when they don't fit. One table checks the accepted orders and
 * defaults and each rejection message in turn. A separate test checks that --help is accepted even
 * when an unknown option follows it.
 */
#include "render/view_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zul {
namespace {

using Kind = PageFormat;

TEST(ParseViewArguments, ReadsTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string error;
    // These defaults are what a case expects when its arguments leave the option unset; the first
    // row relies on all three.
    char device_code = '1';
    Kind format = Kind::kPdf;
    Paper paper = Paper::kA4;
  };
  // Options may come before or after the listing. The output's extension is matched regardless of
  // case ("OUT.PNG" gives kPng). The printer letter 'i' is kept as 'I', and "letter" chooses
  // kLetter.
  const Case kCases[] = {
      {{"l.prn", "-o", "out.pdf"}, true, ""},
      {{"-o", "OUT.PNG", "l.prn", "--profile", "P.cfg", "--printer", "i", "--paper", "letter"},
       true,
       "",
       'I',
       Kind::kPng,
       Paper::kLetter},
      {{"l.prn", "--printer", "7", "-o", "a.pdf"}, true, "", '7'},
      {{"l.prn", "-x", "-o", "a.pdf"}, false, "unknown option -x"},
      {{"l.prn", "-o"}, false, "option -o needs a value"},
      {{"l.prn", "--printer", "0", "-o", "a.pdf"}, false, "--printer takes 1 to 9 or I, not '0'"},
      {{"l.prn", "--paper", "A3", "-o", "a.pdf"}, false, "--paper takes A4 or Letter, not 'A3'"},
      {{"l.prn", "m.prn", "-o", "a.pdf"}, false, "more than one listing: m.prn"},
      {{"-o", "a.pdf"}, false, "no listing given (--help tells how to call it)"},
      {{"l.prn"}, false, "no output given: -o OUT.pdf or -o OUT.png"},
      {{"l.prn", "-o", "a.ps"}, false, "the output must end in .pdf or .png: a.ps"},
  };
  for (const Case& c : kCases) {
    std::string joined;
    // The trailing spaces only separate the words, so that a failing case's trace shows its whole
    // command line.
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ViewOptions options;
    std::string error;
    EXPECT_EQ(ParseViewArguments(c.args, &options, &error), c.ok);
    EXPECT_EQ(error, c.error);
    // A failed parse is judged only by its return value and message.
    if (c.ok) {
      EXPECT_EQ(options.device_code, c.device_code);
      EXPECT_EQ(options.format, c.format);
      EXPECT_EQ(options.paper, c.paper);
    }
  }
}

TEST(ParseViewArguments, HelpWinsOverEverythingElse) {
  ViewOptions options;
  std::string error;
  // On its own, "--bogus" would fail as an unknown option. Here the presence of --help makes the
  // parse succeed.
  EXPECT_TRUE(ParseViewArguments({"--help", "--bogus"}, &options, &error));
  EXPECT_TRUE(options.help);
}

}  // namespace
}  // namespace zul
