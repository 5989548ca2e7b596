/*
 * Drives the print run's start-up on in-memory doubles. It checks how PerCorreu and PrtTambe are
 * read from the terminal's ZULPRINT.INI, and when and under which path the mail sender is started.
 * It also checks what the log says when the sender ends badly, and that each profile file is
 * opened only once. PrepareSession puts Sessio.ini in the ZULTMP folder, and its [Terminal] Dir
 * names /term as the folder holding ZULPRINT.INI.
 */
#include "run/print_run.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fakes/memory_file_system.h"
#include "support/test_session.h"

namespace zul {
namespace {

// A session whose terminal folder /term holds ZULPRINT.INI with the given "Entrada" lines.
void PrepareSession(testing::TestSession& t, const std::string& entrada) {
  // ZULTMP names the folder where Sessio.ini is looked up.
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
  // 0.5 becomes 0 and 1.5 becomes 2, so halves go to the even neighbour. A word reads as 0, a
  // missing key leaves 0, and 99999, beyond the 16-bit range, comes back as -32768.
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
    // The terminal folder is passed with its trailing slash, as settings hold it.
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
  // Only a PerCorreu that rounds to non-zero starts the sender: 0.5 rounds to 0, and PrtTambe
  // alone starts nothing. The path is ZULEXE with ZULEML appended directly, so "/opt/zul/bin"
  // gives "/opt/zul/binZULEML".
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
  // A clean exit with status 0 logs nothing. A non-zero status, a signal with its number and text,
  // and a failure to start with the system's text each add a line naming the sender.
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
    // For the clean exit the expected line is empty, so `told` must come out false.
    const bool told = !reports.empty() && reports.back() == c.line;
    EXPECT_EQ(told, !c.line.empty()) << (reports.empty() ? "" : reports.back());
  }
}

// When the ZULEXE folder holds "zuleml" in lower case, that file's path is started rather than the
// upper-case name.
TEST(PrintRun, MailSenderNameMatchesIgnoringCase) {
  testing::TestSession t;
  PrepareSession(t, "PerCorreu=1\r\n");
  t.env.Set("ZULEXE", "/opt/");
  t.files.AddFile("/opt/zuleml", "#!/bin/sh\n");
  PrintRun(t.session);
  EXPECT_EQ(t.processes.started(), std::vector<std::string>{"/opt/zuleml"});
}

// Counts the openings of each text file, by the path they reach.
class CountingFiles : public MemoryFileSystem {
 public:
  // Counts under the path Resolve gives, so opens of one file under different spellings add up
  // under a single key.
  std::unique_ptr<TextFile> OpenText(const std::string& path) override {
    ++opens[Resolve(path)];
    return MemoryFileSystem::OpenText(path);
  }
  std::map<std::string, int> opens;
};

// Start-up takes several values from each profile (the terminal's, the printers'), whatever the
// letter case a value is asked for in, and reads each of them once.
TEST(PrintRun, ReadsEachProfileOnce) {
  // The session uses the counting file system, with /t/ as its folder.
  CountingFiles files;
  testing::TestSession t(&files, "/t/");
  files.AddDirectory("/t/");
  t.env.Set("ZULTMP", "/t");
  files.AddFile("/t/Sessio.ini", "[Terminal]\r\nDir=/term\r\n");
  files.AddFile("/t/VAROTERM.INI",
                "[Sistema]\r\nSortida=1\r\nIdioma=CAT\r\n[Pantalla]\r\nSeleccio=1\r\n");
  // PerCorreu=0 keeps the mail sender out of the run. The relative target out.prn resolves inside
  // /term/, as the expected report shows.
  files.AddFile("/term/ZULPRINT.INI",
                "[Entrada]\r\nPerCorreu=0\r\n[Dispositius]\r\nlpt1=out.prn\r\nEspera=5\r\n");
  // A single line, so the summary reads 1 page and 1 line.
  files.AddFile("/t/zulprint.tmp", "1,Hola,1\r\n");
  PrintRun(t.session);
  EXPECT_EQ(files.opens["/t/VAROTERM.INI"], 1);
  EXPECT_EQ(files.opens["/term/ZULPRINT.INI"], 1);
  // Beyond the two profiles, every other file the run opens must also be opened exactly once.
  for (const auto& [path, opens] : files.opens) EXPECT_EQ(opens, 1) << path;
  EXPECT_EQ(t.console.reports,
            std::vector<std::string>{"zulprint: lpt1: -> /term/out.prn: 1 page, 1 line sent"});
}

}  // namespace
}  // namespace zul
