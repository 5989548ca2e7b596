#include "run/print_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_session.h"

namespace zul {
namespace {

// A session whose terminal folder /term holds ZULPRINT.INI with the given "Entrada" lines.
void PrepareSession(testing::TestSession& t, const std::string& entrada) {
  t.env.Set("ZULTMP", "/t");
  t.files.AddFile("/t/Sessio.ini", "[Terminal]\r\nDir=/term\r\n");
  t.files.AddFile("/term/ZULPRINT.INI", "[Entrada]\r\n" + entrada);
}

TEST(LoadPrintSettings, RoundsHalfToEven) {
  struct Case {
    std::string entrada;
    int per_correu;
    int prt_tambe;
  };
  const Case kCases[] = {
      {"PerCorreu=2\r\n", 2, 0},
      {"PerCorreu=0.5\r\n", 0, 0},
      {"PerCorreu=1.5\r\n", 2, 0},
      {"PerCorreu=word\r\n", 0, 0},
      {"PrtTambe=1\r\n", 0, 1},
      {"PerCorreu=99999\r\n", -32768, 0},
      {"", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entrada);
    testing::TestSession t;
    PrepareSession(t, c.entrada);
    PrintSettings settings = LoadPrintSettings(t.files, "/term/");
    EXPECT_EQ(settings.PerCorreu, c.per_correu);
    EXPECT_EQ(settings.PrtTambe, c.prt_tambe);
  }
}

TEST(PrintRun, StartsTheMailSenderOnlyWhenPerCorreuIsOn) {
  struct Case {
    std::string entrada;
    std::vector<std::string> started;
  };
  const Case kCases[] = {
      {"PerCorreu=1\r\n", {"/opt/zul/binZULEML"}},
      {"PerCorreu=0.5\r\n", {}},
      {"PrtTambe=1\r\n", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entrada);
    testing::TestSession t;
    PrepareSession(t, c.entrada);
    t.env.Set("ZULEXE", "/opt/zul/bin");  // joined without a separator
    PrintRun(t.session);
    EXPECT_EQ(t.processes.started(), c.started);
  }
}

TEST(PrintRun, LogTellsAMailSenderThatDidNotEndWell) {
  const std::string kSender = "zulprint: e-mail sender /opt/ZULEML";
  struct Case {
    ProcessEnd end;
    std::string line;  // empty: none
  };
  const Case kCases[] = {
      {{ProcessEnd::kExited, 0}, ""},
      {{ProcessEnd::kExited, 3}, kSender + " ended with status 3"},
      {{ProcessEnd::kKilled, 11, "Segmentation fault"},
       kSender + " was ended by signal 11 (Segmentation fault)"},
      {{ProcessEnd::kNotStarted, 0, "No such file or directory"},
       kSender + " cannot be started (No such file or directory)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    testing::TestSession t;
    PrepareSession(t, "PerCorreu=1\r\n");
    t.env.Set("ZULEXE", "/opt/");
    t.processes.EndsAs(c.end);
    PrintRun(t.session);
    const std::vector<std::string>& reports = t.console.reports;
    const bool told = !reports.empty() && reports.back() == c.line;
    EXPECT_EQ(told, !c.line.empty()) << (reports.empty() ? "" : reports.back());
  }
}

TEST(PrintRun, MailSenderNameMatchesIgnoringCase) {
  testing::TestSession t;
  PrepareSession(t, "PerCorreu=1\r\n");
  t.env.Set("ZULEXE", "/opt/");
  t.files.AddFile("/opt/zuleml", "#!/bin/sh\n");
  PrintRun(t.session);
  EXPECT_EQ(t.processes.started(), std::vector<std::string>{"/opt/zuleml"});
}

}  // namespace
}  // namespace zul
