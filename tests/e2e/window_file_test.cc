// The window file "WinPush.tmp" shared by the programs of a session: runs of the real zulprint
// at the same time, and links planted in a shared temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// Two records of another program of the session, worked out by hand: a region of row 1,
// columns 1 to 2 (29 bytes from position 5), then row 2, columns 3 to 5 (31 bytes from 34);
// P = 65 (0x41).
std::string OtherProgramsRecords() {
  return std::string("\x41\0\0\0", 4) + "05070000000001010102" +
         "A\x07"
         "B\x1f" +
         "00029" + "10200101010202030205" + "x\x70y\x71z\x72" + "00031";
}

std::vector<std::string> Environment(const std::string& temp, const std::string& terminal) {
  std::vector<std::string> env = {"ZULTMP=" + temp, "ZULTERM=" + terminal, "PATH=/usr/bin:/bin",
                                  "TERM=dumb", "LC_ALL=C.UTF-8"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

// A session printing a short listing on lpt1, which leads to `device`.
void PrepareSession(const TempDir& dir, const std::string& device) {
  dir.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  dir.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=" + device + "\r\n");
  dir.Write("zulprint.tmp", "PAGE 66\r\n1,First line,1\r\n1,Second line,1\r\n");
}

ProgramRun Zulprint(const std::string& temp, const std::string& terminal) {
  ProgramRun run;
  run.program = ZULPRINT_BIN;
  run.environment = Environment(temp, terminal);
  run.working_dir = terminal;
  run.timeout_seconds = 60;
  return run;
}

// Every run pushes the status window and, with the printer out of paper, the fault message over
// it a hundred times, once for each key of its input (a key tries again), until the end of its
// input answers Esc: some four hundred changes of P each, made by many runs at once. Each change
// is made under the file's lock, so none is lost, and the other program's records below stay as
// they were.
TEST(WindowFile, ManyRunsAtOnceKeepAnotherProgramsRecordsAndP) {
  constexpr int kRounds = 3;
  constexpr int kRunsAtOnce = 16;
  TempDir dir;
  PrepareSession(dir, "/dev/full");
  const std::string records = OtherProgramsRecords();
  ASSERT_EQ(records.size(), 64u);
  dir.Write("WinPush.tmp", records);
  const std::string keys = dir.Write("keys.txt", std::string(100, 'x'));
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::future<ProgramResult>> runs;
    for (int i = 0; i < kRunsAtOnce; ++i) {
      runs.push_back(std::async(std::launch::async, [&] {
        ProgramRun run = Zulprint(dir.path(), dir.path());
        run.stdin_path = keys;
        return RunProgram(run);
      }));
    }
    for (auto& run : runs) {
      const ProgramResult result = run.get();
      EXPECT_TRUE(result.exited && result.exit_status == 0) << Describe(result);
    }
    EXPECT_EQ(dir.Read("WinPush.tmp").substr(0, records.size()), records);
  }
}

TEST(WindowFile, LinkOfAnotherUserInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link another user's needs root";
  struct Case {
    const char* name;
    std::string link;
    bool others;
  };
  const Case kCases[] = {
      {"another user's link", "WinPush.tmp", true},
      {"another user's link in other letter case", "WINPUSH.TMP", true},
      {"a dangling link of the user's own", "WinPush.tmp", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PrepareSession(dir, "out.prn");
    const std::string shared = dir.path() + "shared/";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    dir.Write("shared/VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    dir.Write("shared/zulprint.tmp", "PAGE 66\r\n1,First line,1\r\n");
    const std::string target =
        c.others ? dir.Write("target.txt", "precious\n") : dir.path() + "target.txt";
    const std::string link = shared + c.link;
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    if (c.others) {
      ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    }

    const ProgramResult result = RunProgram(Zulprint(shared, dir.path()));
    EXPECT_TRUE(result.exited && result.exit_status == 0) << Describe(result);
    EXPECT_EQ(dir.Read("out.prn").substr(0, 12), "First line\r\n");
    if (c.others) {
      EXPECT_EQ(dir.Read("target.txt"), "precious\n");
    } else {
      EXPECT_FALSE(dir.Exists("target.txt"));
    }
  }
}

TEST(PrinterFile, LinkOfAnotherUserIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link another user's needs root";
  TempDir dir;
  PrepareSession(dir, "out.prn");
  const std::string target = dir.Write("target.txt", "precious\n");
  const std::string link = dir.path() + "out.prn";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  ProgramRun run = Zulprint(dir.path(), dir.path());
  run.stderr_path = dir.path() + "stderr.txt";
  const ProgramResult result = RunProgram(run);
  EXPECT_TRUE(result.exited && result.exit_status == 0) << Describe(result);
  EXPECT_EQ(dir.Read("target.txt"), "precious\n");
  // The printer counts as not usable: the prompt was answered by the end of the input.
  EXPECT_NE(dir.Read("stderr.txt"), "");
}

}  // namespace
}  // namespace zul::testing
