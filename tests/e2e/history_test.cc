// The history of listings with the real zulprint: what a run keeps, --history, and --reprint
// with its pages, copies and printer, against the bytes a fresh run sends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

namespace fs = std::filesystem;

// Slot k of the profile is ESC and chr(64 + k): ESC A Pitch10 ... ESC L PageStart (see
// print/README.md). The reset is ESC A ESC E ESC I ESC G ESC K.
std::string PlainProfile() {
  std::string profile;
  for (char letter = 'A'; letter <= 'L'; ++letter) profile += std::string("02\x1b") + letter;
  return profile;
}

// Five pages; page 1 resets the printer and sets pitch 12, bold and double width, which hold on
// the later pages.
constexpr char kFivePages[] =
    "PAGE 66\r\n*@\r\n*E\r\n*BX\r\n1,One,1\r\n"
    "PAGE 66\r\n1,Two,1\r\n"
    "PAGE 66\r\n1,Three,1\r\n"
    "PAGE 66\r\n1,Four,1\r\n"
    "PAGE 66\r\n1,Five,1\r\n";

// One page as the printer gets it once pitch 12, bold and double width are on: the page start,
// the line's pitch and double width, its bold, the pitch and double width again, the text, the
// closing of bold (double width is not closed at a line end), the form feed.
const std::string kLineModes =
    "\x1b"
    "B\x1b"
    "D\x1bH\x1b"
    "B\x1b"
    "D";
std::string PageBytes(const std::string& text) {
  return "\x1bL" + kLineModes + text + "\x1bI\r\n\f";
}
const std::string kReset =
    "\x1b"
    "A\x1b"
    "E\x1bI\x1bG\x1bK";
// The whole listing: the reset goes out with the first line, after its page's start.
const std::string kFresh = "\x1bL" + kReset + kLineModes + "One\x1bI\r\n\f" + PageBytes("Two") +
                           PageBytes("Three") + PageBytes("Four") + PageBytes("Five");

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    session_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=printer.out\r\nlpt2=printer2.out\r\n");
    session_.Write("Printer.cfg", PlainProfile());
    session_.Write("zulprint.tmp", kFivePages);
  }

  std::string Folder() const { return session_.path().substr(0, session_.path().size() - 1); }

  // zulprint with `arguments`; the session's variables only when `in_session`, so that a
  // reprint shows it needs none. What it wrote to standard output; `status` its exit status.
  std::string Run(std::vector<std::string> arguments, bool in_session = true, int* status = nullptr,
                  std::vector<std::string> environment = {}) {
    ProgramRun run;
    run.program = ZULPRINT_BIN;
    run.arguments = std::move(arguments);
    run.environment = {"XDG_STATE_HOME=" + state_.path(), "LC_ALL=C.UTF-8"};
    if (in_session) {
      for (const char* name : {"ZULTMP=", "ZULTERM="}) run.environment.push_back(name + Folder());
      run.environment.push_back("ZULEXE=" + session_.path());
    }
    run.environment.insert(run.environment.end(), environment.begin(), environment.end());
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) {
        run.environment.push_back(std::string(name) + "=" + value);
      }
    }
    run.working_dir = session_.path();
    run.stdout_path = session_.path() + "out.txt";
    run.stderr_path = session_.path() + "log.txt";
    const ProgramResult result = RunProgram(run);
    EXPECT_TRUE(result.exited) << Describe(result);
    if (status != nullptr) {
      *status = result.exit_status;
    } else {
      EXPECT_EQ(result.exit_status, 0) << Log();
    }
    return session_.Read("out.txt");
  }
  std::string Log() const { return session_.Read("log.txt"); }
  // The printer's bytes, taken away for the next run.
  std::string Printed(const std::string& name = "printer.out") {
    const std::string bytes = session_.Read(name);
    fs::remove(session_.path() + name);
    return bytes;
  }
  std::vector<fs::path> Records() const {
    std::vector<fs::path> records;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(state_.path() + "zulprint/history", error)) {
      if (entry.path().extension() == ".zlh") records.push_back(entry.path());
    }
    return records;
  }

  // A record newer than any other, cut short in its first field; its path.
  std::string WriteHistoryCut() const {
    return state_.Write("zulprint/history/99999999999999999999-1-30.zlh",
                        "zulprint history 1\ntime 10\n17");
  }

  TempDir session_;
  TempDir state_;
};

TEST_F(HistoryTest, AReprintSendsWhatTheFreshRunSent) {
  Run({});
  const std::string fresh = Printed();
  ASSERT_EQ(fresh, kFresh);
  // The calling program's file may be gone by now: the history has its bytes.
  fs::remove(session_.path() + "zulprint.tmp");
  session_.Write("Printer.cfg", "changed");

  Run({"--reprint"}, false);
  EXPECT_EQ(Printed(), fresh);

  // Pages 2 and 3 as they were: the reset of page 1 first, then bold, pitch and double width
  // as set on page 1.
  Run({"--reprint", "2", "--pages", "2-3"}, false);
  EXPECT_EQ(Printed(), kReset + PageBytes("Two") + PageBytes("Three"));
  Run({"--reprint", "3", "--pages", "3-"}, false);
  EXPECT_EQ(Printed(), kReset + PageBytes("Three") + PageBytes("Four") + PageBytes("Five"));
  Run({"--reprint", "1", "--pages", "1,5"}, false);
  EXPECT_EQ(Printed(), "\x1bL" + kReset + kLineModes + "One\x1bI\r\n\f" + PageBytes("Five"));

  int status = 0;
  Run({"--reprint", "--pages", "6-9"}, false, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Log(), "zulprint: listing 1 has 5 pages; --pages 6-9 names none of them\n");
  EXPECT_FALSE(session_.Exists("printer.out"));
}

TEST_F(HistoryTest, CopiesFollowEachOtherAndAnotherPrinterGetsTheListing) {
  Run({});
  const std::string fresh = Printed();
  Run({"--reprint", "--copies", "2"}, false);
  EXPECT_EQ(Printed(), fresh + fresh);
  Run({"--reprint", "2", "--printer", "lpt2", "--pages", "2"}, false);
  EXPECT_FALSE(session_.Exists("printer.out"));
  EXPECT_EQ(Printed("printer2.out"), kReset + PageBytes("Two"));

  // Newest first: the reprints, then the listing.
  const std::string table = Run({"--history"}, false);
  EXPECT_NE(table.find("   N  When              Printer  Pages  Outcome         Listing\n"),
            std::string::npos)
      << table;
  for (const char* row : {"   1  ", "   2  ", "   3  "})
    EXPECT_NE(table.find(row), std::string::npos);
  EXPECT_NE(table.find("lpt2:        1  sent            (again) One\n"), std::string::npos)
      << table;
  EXPECT_NE(table.find("lpt1:       10  sent            (again) One\n"), std::string::npos)
      << table;
  EXPECT_NE(table.find("lpt1:        5  sent            One\n"), std::string::npos) << table;
  const std::string detail = Run({"--history", "1"}, false);
  EXPECT_NE(detail.find("  Again:    printed again, pages 2, on lpt2:\n"), std::string::npos)
      << detail;
}

TEST_F(HistoryTest, RecordsHowEachListingEnded) {
  // Nothing to print.
  session_.Write("zulprint.tmp", "");
  Run({});
  // A printer that cannot be reached, and nobody to answer: abandoned where it stood.
  session_.Write("zulprint.tmp", kFivePages);
  session_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=missing/printer.out\r\n");
  Run({});
  const std::string table = Run({"--history"}, false);
  EXPECT_NE(table.find("abandoned p.1"), std::string::npos) << table;
  EXPECT_NE(table.find("nothing printed"), std::string::npos) << table;
  const std::string detail = Run({"--history", "1"}, false);
  EXPECT_NE(detail.find("  Outcome:  abandoned at page 1, line 1\n"), std::string::npos) << detail;
  EXPECT_NE(detail.find("  Fault:    "), std::string::npos) << detail;

  // The history is the user's alone.
  struct stat st;
  ASSERT_EQ(::stat((state_.path() + "zulprint/history").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const fs::path& record : Records()) {
    ASSERT_EQ(::stat(record.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }

  int status = 0;
  Run({"--history", "3"}, false, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Log(),
            "zulprint: no listing 3 in the history (" + state_.path() + "zulprint/history/)\n");
  Run({"--reprint", "--pages", "x"}, false, &status);
  EXPECT_EQ(status, 2);
}

TEST_F(HistoryTest, AHistoryThatCannotBeWrittenNeverStopsThePrinting) {
  // The state folder is a file: nothing can be created there.
  state_.Write("zulprint", "not a folder");
  Run({});
  EXPECT_EQ(Printed(), kFresh);
  EXPECT_NE(Log().find("zulprint: history not kept in " + state_.path() +
                       "zulprint/history/: Not a directory\n"),
            std::string::npos)
      << Log();
}

TEST_F(HistoryTest, AFullDiskLeavesTheHistoryAsItWas) {
  Run({});
  const std::string fresh = Printed();
  ASSERT_EQ(Records().size(), 1u);
  // A record is larger than the printer's bytes: a limit on file sizes between the two makes
  // the record's write fail as on a full disk.
  session_.Write("Sessio.ini", "; " + std::string(8000, 'x') + "\r\n");
  ProgramRun run;
  run.program = "/usr/bin/prlimit";
  run.arguments = {"--fsize=4096", ZULPRINT_BIN};
  run.environment = {"XDG_STATE_HOME=" + state_.path(), "ZULTMP=" + Folder(),
                     "ZULTERM=" + Folder()};
  run.working_dir = session_.path();
  run.stderr_path = session_.path() + "log.txt";
  const ProgramResult result = RunProgram(run);
  ASSERT_TRUE(result.exited && result.exit_status == 0) << Describe(result);
  EXPECT_EQ(Printed(), fresh);
  EXPECT_NE(Log().find("history not kept in"), std::string::npos) << Log();
  // No part of the record is left, and the history reads as before.
  EXPECT_EQ(Records().size(), 1u);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(state_.path() + "zulprint/history", error)) {
    EXPECT_EQ(entry.path().extension(), ".zlh") << entry.path();
  }
  Run({"--reprint"}, false);
  EXPECT_EQ(Printed(), fresh);

  // A record that a crash of the machine cut short is no listing: the newest whole one, the
  // reprint, is 1, and the listing 2.
  const std::string cut = WriteHistoryCut();
  const std::string table = Run({"--history"}, false);
  EXPECT_EQ(table.find("   3  "), std::string::npos) << table;
  EXPECT_NE(table.find("   2  "), std::string::npos) << table;
  Run({"--reprint", "2"}, false);
  EXPECT_EQ(Printed(), fresh);
  EXPECT_TRUE(fs::exists(cut));
}

TEST_F(HistoryTest, TwoRunsAtOnceAreBothKept) {
  TempDir other;
  other.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  other.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=printer.out\r\n");
  other.Write("Printer.cfg", PlainProfile());
  other.Write("zulprint.tmp", "1,Other,1\r\n");
  std::thread second([&] {
    ProgramRun run;
    run.program = ZULPRINT_BIN;
    const std::string folder = other.path().substr(0, other.path().size() - 1);
    run.environment = {"XDG_STATE_HOME=" + state_.path(), "ZULTMP=" + folder, "ZULTERM=" + folder};
    run.working_dir = other.path();
    EXPECT_TRUE(RunProgram(run).exited);
  });
  Run({});
  second.join();
  ASSERT_EQ(Records().size(), 2u);
  const std::string table = Run({"--history"}, false);
  EXPECT_NE(table.find("  One\n"), std::string::npos) << table;
  EXPECT_NE(table.find("  Other\n"), std::string::npos) << table;
  EXPECT_EQ(table.find("cannot be read"), std::string::npos) << table;
}

}  // namespace
}  // namespace zul::testing
