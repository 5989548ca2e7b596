// The real zulprint without a terminal at a printer fault: keys come from standard input (Esc once
// it ends) and the prompt goes to standard error.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/live_program.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

class PrintFaultHeadlessTest : public ::testing::Test {
 protected:
  // A session whose printer is out of paper, with the e-mail sender on.
  void PrepareSession(const std::string& language) {
    std::string terminal = "[Sistema]\r\nSortida=1\r\n";
    if (!language.empty()) terminal += "Idioma=" + language + "\r\n";
    dir_.Write("VaroTerm.ini", terminal);
    dir_.Write("ZULPRINT.INI",
               "[Entrada]\r\nPerCorreu=1\r\n[Dispositius]\r\nlpt1=/dev/full\r\nEspera=2\r\n");
    dir_.Write("zulprint.tmp", "PAGE 66\r\n1,First line,1\r\n1,Second line,1\r\n");
    const std::string sender =
        dir_.Write("bin/ZULEML", "#!/bin/sh\necho sent >> '" + dir_.path() + "mail.marker'\n");
    ::chmod(sender.c_str(), 0755);
  }

  // Runs zulprint with `locale` ("LC_ALL=C.UTF-8") and standard input from `input`.
  ProgramResult Run(const std::string& locale, const std::string& input) {
    ProgramRun run;
    run.program = ZULPRINT_BIN;
    run.environment = {"ZULTMP=" + dir_.path(),
                       "ZULTERM=" + dir_.path(),
                       "ZULEXE=" + dir_.path() + "bin/",
                       "PATH=/usr/bin:/bin",
                       "TERM=dumb",
                       locale};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name))
        run.environment.push_back(std::string(name) + "=" + value);
    }
    run.working_dir = dir_.path();
    run.stdin_path = input;
    run.stderr_path = dir_.path() + "stderr.txt";
    run.timeout_seconds = 20;
    return RunProgram(run);
  }

  TempDir dir_;
};

// Golden log lines: one per fault with the printer, where it leads, the system's error text and
// what happens next, then one summary line.
TEST_F(PrintFaultHeadlessTest, LogTellsEachFaultAndHowTheRunEnded) {
  const std::string kAbandoned =
      "zulprint: lpt1: -> /dev/full: IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. "
      "(No space left on device) - abandoned\n";
  const std::string kAsked =
      "zulprint: lpt1: -> /dev/full: IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. "
      "(No space left on device) - a key tries again, Esc abandons\n"
      "zulprint: lpt1: -> /dev/full: trying again\n";
  const std::string kSummary =
      "zulprint: lpt1: -> /dev/full: listing abandoned at page 1, line 1\n";
  struct Case {
    std::string locale;
    std::string language;
    std::string input;  // empty: /dev/null
    std::string log;
  };
  const Case kCases[] = {
      {"LC_ALL=C.UTF-8", "", "", kAbandoned + kSummary},
      {"LC_ALL=C", "", "", kAbandoned + kSummary},
      {"LANG=C.UTF-8", "OCI", "",
       "zulprint: lpt1: -> /dev/full: IMPRESSORA SENSE PAP\xc3\x88R. POSSEU QUINSEVOLH TECLA. "
       "(No space left on device) - abandoned\n" +
           kSummary},
      // Letters the locale lacks lose their accent instead of turning into "?".
      {"LC_ALL=POSIX", "OCI", "",
       "zulprint: lpt1: -> /dev/full: IMPRESSORA SENSE PAPER. POSSEU QUINSEVOLH TECLA. "
       "(No space left on device) - abandoned\n" +
           kSummary},
      // A key from the file answers the first fault; the second finds the file at its end.
      {"LC_ALL=C.UTF-8", "", "x", kAsked + kAbandoned + kSummary},
      // Alt+X and Alt+C open no pop-up nobody would see: each retries, as Enter does after them.
      {"LC_ALL=C.UTF-8", "",
       "\x1bx\x1b"
       "c\r",
       kAsked + kAsked + kAsked + kAbandoned + kSummary},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.locale + " language \"" + c.language + "\" input \"" + c.input + "\"");
    TempDir scratch;
    PrepareSession(c.language);
    const std::string input = c.input.empty() ? "/dev/null" : scratch.Write("keys", c.input);
    const ProgramResult result = Run(c.locale, input);
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(dir_.Read("stderr.txt"), c.log);
    EXPECT_EQ(dir_.Read("mail.marker"), "sent\n");
    ::unlink((dir_.path() + "mail.marker").c_str());
  }
}

// Keys from a pipe that stays open: each fault line is out before zulprint waits for its key, so
// that the program at the other end sees what it answers.
TEST_F(PrintFaultHeadlessTest, PipeDrivenFaultLineComesBeforeTheWait) {
  const std::string kFault =
      "zulprint: lpt1: -> /dev/full: IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. "
      "(No space left on device) - a key tries again, Esc abandons\n";
  PrepareSession("");
  LiveProgram::Options options;
  options.program = ZULPRINT_BIN;
  options.environment = SessionEnvironment(dir_.path());
  options.working_dir = dir_.path();
  options.stderr_path = dir_.path() + "stderr.txt";
  LiveProgram zulprint(options);
  ASSERT_TRUE(zulprint.started());
  const auto log_is = [&](const std::string& log) {
    return WaitFor([&] { return dir_.Read("stderr.txt") == log; }, std::chrono::seconds(10));
  };
  ASSERT_TRUE(log_is(kFault)) << dir_.Read("stderr.txt");
  zulprint.Type("x");
  const std::string retried = kFault + "zulprint: lpt1: -> /dev/full: trying again\n" + kFault;
  ASSERT_TRUE(log_is(retried)) << dir_.Read("stderr.txt");
  zulprint.Type("\x1b");
  const LiveProgram::Ending ending = zulprint.Wait(std::chrono::seconds(20));
  ASSERT_TRUE(ending.exited);
  EXPECT_EQ(ending.exit_status, 0);
  EXPECT_EQ(dir_.Read("stderr.txt"),
            retried +
                "zulprint: lpt1: -> /dev/full: abandoned\n"
                "zulprint: lpt1: -> /dev/full: listing abandoned at page 1, line 1\n");
  EXPECT_EQ(dir_.Read("mail.marker"), "sent\n");
}

TEST_F(PrintFaultHeadlessTest, CompleteRunEndsWithWhatWasSent) {
  PrepareSession("");
  dir_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=out.prn\r\n");
  dir_.Write("zulprint.tmp", "PAGE 66\r\n1,One,1\r\n1,Two,2\r\nPAGE 66\r\n1,Three,1\r\n");
  const ProgramResult result = Run("LC_ALL=C.UTF-8", "/dev/null");
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir_.Read("stderr.txt"),
            "zulprint: lpt1: -> " + dir_.path() + "out.prn: 2 pages, 4 lines sent\n");
}

}  // namespace
}  // namespace zul::testing
