#include "platform/read_once_files.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/memory_file_system.h"

namespace zul {
namespace {

std::string AllLines(FileSystem& files, const std::string& path) {
  std::unique_ptr<TextFile> text = files.OpenText(path);
  if (!text) return "(none)";
  std::string all;
  std::string line;
  while (text->ReadLine(&line)) all += line + "|";
  return all;
}

// Text files are read through once: what changes afterwards, or appears, is not seen; every
// other operation reaches the files themselves.
TEST(ReadOnceFiles, KeepsWhatTheFirstOpeningRead) {
  MemoryFileSystem files;
  files.AddFile("/p/a.ini", "[S]\r\nk=1\r\n");
  ReadOnceFiles once(files);
  EXPECT_EQ(AllLines(once, "/p/a.ini"), "[S]|k=1|");
  EXPECT_EQ(AllLines(once, "/p/missing.ini"), "(none)");
  ASSERT_EQ(once.WriteAll("/p/a.ini", "[S]\r\nk=2\r\n"), Fault::kNone);
  files.AddFile("/p/missing.ini", "[S]\r\n");
  EXPECT_EQ(AllLines(once, "/p/a.ini"), "[S]|k=1|");
  EXPECT_EQ(AllLines(once, "/p/missing.ini"), "(none)");
  // Two readers of one file at once each get all of it.
  std::unique_ptr<TextFile> first = once.OpenText("/p/a.ini");
  std::unique_ptr<TextFile> second = once.OpenText("/p/a.ini");
  std::string_view line;
  ASSERT_TRUE(first->ReadLine(&line));
  ASSERT_TRUE(second->ReadLine(&line));
  EXPECT_EQ(line, "[S]");
  EXPECT_EQ(AllLines(files, "/p/a.ini"), "[S]|k=2|");
}

}  // namespace
}  // namespace zul
