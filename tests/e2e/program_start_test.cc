// Runs the real zulprint on a temporary session folder: start-up, print settings, e-mail sender.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul {
namespace {

// Each test gets a fresh temporary folder that serves as session folder, terminal folder and
// working directory at once, and the e-mail sender is put in its bin/ subfolder, which ZULEXE
// names.
class ProgramStartTest : public ::testing::Test {
 protected:
  // A sender that takes a moment, then leaves a marker: the marker exists after zulprint ends
  // only when zulprint waited for it.
  void InstallMailSender(const std::string& folder) {
    // The script writes to the path in MARKER, which Run sets, so the marker lands in the same
    // temporary folder.
    std::string path =
        dir_.Write(folder + "ZULEML", "#!/bin/sh\nsleep 0.3\necho started > \"$MARKER\"\n");
    ::chmod(path.c_str(), 0755);
  }

  // The environment is replaced whole: zulprint sees only these six variables, so none of the test
  // runner's own settings leak into the run.
  testing::ProgramResult Run(std::vector<std::string> arguments = {}) {
    testing::ProgramRun run;
    run.program = ZULPRINT_BIN;
    run.arguments = std::move(arguments);
    run.environment = {"PATH=/usr/bin:/bin",
                       "ZULTMP=" + dir_.path(),
                       "ZULTERM=" + dir_.path(),
                       "ZULEXE=" + dir_.path() + "bin/",
                       "MARKER=" + dir_.path() + "marker",
                       "TERM=dumb"};
    run.working_dir = dir_.path();
    // Standard output and error go to files, so tests can compare them whole after the run ends.
    run.stdout_path = dir_.path() + "stdout.txt";
    run.stderr_path = dir_.path() + "stderr.txt";
    return testing::RunProgram(run);
  }

  testing::TempDir dir_;
};

// This run is built by hand, not through Run: no environment is given, so neither ZULTMP nor
// ZULTERM points at a session, and zulprint must still end with status 0.
TEST_F(ProgramStartTest, NothingConfiguredEndsWithStatusZero) {
  testing::ProgramRun run;
  run.program = ZULPRINT_BIN;
  run.working_dir = dir_.path();
  testing::ProgramResult result = testing::RunProgram(run);
  ASSERT_TRUE(result.exited) << testing::Describe(result);
  EXPECT_EQ(result.exit_status, 0);
}

TEST_F(ProgramStartTest, MailSenderRunsWhenPerCorreuIsOn) {
  struct Case {
    std::string per_correu;
    std::vector<std::string> arguments;
    bool started;
  };
  // Only PerCorreu=1 starts the sender. A word such as PerCorreu=0 on the command line does not
  // turn it off. "--help" with other words beside it is a print run, and a bare "1" argument does
  // not turn sending on over 0.5.
  const Case kCases[] = {
      {"1", {}, true},
      {"1", {"--help", "PerCorreu=0", "x"}, true},
      {"0.5", {}, false},
      {"0.5", {"1"}, false},
  };
  InstallMailSender("bin/");
  for (const Case& c : kCases) {
    SCOPED_TRACE("PerCorreu=" + c.per_correu + " with " + std::to_string(c.arguments.size()) +
                 " arguments");
    ::unlink((dir_.path() + "marker").c_str());
    // The profile is written anew for each case, with plain LF line ends, so no setting carries
    // over from the case before.
    dir_.Write("ZULPRINT.INI", "[Entrada]\nPerCorreu=" + c.per_correu + "\n");
    testing::ProgramResult result = Run(c.arguments);
    ASSERT_TRUE(result.exited) << testing::Describe(result);
    EXPECT_EQ(result.exit_status, 0);
    // The sender sleeps 0.3 s before it writes the marker, so the marker is there only if zulprint
    // waited for it to end.
    EXPECT_EQ(dir_.Exists("marker"), c.started);
  }
}

// A lone --help or --version answers on standard output and leaves the session alone: no
// printing, no e-mail sender. With anything beside it, the run is a print run as always.
TEST_F(ProgramStartTest, HelpAndVersionTouchNothing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string stdout_starts;  // empty: a print run
  };
  // Only an exact, lone "--help" or "--version" answers. "-h", "--HELP" and "--version x" are
  // print runs, marked by an empty expected start.
  const Case kCases[] = {
      {{"--help"}, "Usage: zulprint\n"},
      {{"--version"}, "zulprint 1.0.0\n"},
      {{"--version", "x"}, ""},
      {{"-h"}, ""},
      {{"--HELP"}, ""},
  };
  InstallMailSender("bin/");
  dir_.Write("ZULPRINT.INI", "[Entrada]\r\nPerCorreu=1\r\n[Dispositius]\r\nlpt1=listing.prn\r\n");
  dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  dir_.Write("zulprint.tmp", "1,Hello,1\r\n");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments[0]);
    ::unlink((dir_.path() + "marker").c_str());
    ::unlink((dir_.path() + "listing.prn").c_str());
    testing::ProgramResult result = Run(c.arguments);
    ASSERT_TRUE(result.exited) << testing::Describe(result);
    EXPECT_EQ(result.exit_status, 0);
    // For a print run, both the listing and the sender's marker must appear. For a lone answer,
    // neither may.
    const bool prints = c.stdout_starts.empty();
    EXPECT_EQ(dir_.Exists("listing.prn"), prints);
    EXPECT_EQ(dir_.Exists("marker"), prints);
    // An empty expected start matches any output, so print runs put no check on standard output.
    EXPECT_TRUE(dir_.Read("stdout.txt").starts_with(c.stdout_starts));
    if (!prints) {
      EXPECT_EQ(dir_.Read("stderr.txt"), "");
    }
  }
}

TEST_F(ProgramStartTest, MailSenderNameMatchesIgnoringCase) {
  // The sender is written in lower case as bin/zuleml, while the log in
  // MailSenderThatFailsIsLogged names bin/ZULEML. The marker shows that the lower-case file was
  // still run.
  std::string path = dir_.Write("bin/zuleml", "#!/bin/sh\necho started > \"$MARKER\"\n");
  ::chmod(path.c_str(), 0755);
  dir_.Write("ZULPRINT.INI", "[Entrada]\r\nPerCorreu=1\r\n");
  testing::ProgramResult result = Run();
  ASSERT_TRUE(result.exited) << testing::Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(dir_.Exists("marker"));
}

// The run still ends with status 0, but the log tells the operator what became of the sender.
TEST_F(ProgramStartTest, MailSenderThatFailsIsLogged) {
  // This test writes no zulprint.tmp, so every run's log opens with this line, and any line about
  // the sender follows it.
  const std::string kMissingCommandFile =
      "zulprint: no print command file " + dir_.path() + "zulprint.tmp; nothing printed\n";
  const std::string kSender = "zulprint: e-mail sender " + dir_.path() + "bin/ZULEML";
  struct Case {
    std::string script;  // empty: no sender at all
    std::string line;
  };
  const Case kCases[] = {
      {"", kSender + " cannot be started (No such file or directory)\n"},
      {"#!/bin/sh\nexit 3\n", kSender + " ended with status 3\n"},
      {"#!/bin/sh\nkill -SEGV $$\n", kSender + " was ended by signal 11 (Segmentation fault)\n"},
      {"#!/bin/sh\nexit 0\n", ""},
  };
  dir_.Write("ZULPRINT.INI", "[Entrada]\r\nPerCorreu=1\r\n");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script);
    ::unlink((dir_.path() + "bin/ZULEML").c_str());
    if (!c.script.empty()) ::chmod(dir_.Write("bin/ZULEML", c.script).c_str(), 0755);
    testing::ProgramResult result = Run();
    ASSERT_TRUE(result.exited) << testing::Describe(result);
    EXPECT_EQ(result.exit_status, 0);
    // A sender that exits with status 0 adds nothing, so its log is just the missing-command-file
    // line.
    EXPECT_EQ(dir_.Read("stderr.txt"), kMissingCommandFile + c.line);
  }
}

TEST_F(ProgramStartTest, MissingSessionFolderIsOneLine) {
  testing::ProgramRun run;
  run.program = ZULPRINT_BIN;
  // ZULTMP names a subfolder that is never made. The run must say so in a single line and still
  // end with status 0.
  run.environment = {"PATH=/usr/bin:/bin", "ZULTMP=" + dir_.path() + "gone/", "TERM=dumb"};
  run.working_dir = dir_.path();
  run.stderr_path = dir_.path() + "stderr.txt";
  testing::ProgramResult result = testing::RunProgram(run);
  ASSERT_TRUE(result.exited) << testing::Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir_.Read("stderr.txt"),
            "zulprint: no session folder " + dir_.path() + "gone/; nothing printed\n");
}

}  // namespace
}  // namespace zul
