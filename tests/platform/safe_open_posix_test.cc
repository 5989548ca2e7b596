#include "platform/safe_open_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/temp_dir.h"

namespace zul {
namespace {

using testing::TempDir;

constexpr uid_t kOtherUser = 65534;  // nobody

// A folder anybody may write to, where only an entry's owner may remove it (as /tmp).
std::string StickyFolder(const TempDir& dir) {
  const std::string folder = dir.path() + "shared";
  EXPECT_EQ(::mkdir(folder.c_str(), 0777), 0);
  EXPECT_EQ(::chmod(folder.c_str(), 01777), 0);
  return folder + "/";
}

TEST(OpenForWritingSafely, OpensPlainFilesAndOwnLinks) {
  TempDir dir;
  const std::string folder = StickyFolder(dir);
  const std::string target = dir.Write("target.txt", "kept");
  ASSERT_EQ(::symlink(target.c_str(), (folder + "own-link").c_str()), 0);
  dir.Write("shared/plain", "old contents");

  int fd = OpenForWritingSafely(folder + "plain", O_WRONLY | O_CREAT | O_TRUNC);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(dir.Read("shared/plain"), "");

  fd = OpenForWritingSafely(folder + "new", O_RDWR | O_CREAT);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(dir.Exists("shared/new"));

  // A link of the user running the program is followed.
  fd = OpenForWritingSafely(folder + "own-link", O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "K", 1), 1);
  ::close(fd);
  EXPECT_EQ(dir.Read("target.txt"), "Kept");
}

TEST(OpenForWritingSafely, RefusesLinksOfOthersAndCreatesThroughNone) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a file another user's needs root";
  TempDir dir;
  const std::string folder = StickyFolder(dir);
  const std::string target = dir.Write("target.txt", "precious");
  const std::string others = folder + "others-link";
  ASSERT_EQ(::symlink(target.c_str(), others.c_str()), 0);
  ASSERT_EQ(::lchown(others.c_str(), kOtherUser, kOtherUser), 0);
  const std::string dangling = folder + "dangling";
  ASSERT_EQ(::symlink((dir.path() + "made-through-link").c_str(), dangling.c_str()), 0);
  // Another user's file with a second name: writing it through this one would change the other.
  const std::string hard = dir.Write("hard-target.txt", "precious");
  ASSERT_EQ(::chown(hard.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(::link(hard.c_str(), (folder + "hard-link").c_str()), 0);

  struct Case {
    std::string name;
    int flags;
    int error;
  };
  const Case kCases[] = {
      {"others-link", O_WRONLY | O_CREAT | O_TRUNC, ELOOP},
      {"others-link", O_RDWR, ELOOP},
      {"dangling", O_RDWR | O_CREAT, ENOENT},
      {"hard-link", O_WRONLY | O_CREAT | O_TRUNC, EPERM},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    errno = 0;
    EXPECT_EQ(OpenForWritingSafely(folder + c.name, c.flags), -1);
    EXPECT_EQ(errno, c.error);
  }
  EXPECT_EQ(dir.Read("target.txt"), "precious");
  EXPECT_EQ(dir.Read("hard-target.txt"), "precious");
  EXPECT_FALSE(dir.Exists("made-through-link"));
}

}  // namespace
}  // namespace zul
