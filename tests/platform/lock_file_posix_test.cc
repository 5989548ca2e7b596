#include "platform/lock_file_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zul {
namespace {

using testing::TempDir;

TEST(ChooseLockFolder, TakesTheFirstFolderEveryUserCanShare) {
  TempDir dir;
  struct Folder {
    std::string name;
    mode_t mode;  // 0: not made
  };
  const Folder kFolders[] = {
      {"missing", 0},    {"private", 0755},     {"open", 0777}, {"sticky-private", 01755},
      {"shared", 01777}, {"shared-too", 01777},
  };
  for (const Folder& folder : kFolders) {
    if (folder.mode == 0) continue;
    const std::string path = dir.path() + folder.name;
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(path.c_str(), folder.mode), 0);
  }
  dir.Write("file", "");
  auto in = [&](const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(dir.path() + name);
    return ChooseLockFolder(paths, "/fallback");
  };
  // Missing, a file, without the sticky bit or not writable by all: not shared.
  EXPECT_EQ(in({"missing", "file", "private", "open", "sticky-private", "shared", "shared-too"}),
            dir.path() + "shared");
  EXPECT_EQ(in({"missing", "file", "private", "open", "sticky-private"}), "/fallback");
}

TEST(OpenLockFile, CreatesAFileEveryUserCanOpenAndRefusesWhatIsNotOne) {
  TempDir dir;
  const mode_t umask_before = ::umask(077);
  int fd = OpenLockFile(dir.path() + "printer.lock");
  ::umask(umask_before);
  ASSERT_GE(fd, 0);
  struct stat st;
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(fd);
  // The file made earlier is opened again as it is.
  fd = OpenLockFile(dir.path() + "printer.lock");
  EXPECT_GE(fd, 0);
  ::close(fd);

  ASSERT_EQ(::symlink((dir.path() + "elsewhere").c_str(), (dir.path() + "link.lock").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir.path() + "fifo.lock").c_str(), 0666), 0);
  struct Case {
    std::string name;
    int error;
  };
  const Case kCases[] = {{"link.lock", ELOOP}, {"fifo.lock", EPERM}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    errno = 0;
    EXPECT_EQ(OpenLockFile(dir.path() + c.name), -1);
    EXPECT_EQ(errno, c.error);
  }
  EXPECT_FALSE(dir.Exists("elsewhere"));
}

TEST(TryExclusiveLock, OneOpenFileAtATime) {
  TempDir dir;
  const std::string path = dir.Write("printer.lock", "");
  const int first = OpenLockFile(path);
  const int second = OpenLockFile(path);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_EQ(TryExclusiveLock(first), 0);
  EXPECT_EQ(TryExclusiveLock(second), EWOULDBLOCK);
  // Only closing the open file that holds it lets it go.
  const int copy = ::dup(first);
  ::close(copy);
  EXPECT_EQ(TryExclusiveLock(second), EWOULDBLOCK);
  ::close(first);
  EXPECT_EQ(TryExclusiveLock(second), 0);
  ::close(second);
}

}  // namespace
}  // namespace zul
