// What a run opens for output, and what it must never write: nothing without a command file, no
// file of the session whatever path names it, and an honest fault when descriptors run short.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/sanitizers.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

constexpr char kOldListing[] = "the last listing, which must stay\r\n";

class PrintSessionFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    dir_.Write("out.prn", kOldListing);
  }

  void MapPrinter(const std::string& value) {
    dir_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=" + value + "\r\n");
  }

  // Runs zulprint headless in the session folder, with at most `descriptors` open files when
  // that is not 0 (whatever the test's own runner left open is closed first).
  ProgramResult Run(int descriptors = 0) {
    ProgramRun run;
    run.program = ZULPRINT_BIN;
    if (descriptors > 0) {
      run.program = "/bin/sh";
      run.arguments = {"-c",
                       "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n " +
                           std::to_string(descriptors) + " && exec \"$0\"",
                       ZULPRINT_BIN};
    }
    run.environment = {"ZULTMP=" + dir_.path(), "ZULTERM=" + dir_.path(), "PATH=/usr/bin:/bin",
                       "TERM=dumb", "LC_ALL=C.UTF-8"};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name))
        run.environment.push_back(std::string(name) + "=" + value);
    }
    run.working_dir = dir_.path();
    run.stderr_path = dir_.path() + "log.txt";
    run.timeout_seconds = 30;
    return RunProgram(run);
  }

  std::string Log() const { return dir_.Read("log.txt"); }

  TempDir dir_;
};

TEST_F(PrintSessionFilesTest, NoCommandFileLeavesTheOldOutputUntouched) {
  MapPrinter("out.prn");
  const ProgramResult result = Run();
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir_.Read("out.prn"), kOldListing);
  EXPECT_EQ(Log(),
            "zulprint: no print command file " + dir_.path() + "zulprint.tmp; nothing printed\n");
}

// The printer path names a file of the session, in any spelling: it is refused before anything
// is written, and the file keeps its bytes.
TEST_F(PrintSessionFilesTest, PrinterPathNamingAFileOfTheSessionIsRefused) {
  const std::string kCommands = "PAGE 66\r\n1,Total,1\r\n";
  const std::string kPrinterCfg = std::string(22, '0') + "02\x1b@";
  ASSERT_EQ(::symlink((dir_.path() + "Printer.cfg").c_str(), (dir_.path() + "link.prn").c_str()),
            0);
  ASSERT_EQ(::link((dir_.path() + "VaroTerm.ini").c_str(), (dir_.path() + "hard.prn").c_str()), 0);
  struct Case {
    std::string printer;
    std::string file;  // the file of the session it names
  };
  const Case kCases[] = {
      {"zulprint.tmp", "zulprint.tmp"},   {"zulprint.TMP", "zulprint.tmp"},
      {"./ZULPRINT.INI", "ZULPRINT.INI"}, {"link.prn", "Printer.cfg"},
      {"hard.prn", "VaroTerm.ini"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.printer);
    dir_.Write("zulprint.tmp", kCommands);
    dir_.Write("Printer.cfg", kPrinterCfg);
    MapPrinter(c.printer);
    const std::string before = dir_.Read(c.file);
    const ProgramResult result = Run();
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(dir_.Read(c.file), before);
    EXPECT_NE(Log().find("ERROR INDETERMINAT 70. TRUQUEU AL VOSTRE DISTRIBU"), std::string::npos)
        << Log();
    EXPECT_NE(Log().find("(the session's own file " + dir_.path() + c.file + ") - abandoned"),
              std::string::npos)
        << Log();
  }
}

// Short of descriptors, the run says what the system said, and the old output stays.
TEST_F(PrintSessionFilesTest, FewFreeDescriptorsGiveAFault) {
#if defined(ZUL_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the sanitizers' own checks need descriptors of their own";
#endif
  MapPrinter("out.prn");
  dir_.Write("zulprint.tmp", "PAGE 66\r\n1,Total,1\r\n");
  struct Case {
    int descriptors;
    std::string told;
  };
  // One descriptor besides standard input, output and error: the profiles are read one at a
  // time, the command file takes it for the run, and none is left for the printer.
  const ProgramResult result = Run(4);
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir_.Read("out.prn"), kOldListing);
  EXPECT_TRUE(Log().starts_with("zulprint: lpt1: -> " + dir_.path() +
                                "out.prn: ERROR INDETERMINAT 75. TRUQUEU AL VOSTRE DISTRIBU\xc3\x8f"
                                "DOR. (Too many open files) - abandoned\n"))
      << Log();
}

// Only a regular file is read as the command file: nothing waits for a FIFO's writer, and a
// device that never ends is never read.
TEST_F(PrintSessionFilesTest, CommandFileThatIsNotAFileIsToldAtOnce) {
  MapPrinter("out.prn");
  struct Case {
    std::string name;
    std::function<void(const std::string&)> make;
    std::string what;
  };
  const Case kCases[] = {
      {"a folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); },
       "a folder"},
      {"a FIFO nobody writes",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a FIFO"},
      {"a link to /dev/zero",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
       "a device"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.path() + "zulprint.tmp";
    std::filesystem::remove_all(path);
    c.make(path);
    const ProgramResult result = Run();
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(dir_.Read("out.prn"), kOldListing);
    EXPECT_EQ(Log(), "zulprint: print command file " + path + " is " + c.what +
                         ", not a file; nothing printed\n");
  }
}

}  // namespace
}  // namespace zul::testing
