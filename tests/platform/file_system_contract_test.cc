// One contract for the real and the in-memory file system: every case runs against both, so the
// fake the other tests lean on cannot drift from the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/memory_file_system.h"
#include "platform/fault.h"
#include "platform/files_posix.h"
#include "support/temp_dir.h"

namespace zul {
namespace {

// Selects the file system a test instance runs against; each TEST_P below runs once for each
// value.
enum class Kind { kPosix, kMemory };

// Lets tests address both systems the same way: they name files relative to root_, and files()
// returns whichever FileSystem the parameter picks.
class FileSystemContract : public ::testing::TestWithParam<Kind> {
 protected:
  // On disk the root is a fresh temporary folder. In memory it is a fixed path that must first be
  // added as a folder, since writes into a missing folder fail.
  FileSystemContract() {
    if (GetParam() == Kind::kPosix) {
      temp_.emplace();
      root_ = temp_->path();
    } else {
      root_ = "/contract/";
      memory_.AddDirectory(root_);
    }
  }

  FileSystem& files() {
    if (GetParam() == Kind::kPosix) return posix_;
    return memory_;
  }
  // root_ ends with "/" (the test of the root's IsDirectory relies on this), so names join without
  // a separator.
  std::string Path(const std::string& name) const { return root_ + name; }
  // Set-up beside the interface: a file or folder below the root, made the system's own way.
  void Put(const std::string& name, const std::string& contents) {
    if (temp_) {
      temp_->Write(name, contents);
    } else {
      memory_.AddFile(Path(name), contents);
    }
  }
  // Folders are made outside the interface under test; on disk they get mode 0700 so the test user
  // can write in them.
  void MakeFolder(const std::string& name) {
    if (temp_) {
      ASSERT_EQ(::mkdir(Path(name).c_str(), 0700), 0);
    } else {
      memory_.AddDirectory(Path(name));
    }
  }
  // Resolve, with the root taken off again.
  std::string Resolved(const std::string& name) {
    const std::string resolved = files().Resolve(Path(name));
    // For example, root "/contract/" and a resolved "/contract/VaroTerm.ini" give "VaroTerm.ini";
    // a result that is not under the root is returned whole.
    return resolved.compare(0, root_.size(), root_) == 0 ? resolved.substr(root_.size()) : resolved;
  }
  // The file's bytes, or "<missing>" when it cannot be read.
  std::string Read(const std::string& name) {
    std::string contents;
    // contents is returned only when ReadAll succeeds, so a failed read never shows partial bytes.
    return files().ReadAll(Path(name), &contents) ? contents : "<missing>";
  }

 private:
  // temp_ is engaged only for the disk run, and Put and MakeFolder test it instead of the
  // parameter. Both posix_ and memory_ exist in every run, but only one of them is used.
  std::optional<testing::TempDir> temp_;
  PosixFileSystem posix_;
  MemoryFileSystem memory_;
  std::string root_;
};

// Only the final component is matched ignoring case. "sub/PRINTER.CFG" stays as asked because the
// folder "Sub" is not found through "sub". A name is also returned unchanged when nothing matches,
// when it is only a prefix, or when it ends in "/".
TEST_P(FileSystemContract, ResolvesOnlyTheLastComponentIgnoringCase) {
  Put("VaroTerm.ini", "terminal");
  Put("Sub/Printer.cfg", "profile");
  Put("exact", "lower");
  Put("EXACT", "upper");
  struct Case {
    std::string asked;
    std::string resolved;
  };
  const Case kCases[] = {
      {"varoterm.INI", "VaroTerm.ini"},
      {"VaroTerm.ini", "VaroTerm.ini"},
      {"SUB", "Sub"},  // folders too
      {"sub/PRINTER.CFG", "sub/PRINTER.CFG"},
      {"Sub/PRINTER.CFG", "Sub/Printer.cfg"},
      {"exact", "exact"},  // the exact name wins over one that differs in case
      {"EXACT", "EXACT"},
      {"VaroTerm.in", "VaroTerm.in"},
      {"missing.ini", "missing.ini"},
      {"Sub/", "Sub/"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(Resolved(c.asked), c.resolved);
  }
}

// The case-insensitive match holds for reading, opening as text and both whole-file writes, so an
// existing file keeps its stored spelling.
TEST_P(FileSystemContract, ReadsAndWritesThroughANameThatDiffersInCase) {
  Put("VaroTerm.ini", "terminal");
  EXPECT_EQ(Read("VAROTERM.INI"), "terminal");
  std::unique_ptr<TextFile> text = files().OpenText(Path("varoterm.ini"));
  ASSERT_NE(text, nullptr);
  std::string line;
  EXPECT_TRUE(text->ReadLine(&line));
  EXPECT_EQ(line, "terminal");

  // The file found is rewritten; no second file is made beside it.
  EXPECT_EQ(files().WriteAll(Path("VAROTERM.INI"), "written"), Fault::kNone);
  EXPECT_EQ(Resolved("VAROTERM.INI"), "VaroTerm.ini");
  EXPECT_EQ(files().ReplaceFile(Path("varoterm.ini"), "replaced"), Fault::kNone);
  EXPECT_EQ(Resolved("VAROTERM.INI"), "VaroTerm.ini");
  EXPECT_EQ(Read("VaroTerm.ini"), "replaced");

  // A new file takes the name as given.
  EXPECT_EQ(files().WriteAll(Path("New.TXT"), "new"), Fault::kNone);
  // Only a file that did not exist yet takes the written spelling, and the lower-case lookup
  // afterwards still finds it.
  EXPECT_EQ(Resolved("new.txt"), "New.TXT");
}

// ReadPrefix takes the first min(max_bytes, size) bytes, npos included, and replaces any earlier
// contents. A missing file fails and still leaves contents empty.
TEST_P(FileSystemContract, ReadsNoMoreThanAsked) {
  Put("digits", "0123456789");
  struct Case {
    size_t max_bytes;
    std::string expected;
  };
  const Case kCases[] = {
      {0, ""},
      {4, "0123"},
      {10, "0123456789"},
      {11, "0123456789"},
      {std::string::npos, "0123456789"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.max_bytes);
    std::string contents = "stale";
    EXPECT_TRUE(files().ReadPrefix(Path("digits"), c.max_bytes, &contents));
    EXPECT_EQ(contents, c.expected);
  }

  std::string contents = "stale";
  EXPECT_FALSE(files().ReadPrefix(Path("missing"), 4, &contents));
  EXPECT_EQ(contents, "");
  EXPECT_EQ(files().OpenText(Path("missing")), nullptr);
  OpenFailure failure;
  EXPECT_EQ(files().OpenBytes(Path("missing"), &failure), nullptr);
  // OpenBytes reports why it failed through the OpenFailure it is given; missing marks an absent
  // file.
  EXPECT_TRUE(failure.missing);
}

TEST_P(FileSystemContract, BinaryReadsStopAtTheEnd) {
  Put("digits", "0123456789");
  std::unique_ptr<BinaryFile> file = files().OpenBinary(Path("digits"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), 10);
  struct Case {
    int64_t position;
    std::string expected;
  };
  // ReadAt returns how many bytes it gave. At 8 only two remain, and at or past the end (10 or 50)
  // it gives none instead of failing.
  const Case kCases[] = {{0, "0123"}, {8, "89"}, {10, ""}, {50, ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.position);
    char buffer[4];
    const size_t got = file->ReadAt(c.position, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, got), c.expected);
  }
}

// CR, LF and CRLF each end a line. The long line is 64 KiB of x followed by "tail", so it comes
// back as exactly longest, and "last" is still read although no line end follows it.
TEST_P(FileSystemContract, TextLinesAreCutAtTheLimitWhateverTheSource) {
  // 64 KiB of a line is kept; the rest of it, up to its line end, is skipped.
  const std::string longest(64 * 1024, 'x');
  Put("lines", "cr\rlf\ncrlf\r\n" + longest + "tail\r\nlast");
  std::unique_ptr<TextFile> text = files().OpenText(Path("lines"));
  ASSERT_NE(text, nullptr);
  std::vector<std::string> lines;
  std::string line;
  while (text->ReadLine(&line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"cr", "lf", "crlf", longest, "last"}));
  // After the final unterminated line, the reader reports that it is at the end.
  EXPECT_TRUE(text->AtEnd());
}

// A write beyond the size fills the gap with zero bytes: writing "ab" at 5 into "012" puts zeros
// at offsets 3 and 4, for size 7. A write that runs past the end extends the file, and one inside
// it overwrites in place.
TEST_P(FileSystemContract, WritesPastTheEndGrowTheFileWithZeroBytes) {
  struct Case {
    std::string before;
    int64_t position;
    std::string bytes;
    std::string after;
  };
  const Case kCases[] = {
      {"", 0, "ab", "ab"},
      {"", 5, "ab", std::string("\0\0\0\0\0ab", 7)},
      {"012345", 2, "XY", "01XY45"},
      {"012345", 4, "abcd", "0123abcd"},
      {"012345", 6, "ab", "012345ab"},
      {"012", 5, "ab", std::string("012\0\0ab", 7)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.before + " at " + std::to_string(c.position));
    // Put overwrites the same file on each round, so every case starts from its own before.
    Put("file", c.before);
    std::unique_ptr<BinaryFile> file = files().OpenBinary(Path("file"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->WriteAt(c.position, c.bytes), Fault::kNone);
    EXPECT_EQ(file->Size(), static_cast<int64_t>(c.after.size()));
    EXPECT_EQ(Read("file"), c.after);
  }
}

TEST_P(FileSystemContract, OpeningABinaryFileCreatesItAndWholeWritesTruncate) {
  // OpenBinary creates a missing file as empty, and the differently cased read below still finds
  // it.
  std::unique_ptr<BinaryFile> file = files().OpenBinary(Path("Created.bin"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), 0);
  EXPECT_EQ(Read("created.bin"), "");

  Put("long", "long contents");
  // WriteAll replaces the whole contents, so none of the longer old text survives after the two
  // new bytes.
  EXPECT_EQ(files().WriteAll(Path("long"), "ab"), Fault::kNone);
  EXPECT_EQ(Read("long"), "ab");
}

TEST_P(FileSystemContract, RemovesFilesOnlyOnce) {
  Put("WinPush.tmp", "window");
  MakeFolder("folder");
  // Remove goes through the case-insensitive lookup. Once the file is gone, Resolve returns the
  // asked name unchanged and a second Remove returns false.
  EXPECT_TRUE(files().Remove(Path("WINPUSH.TMP")));
  EXPECT_EQ(Read("WinPush.tmp"), "<missing>");
  EXPECT_EQ(Resolved("winpush.tmp"), "winpush.tmp");
  EXPECT_FALSE(files().Remove(Path("WinPush.tmp")));
  EXPECT_FALSE(files().Remove(Path("missing")));
  // Remove refuses a folder and leaves it in place.
  EXPECT_FALSE(files().Remove(Path("folder")));
  EXPECT_TRUE(files().IsDirectory(Path("folder")));
}

// In both systems an open handle keeps the bytes it opened. After Remove, reads and writes through
// it still work. After ReplaceFile it still reads the old contents, while a fresh read by name
// sees the new ones.
TEST_P(FileSystemContract, AnOpenFileKeepsItsBytesWhenRemovedOrReplaced) {
  Put("WinPush.tmp", "window");
  std::unique_ptr<BinaryFile> removed = files().OpenBinary(Path("WinPush.tmp"));
  ASSERT_NE(removed, nullptr);
  EXPECT_TRUE(files().Remove(Path("WinPush.tmp")));
  EXPECT_EQ(removed->WriteAt(6, "!"), Fault::kNone);
  char buffer[8];
  // "window" is six bytes, so the write at 6 appends and the read gives seven.
  EXPECT_EQ(std::string(buffer, removed->ReadAt(0, buffer, sizeof buffer)), "window!");
  // Writing to the removed file brings no file back.
  EXPECT_EQ(Read("WinPush.tmp"), "<missing>");

  Put("ZULCALC.TMP", "old tape");
  std::unique_ptr<BinaryFile> replaced = files().OpenBinary(Path("ZULCALC.TMP"));
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(files().ReplaceFile(Path("ZULCALC.TMP"), "new"), Fault::kNone);
  EXPECT_EQ(std::string(buffer, replaced->ReadAt(0, buffer, sizeof buffer)), "old tape");
  EXPECT_EQ(Read("ZULCALC.TMP"), "new");
}

// IsDirectory accepts a path with or without a final "/", but it does no case-insensitive lookup,
// so "sub" is false beside "Sub". A file, a missing path and the empty string are all false.
TEST_P(FileSystemContract, TellsFoldersFromFilesAndMissingPaths) {
  Put("VaroTerm.ini", "terminal");
  MakeFolder("Sub");
  struct Case {
    std::string name;
    bool folder;
  };
  const Case kCases[] = {
      {"", true},  // the root itself, with its final "/"
      {"Sub", true},
      {"Sub/", true},
      {"sub", false},  // folders are not looked up ignoring case
      {"VaroTerm.ini", false},
      {"missing", false},
      {"missing/", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files().IsDirectory(Path(c.name)), c.folder);
  }
  std::string root = Path("");
  // Dropping the root's final "/" checks the same folder named without it.
  root.pop_back();
  EXPECT_TRUE(files().IsDirectory(root));
  EXPECT_FALSE(files().IsDirectory(""));
}

// No writing or opening call creates the missing folder "none": whole writes fail with
// kFileNotFound and opens give null.
TEST_P(FileSystemContract, NothingIsMadeInAMissingFolder) {
  EXPECT_EQ(files().WriteAll(Path("none/file"), "x"), Fault::kFileNotFound);
  EXPECT_EQ(files().ReplaceFile(Path("none/file"), "x"), Fault::kFileNotFound);
  EXPECT_EQ(files().OpenBinary(Path("none/file")), nullptr);
  EXPECT_EQ(files().OpenLocked(Path("none/file")), nullptr);
  EXPECT_EQ(Read("none/file"), "<missing>");
  EXPECT_FALSE(files().IsDirectory(Path("none")));
}

// A folder fails every file operation, even when reached through a differently cased name. Reads
// return false, opens give null with not_a_file set to "a folder" and missing left false, and
// whole writes give kPathAccess; the folder stays.
TEST_P(FileSystemContract, AFolderIsNeitherReadNorWrittenAsAFile) {
  MakeFolder("Sub");
  std::string contents;
  EXPECT_FALSE(files().ReadAll(Path("Sub"), &contents));
  EXPECT_FALSE(files().ReadAll(Path("sub"), &contents));
  EXPECT_EQ(files().OpenText(Path("Sub")), nullptr);
  OpenFailure failure;
  EXPECT_EQ(files().OpenBytes(Path("Sub"), &failure), nullptr);
  EXPECT_FALSE(failure.missing);
  EXPECT_EQ(failure.not_a_file, "a folder");
  EXPECT_EQ(files().WriteAll(Path("Sub"), "x"), Fault::kPathAccess);
  EXPECT_EQ(files().ReplaceFile(Path("Sub"), "x"), Fault::kPathAccess);
  EXPECT_EQ(files().OpenBinary(Path("Sub")), nullptr);
  EXPECT_TRUE(files().IsDirectory(Path("Sub")));
}

// Bytes read from a source, up to 64 at a time.
std::string ReadFrom(ByteSource& source) {
  std::string read;
  char buffer[64];
  while (size_t got = source.Read(buffer, sizeof buffer)) read.append(buffer, got);
  // The loop stops at the first zero-byte Read, which ReadFrom takes as the end.
  return read;
}

// OpenBytes keeps the file as it stood when opened. Changed() becomes true only when the opened
// file itself is rewritten, not when another file is renamed over its name. After Rewind, a file
// cut short gives its present bytes, a grown one only the 15 bytes it had at the opening, and a
// replaced one still its old contents.
TEST_P(FileSystemContract, OpenedBytesStayAsTheFileStoodAtTheOpening) {
  struct Case {
    std::string name;
    std::string after;  // written over the file once opened
    bool replaced;      // a new file renamed over it instead
    bool changed;
    std::string read;  // what the source gives from its start
  };
  const Case kCases[] = {
      {"left alone", "", false, false, "first listing\r\n"},
      {"cut short", "first", false, true, "first"},
      {"grown", "first listing\r\nand more\r\n", false, true, "first listing\r\n"},
      {"replaced by another file", "second listing, longer\r\n", true, false, "first listing\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Put("zulprint.tmp", "first listing\r\n");
    // Passing a null failure pointer means the caller does not ask for the reason.
    std::unique_ptr<ByteSource> source = files().OpenBytes(Path("zulprint.tmp"), nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ReadFrom(*source), "first listing\r\n");
    if (c.replaced) {
      ASSERT_EQ(files().ReplaceFile(Path("zulprint.tmp"), c.after), Fault::kNone);
    } else if (!c.after.empty()) {
      ASSERT_EQ(files().WriteAll(Path("zulprint.tmp"), c.after), Fault::kNone);
    }
    EXPECT_EQ(source->Changed(), c.changed);
    ASSERT_TRUE(source->Rewind());
    EXPECT_EQ(ReadFrom(*source), c.read);
  }
}

// Runs every TEST_P for both kinds; the name generator gives the suffixes Posix and Memory instead
// of index numbers.
INSTANTIATE_TEST_SUITE_P(FileSystems, FileSystemContract,
                         ::testing::Values(Kind::kPosix, Kind::kMemory),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                           return param.param == Kind::kPosix ? "Posix" : "Memory";
                         });

// A full disk in memory fails as the real one does: a write keeps what fitted, a replacement
// keeps the old file whole and leaves no new one; once the failing writes are past, writes work.
TEST(MemoryFileSystem, FailsWritesAsAFullDiskDoes) {
  MemoryFileSystem files;
  files.AddFile("/d/old", "old contents");
  // With write_number 1 and times 4, the first four writes fail, each keeping bytes_taken (3)
  // bytes. In order: the two ReplaceFile calls are writes 1 and 2 and change nothing, WriteAll is
  // write 3 and leaves "abc", and the first WriteAt is write 4 and puts only "CON" at offset 4.
  // Write 5 succeeds, so writes() counts 5.
  files.FailWrite({.write_number = 1, .bytes_taken = 3, .times = 4});
  EXPECT_EQ(files.ReplaceFile("/d/old", "new contents"), Fault::kDiskFull);
  EXPECT_EQ(files.Contents("/d/old"), "old contents");
  EXPECT_EQ(files.ReplaceFile("/d/new", "x"), Fault::kDiskFull);
  EXPECT_FALSE(files.Exists("/d/new"));
  EXPECT_EQ(files.WriteAll("/d/all", "abcdef"), Fault::kDiskFull);
  EXPECT_EQ(files.Contents("/d/all"), "abc");
  std::unique_ptr<BinaryFile> file = files.OpenBinary("/d/old");
  EXPECT_EQ(file->WriteAt(4, "CONTENTS"), Fault::kDiskFull);
  EXPECT_EQ(files.Contents("/d/old"), "old CONtents");
  EXPECT_EQ(file->WriteAt(4, "CONTENTS"), Fault::kNone);
  EXPECT_EQ(files.Contents("/d/old"), "old CONTENTS");
  EXPECT_EQ(files.writes(), 5);
}

}  // namespace
}  // namespace zul
