#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/files_posix.h"
#include "support/temp_dir.h"

namespace zul {
namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.c_str());
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

TEST(ReplaceFilePosix, ReplacesTheFileFoundIgnoringCase) {
  testing::TempDir dir;
  dir.Write("zulcalc.tmp", "old contents, longer than the new ones");
  PosixFileSystem files;
  EXPECT_EQ(files.ReplaceFile(dir.path() + "ZULCALC.TMP", "new"), Fault::kNone);
  EXPECT_EQ(dir.Read("zulcalc.tmp"), "new");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"zulcalc.tmp"});
}

TEST(ReplaceFilePosix, ReplacesASymbolicLinkInsteadOfFollowingIt) {
  testing::TempDir dir;
  const std::string victim = dir.Write("victim", "someone else's file");
  ASSERT_EQ(::symlink(victim.c_str(), (dir.path() + "ZULCALC.TMP").c_str()), 0);
  PosixFileSystem files;
  EXPECT_EQ(files.ReplaceFile(dir.path() + "ZULCALC.TMP", "tape"), Fault::kNone);
  EXPECT_EQ(dir.Read("victim"), "someone else's file");
  struct stat st;
  ASSERT_EQ(::lstat((dir.path() + "ZULCALC.TMP").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(dir.Read("ZULCALC.TMP"), "tape");
}

TEST(ReplaceFilePosix, AFailedWriteLeavesTheOldFileAndNoNewOne) {
  testing::TempDir dir;
  dir.Write("ZULCALC.TMP", "the old tape");
  // A child limited to small files meets a write that cannot be finished, as on a full disk.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    PosixFileSystem files;
    _exit(FaultNumber(files.ReplaceFile(dir.path() + "ZULCALC.TMP", std::string(5000, 'x'))));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Read("ZULCALC.TMP"), "the old tape");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"ZULCALC.TMP"});

  PosixFileSystem files;
  EXPECT_NE(files.ReplaceFile(dir.path() + "missing/ZULCALC.TMP", "x"), Fault::kNone);
}

}  // namespace
}  // namespace zul
