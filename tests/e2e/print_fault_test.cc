// The real zulprint without a terminal at a printer fault: keys come from standard input (Esc once
// it ends) and the prompt goes to standard error.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

constexpr char kNoPaper[] = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.\n";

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

TEST_F(PrintFaultHeadlessTest, EndOfInputAbandonsAtTheFirstFault) {
  struct Case {
    std::string locale;
    std::string language;
    std::string input;  // empty: /dev/null
    std::string messages;
  };
  const Case kCases[] = {
      {"LC_ALL=C.UTF-8", "", "", kNoPaper},
      {"LANG=C.UTF-8", "OCI", "", "IMPRESSORA SENSE PAP\xc3\x88R. POSSEU QUINSEVOLH TECLA.\n"},
      {"LC_ALL=C", "", "", kNoPaper},
      // One retry that fails again, then Esc at the end of the input.
      {"LC_ALL=C.UTF-8", "", "x", std::string(kNoPaper) + kNoPaper},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.locale + " language \"" + c.language + "\" input \"" + c.input + "\"");
    TempDir scratch;
    PrepareSession(c.language);
    const std::string input = c.input.empty() ? "/dev/null" : scratch.Write("keys", c.input);
    const ProgramResult result = Run(c.locale, input);
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(dir_.Read("stderr.txt"), c.messages);
    EXPECT_EQ(dir_.Read("mail.marker"), "sent\n");
    ::unlink((dir_.path() + "mail.marker").c_str());
  }
}

// Without a UTF-8 locale the letters outside ASCII cannot be shown as they are; the rest of the
// line still is.
TEST_F(PrintFaultHeadlessTest, AsciiLocaleKeepsTheAsciiText) {
  PrepareSession("OCI");
  const ProgramResult result = Run("LC_ALL=POSIX", "/dev/null");
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  const std::string message = dir_.Read("stderr.txt");
  EXPECT_TRUE(message.starts_with("IMPRESSORA SENSE PAP")) << message;
  EXPECT_TRUE(message.ends_with("R. POSSEU QUINSEVOLH TECLA.\n")) << message;
  EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
  EXPECT_EQ(dir_.Read("mail.marker"), "sent\n");
}

}  // namespace
}  // namespace zul::testing
