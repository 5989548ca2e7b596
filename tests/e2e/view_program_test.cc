// The real zulprint-view: its command line, its errors and what it writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// What the run ended as, plus its standard output and error, read back from files in the test
// folder.
struct ViewResult {
  ProgramResult result;
  std::string out;
  std::string err;
};

// Runs the view program in `dir` with a fixed PATH and locale, sending its two streams to
// stdout.txt and stderr.txt there. The files are read only after RunProgram has returned.
ViewResult RunView(const TempDir& dir, const std::vector<std::string>& arguments) {
  ProgramRun run;
  run.program = ZULPRINT_VIEW_BIN;
  run.arguments = arguments;
  run.environment = {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"};
  run.working_dir = dir.path();
  run.stdout_path = dir.path() + "stdout.txt";
  run.stderr_path = dir.path() + "stderr.txt";
  run.timeout_seconds = 30;
  ViewResult view{RunProgram(run), "", ""};
  view.out = dir.Read("stdout.txt");
  view.err = dir.Read("stderr.txt");
  return view;
}

// Each bad command line writes one line to standard error, exits with status 2 and creates no
// output.
TEST(ViewProgram, FailsWithOneLineAndStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case kCases[] = {
      {{"l.prn", "--frobnicate", "-o", "a.pdf"}, "zulprint-view: unknown option --frobnicate\n"},
      {{"missing.prn", "-o", "a.pdf"}, "zulprint-view: cannot read the listing missing.prn\n"},
      {{"sub", "-o", "a.pdf"}, "zulprint-view: cannot read the listing sub\n"},
      {{"l.prn", "--profile", "none.cfg", "-o", "a.pdf"},
       "zulprint-view: cannot read the profile none.cfg\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    dir.Write("l.prn", "text\r\n");
    // Writing sub/x makes "sub" a folder, so the third case gives a folder as the listing.
    dir.Write("sub/x", "");
    const ViewResult view = RunView(dir, c.arguments);
    ASSERT_TRUE(view.result.exited) << Describe(view.result);
    EXPECT_EQ(view.result.exit_status, 2);
    EXPECT_EQ(view.err, c.error);
    EXPECT_FALSE(dir.Exists("a.pdf"));
  }
}

// Help and version exit 0, print only on standard output and write no output file. This holds even
// with a listing and -o beside --version.
TEST(ViewProgram, HelpAndVersionAnswerOnStandardOutput) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out_starts;
  };
  const Case kCases[] = {
      {{"--help"}, "usage: zulprint-view LISTING.prn"},
      {{"--version"}, "zulprint-view 1.0.0\n"},
      {{"l.prn", "--version", "-o", "a.pdf"}, "zulprint-view 1.0.0\n"},
  };
  for (const Case& c : kCases) {
    // Traced by the first argument, so the last case shows as "l.prn".
    SCOPED_TRACE(c.arguments[0]);
    TempDir dir;
    dir.Write("l.prn", "text\r\n");
    const ViewResult view = RunView(dir, c.arguments);
    EXPECT_EQ(view.result.exit_status, 0);
    EXPECT_TRUE(view.out.starts_with(c.out_starts)) << view.out;
    EXPECT_EQ(view.err, "");
    EXPECT_FALSE(dir.Exists("a.pdf"));
  }
}

// The form feed splits the listing into two pages, and a .png output becomes one numbered file per
// page. The second run needs no profile and writes into a missing folder: an output failure exits
// with status 1, where a bad command line gives 2.
TEST(ViewProgram, DrawsAListingWithItsProfile) {
  TempDir dir;
  // A one-printer profile whose bold on is ESC E; the rest empty.
  dir.Write("Printer.cfg",
            "000000000000000002\x1b"
            "E");
  dir.Write("l.prn",
            "\x1b"
            "EBold\r\n\fTwo\r\n");
  ViewResult view = RunView(dir, {"l.prn", "--profile", "Printer.cfg", "-o", "out.png"});
  EXPECT_EQ(view.result.exit_status, 0) << view.err;
  // A PNG file starts with the bytes 0x89 and "PNG".
  EXPECT_TRUE(dir.Read("out-1.png").starts_with("\x89PNG"));
  EXPECT_TRUE(dir.Read("out-2.png").starts_with("\x89PNG"));
  view = RunView(dir, {"l.prn", "-o", "nofolder/out.pdf"});
  EXPECT_EQ(view.result.exit_status, 1);
  EXPECT_EQ(view.err, "zulprint-view: cannot write nofolder/out.pdf (fault 76)\n");
}

}  // namespace
}  // namespace zul::testing
