/*
 * Checks ReadProfileString, which takes a file system, a path, a section and a key and returns the
 * value's text or empty text. A table of file texts runs against a fresh in-memory file system for
 * each case. The cases fix how headers, keys, values, comments, quotes, line ends, a leading
 * byte-order mark and stray bytes are read. Two more tests cover a missing file and real files in
 * a temporary folder, reached through PosixFileSystem, whose names match in any case.
 */
#include "settings/profile_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/memory_file_system.h"
#include "platform/files_posix.h"
#include "support/temp_dir.h"

namespace zul {
namespace {

// One table row: the file's whole text, the section and key asked for, and the text the call must
// return; an empty expected text also stands for not found.
struct Case {
  const char* name;
  std::string file;
  std::string section;
  std::string key;
  std::string expected;
};

TEST(ReadProfileString, FindsValuesByTheFileRules) {
  // Section and key names match with case and surrounding blanks ignored. The value keeps
  // everything after the first '=' up to a ';' or the line end, and loses its quotes only when
  // they are its first and last characters and there are two of them.
  const Case kCases[] = {
      {"plain", "[Menu]\r\nTitol=Sessio\r\n", "Menu", "Titol", "Sessio"},
      {"blanks in header", "[ Menu ]\r\nTitol=x\r\n", "menu", "titol", "x"},
      {"no closing bracket", "[Menu\r\nTitol=x\r\n", "menu", "titol", "x"},
      {"text after bracket", "[Menu] Sessio\r\nTitol=x\r\n", "menu", "titol", "x"},
      {"blank after equals kept", "[Menu]\r\n  Titol = Sessio\r\n", "menu", "titol", " Sessio"},
      {"comment keeps blank", "[Menu]\r\nTitol=Sessio ; Menu\r\n", "Menu", "Titol", "Sessio "},
      {"comment", "[Menu]\r\nTitol=Sessio;Menu\r\n", "Menu", "Titol", "Sessio"},
      {"comment in header", "[Me;nu]\r\nTitol=x\r\n", "Me", "Titol", "x"},
      {"later equals", "[Menu]\r\nTitol=a=b\r\n", "Menu", "Titol", "a=b"},
      {"quotes removed", "[Menu]\r\nTitol=\"word\"\r\n", "Menu", "Titol", "word"},
      {"quote after blank kept", "[Menu]\r\nTitol= \"word\"\r\n", "Menu", "Titol", " \"word\""},
      {"blank after quote kept", "[Menu]\r\nTitol=\"word\" \r\n", "Menu", "Titol", "\"word\" "},
      {"single quote char", "[Menu]\r\nTitol=\"\r\n", "Menu", "Titol", "\""},
      {"two quotes", "[Menu]\r\nTitol=\"\"\r\n", "Menu", "Titol", ""},
      {"key before section", "Titol=x\r\n[Menu]\r\n", "Menu", "Titol", ""},
      {"only first section", "[Menu]\r\nA=1\r\n[Menu]\r\nTitol=x\r\n", "Menu", "Titol", ""},
      {"first key wins", "[Menu]\r\nTitol=1\r\nTitol=2\r\n", "Menu", "Titol", "1"},
      {"empty value", "[Menu]\r\nTitol=\r\n", "Menu", "Titol", ""},
      {"missing section", "[Other]\r\nTitol=x\r\n", "Menu", "Titol", ""},
      {"missing key", "[Menu]\r\nAltre=x\r\n", "Menu", "Titol", ""},
      {"lf line ends", "[Menu]\nTitol=x\n", "Menu", "Titol", "x"},
      {"cr line ends", "[Menu]\rTitol=x\r", "Menu", "Titol", "x"},
      {"ctrl-z ends file", "[Menu]\r\n\x1aTitol=x\r\n", "Menu", "Titol", ""},
      {"no line end at all", "[Menu]", "Menu", "Titol", ""},
      {"line without equals", "[Menu]\r\nTitol\r\nTitol=y\r\n", "Menu", "Titol", "y"},
      {"key with trailing blanks", "[Menu]\r\nTitol   =z\r\n", "Menu", " titol ", "z"},
      {"byte-order mark", "\xEF\xBB\xBF[Menu]\r\nTitol=x\r\n", "Menu", "Titol", "x"},
      {"byte-order mark before key", "\xEF\xBB\xBFTitol=x\r\n[Menu]\r\n", "Menu", "Titol", ""},
      {"mark inside the file", "[Menu]\r\n\xEF\xBB\xBFTitol=x\r\n", "Menu", "Titol", ""},
      {"half a mark", "\xEF\xBB[Menu]\r\nTitol=x\r\n", "Menu", "Titol", ""},
      {"binary bytes", std::string("[Menu]\r\nTi\0tol=1\r\nTitol=\xff\x01\r\n", 27), "Menu",
       "Titol", "\xff\x01"},
  };
  // Only the first section with the name is searched and the first matching key in it wins; a
  // byte-order mark is skipped only as the file's first three bytes, and a Ctrl-Z byte ends the
  // file where it stands.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new file system per case, so no file from an earlier case is seen.
    MemoryFileSystem files;
    files.AddFile("/s/profile.ini", c.file);
    EXPECT_EQ(ReadProfileString(files, "/s/profile.ini", c.section, c.key), c.expected);
  }
}

// A path with no file behind it gives empty text, the same as a missing key.
TEST(ReadProfileString, MissingFileGivesEmptyText) {
  MemoryFileSystem files;
  EXPECT_EQ(ReadProfileString(files, "/s/none.ini", "Menu", "Titol"), "");
}

TEST(ReadProfileString, ReadsRealFilesIgnoringTheCaseOfTheirNames) {
  testing::TempDir dir;
  dir.Write("VaroTerm.ini", "[Sistema]\r\nSortida=2\r\n");
  PosixFileSystem files;
  // The file was written in mixed case and is asked for in upper case, then in lower case with
  // lower-case section and key too.
  EXPECT_EQ(ReadProfileString(files, dir.path() + "VAROTERM.INI", "Sistema", "Sortida"), "2");
  EXPECT_EQ(ReadProfileString(files, dir.path() + "varoterm.ini", "sistema", "sortida"), "2");
  // A folder, or a path through a missing folder, reads as nothing.
  EXPECT_EQ(ReadProfileString(files, dir.path(), "Sistema", "Sortida"), "");
  EXPECT_EQ(ReadProfileString(files, dir.path() + "no/VaroTerm.ini", "Sistema", "Sortida"), "");
}

}  // namespace
}  // namespace zul
