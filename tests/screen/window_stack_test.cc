/*
 * Tests the window stack, which saves the screen cells under a window to a file in the session's
 * temporary folder when the window is pushed and puts them back when it is popped. Each push
 * writes a record at the position P holds. The record holds the saved cursor, the previous window
 * rectangle, the new rectangle, the character and attribute of each cell row by row, and a
 * five-digit record length. P is a little-endian 32-bit value at the start of the file and gives
 * the 1-based position just past the last live record. A pop reads the record ending at P,
 * restores it and moves P back, and the pop that leaves no record deletes the file. The suite runs
 * on the in-memory file system and on a real temporary folder, and also covers broken files,
 * unwritable files, frame drawing and cursor moves inside a window.
 */
#include "screen/window_stack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files_posix.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"

namespace zul {
namespace {

using Screen = std::vector<Cell>;

// Copies the screen model row by row, so cell (row, column) lands at index (row - 1) * 80 +
// (column - 1), the index the tests below use.
Screen Snapshot(const ModelConsole& console) {
  Screen cells;
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
      cells.push_back(console.screen().CellAt(row, column));
    }
  }
  return cells;
}

// Gives every cell its own character and colour, so that a cell restored to the wrong place
// or a scrolled screen shows.
void PaintPattern(Console& console) {
  // Foreground (row + column) % 16 and background (row * 3 + column) % 16 vary between neighbours,
  // and the character 33 + (row * 80 + column) % 200 stays within 33..232, so no cell is a blank.
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
      console.SetColour((row + column) % 16, (row * 3 + column) % 16);
      console.MoveCursor(row, column);
      console.WriteText(std::string(1, static_cast<char>(33 + (row * 80 + column) % 200)));
    }
  }
  // The tests rely on this ending state: colour 7 on 0 and the cursor at (3, 4). Every pop of the
  // outermost window must bring that cursor back.
  console.SetColour(7, 0);
  console.MoveCursor(3, 4);
}

// Little-endian bytes of value, the form of the P field at the start of the window file; Le32(120)
// gives 0x78 followed by three zero bytes.
std::string Le32(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
          static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24 & 0xFF)};
}

// Which file system the parameterised suite runs on.
enum class Files { kMemory, kPosix };

// Runs on the in-memory file system and on a real temporary folder.
class WindowStackTest : public ::testing::TestWithParam<Files> {
 protected:
  // With kPosix the fixture writes through posix_ into the temporary folder. With kMemory a null
  // pointer leaves the fixture on its own in-memory files under /session/tmp/.
  WindowStackTest()
      : t_(GetParam() == Files::kPosix ? &posix_ : nullptr,
           GetParam() == Files::kPosix ? temp_.path() : "/session/tmp/") {}

  // The file system the screen writes through, whichever one the parameter chose, so the helpers
  // below read what PushWindow really wrote.
  FileSystem& files() { return t_.screen.files; }
  bool FileExists() {
    std::string ignored;
    // The result of ReadAll alone tells whether the window file is there.
    return files().ReadAll(t_.WindowFile(), &ignored);
  }
  std::string FileContents() {
    std::string contents;
    files().ReadAll(t_.WindowFile(), &contents);
    return contents;
  }
  void SetFileContents(const std::string& contents) {
    ASSERT_EQ(files().WriteAll(t_.WindowFile(), contents), Fault::kNone);
  }
  // Nothing left in the temporary folder.
  bool FolderEmpty() {
    // The memory file system must hold no file at all; on disk, only the absence of the window
    // file is checked.
    if (GetParam() == Files::kMemory) return t_.files.files().empty();
    return !temp_.Exists("WinPush.tmp");
  }

  // Declared before t_, so the folder and posix_ already exist when the constructor hands them to
  // the fixture; members are built in declaration order.
  testing::TempDir temp_;
  PosixFileSystem posix_;
  testing::ScreenFixture t_;
};

TEST_P(WindowStackTest, PushWritesOneRecordAndLeavesTheScreen) {
  ModelConsole& console = t_.console;
  console.SetColour(14, 1);
  console.MoveCursor(23, 34);
  console.WriteText("AB");
  console.SetColour(7, 0);
  console.MoveCursor(5, 7);
  Screen before = Snapshot(console);

  PushWindow(t_.screen, 23, 34, 25, 48);

  // P = 5 + 115. The record starts at position 5, just after the four P bytes. It holds 4 + 8 + 8
  // digits, 3 rows x 15 columns x 2 = 90 cell bytes and the 5-digit length, 115 bytes in all. The
  // cursor (5, 7) is saved, the previous rectangle is all zeros because no window is up, and 'A'
  // and 'B' carry attribute 0x1E, which is background 1 times 16 plus foreground 14.
  std::string expected = std::string("\x78\x00\x00\x00", 4) +  // P = 120
                         "0507"
                         "00000000"
                         "23342548" +  // cursor, previous, region
                         "A\x1E"
                         "B\x1E";
  // The other 43 of the 45 cells are blanks in colour 7 on 0, attribute 0x07.
  for (int i = 0; i < 43; ++i) expected += std::string(" \x07", 2);
  expected += "00115";
  EXPECT_EQ(FileContents(), expected);
  // A push saves the region but draws nothing: the screen and cursor stay as they were, and the
  // window state takes depth 1 and the new rectangle.
  EXPECT_EQ(Snapshot(console), before);
  EXPECT_EQ(console.CursorRow(), 5);
  EXPECT_EQ(console.CursorColumn(), 7);
  const WindowState& window = t_.windows;
  EXPECT_EQ(window.depth, 1);
  EXPECT_EQ(window.top, 23);
  EXPECT_EQ(window.left, 34);
  EXPECT_EQ(window.bottom, 25);
  EXPECT_EQ(window.right, 48);
}

TEST_P(WindowStackTest, PopRestoresCellsCursorAndDeletesTheFile) {
  ModelConsole& console = t_.console;
  PaintPattern(console);
  Screen before = Snapshot(console);

  PushWindow(t_.screen, 23, 34, 25, 48);
  console.SetColour(0, 7);
  // The frame, the cursor move and the text all change the saved region, so the pop has something
  // to undo.
  DrawFrame(t_.screen, 1);
  MoveCursorInWindow(t_.screen, 1, 1);
  console.WriteText("inside");
  PopWindow(t_.screen);

  EXPECT_EQ(Snapshot(console), before);
  EXPECT_EQ(console.CursorRow(), 3);
  EXPECT_EQ(console.CursorColumn(), 4);
  // The colour of the last restored cell, (25, 48).
  EXPECT_EQ(console.screen().colour(), before[24 * 80 + 47].attribute);
  // The record's previous rectangle is all zeros, so the window state returns to depth 0 with an
  // empty rectangle.
  EXPECT_EQ(t_.windows.depth, 0);
  EXPECT_EQ(t_.windows.top, 0);
  EXPECT_EQ(t_.windows.right, 0);
  // The last pop removes the window file itself, not just its record.
  EXPECT_FALSE(FileExists());
  EXPECT_TRUE(FolderEmpty());
}

TEST_P(WindowStackTest, NestedWindowsPopInReverseOrder) {
  ModelConsole& console = t_.console;
  PaintPattern(console);
  Screen original = Snapshot(console);

  PushWindow(t_.screen, 2, 2, 10, 40);
  DrawFrame(t_.screen, 1);
  MoveCursorInWindow(t_.screen, 1, 1);
  console.WriteText("first");
  Screen with_first = Snapshot(console);
  // The cursor sits just after "first", which was written from the first inner cell (3, 3); the
  // second record saves this cursor as "0308".
  const int first_cursor_column = console.CursorColumn();

  PushWindow(t_.screen, 5, 20, 15, 70);
  DrawFrame(t_.screen, 2);
  EXPECT_EQ(t_.windows.depth, 2);
  // 25 + 2 * 9 * 39 = 727 and 25 + 2 * 11 * 51 = 1147 bytes.
  const std::string both = FileContents();
  ASSERT_EQ(both.size(), 4u + 727u + 1147u);
  // P is 1-based: 5 for the start of the first record, plus the lengths of both records.
  EXPECT_EQ(both.substr(0, 4), Le32(5 + 727 + 1147));
  // At index 4 + 727 the second record begins: the cursor (3, 8), then the first window as its
  // previous rectangle, then its own rectangle.
  EXPECT_EQ(both.substr(731, 20),
            "0308"
            "02021040"
            "05201570");

  PopWindow(t_.screen);
  EXPECT_EQ(Snapshot(console), with_first);
  EXPECT_EQ(console.CursorRow(), 3);
  EXPECT_EQ(console.CursorColumn(), first_cursor_column);
  EXPECT_EQ(t_.windows.depth, 1);
  EXPECT_EQ(t_.windows.top, 2);
  EXPECT_EQ(t_.windows.left, 2);
  EXPECT_EQ(t_.windows.bottom, 10);
  EXPECT_EQ(t_.windows.right, 40);
  const std::string after_one = FileContents();
  EXPECT_EQ(after_one.size(), both.size());  // records are not removed, only P moves
  EXPECT_EQ(after_one.substr(0, 4), Le32(5 + 727));

  PopWindow(t_.screen);
  // The second pop reads the first record, with its all-zero previous rectangle and the cursor (3,
  // 4) saved before any window was up.
  EXPECT_EQ(Snapshot(console), original);
  EXPECT_EQ(console.CursorRow(), 3);
  EXPECT_EQ(console.CursorColumn(), 4);
  EXPECT_EQ(t_.windows.depth, 0);
  EXPECT_FALSE(FileExists());
}

TEST_P(WindowStackTest, PushAfterAPopOverwritesTheDroppedRecord) {
  PaintPattern(t_.console);
  PushWindow(t_.screen, 1, 1, 2, 2);  // 33 bytes
  PushWindow(t_.screen, 1, 1, 3, 3);  // 43 bytes
  PopWindow(t_.screen);
  PushWindow(t_.screen, 4, 4, 4, 4);  // 27 bytes, from position 38
  const std::string contents = FileContents();
  // The file keeps its length of 4 + 33 + 43 bytes: the new 27-byte record overwrites the start of
  // the popped 43-byte one, and the remaining bytes stay past P.
  EXPECT_EQ(contents.size(), 4u + 33u + 43u);
  EXPECT_EQ(contents.substr(0, 4), Le32(5 + 33 + 27));
  // The new record starts at index 37, which is position 38, and its length field follows its 20
  // digits and the 2 bytes of its one cell.
  EXPECT_EQ(contents.substr(37 + 22, 5), "00027");
}

TEST_P(WindowStackTest, RegionAtTheBottomRightIsRestoredWithoutScrolling) {
  ModelConsole& console = t_.console;
  PaintPattern(console);
  Screen before = Snapshot(console);
  PushWindow(t_.screen, 24, 70, 25, 80);
  DrawFrame(t_.screen, 1);
  PopWindow(t_.screen);
  // The saved region includes (25, 80). Restoring it must leave every row in place, since a scroll
  // would shift the whole pattern up by one row.
  EXPECT_EQ(Snapshot(console), before);
  // A write right after the pop goes to the restored cursor and does not scroll.
  console.WriteText("z");
  EXPECT_EQ(console.screen().CellAt(3, 4).character, 'z');
  // (1, 1) unchanged shows the write did not scroll the screen.
  EXPECT_EQ(console.screen().CellAt(1, 1), before[0]);
}

TEST_P(WindowStackTest, PushWithACornerOutsideTheScreenDoesNothing) {
  struct Case {
    int top, left, bottom, right;
  };
  // Each case puts one coordinate outside rows 1..25 or columns 1..80. A top below the bottom with
  // all corners on screen is accepted, as the reversed rectangle test further down shows.
  const Case kCases[] = {
      {0, 1, 5, 5}, {1, 0, 5, 5}, {1, 1, 26, 5}, {1, 1, 5, 81}, {26, 1, 25, 5}, {-1, 1, 5, 5},
  };
  PaintPattern(t_.console);
  Screen before = Snapshot(t_.console);
  // The window state is set to depth 1 with rectangle (2, 3, 4, 5), so any change made by a
  // rejected push would show.
  t_.windows = {1, 2, 3, 4, 5};
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message()
                 << c.top << "," << c.left << "," << c.bottom << "," << c.right);
    PushWindow(t_.screen, c.top, c.left, c.bottom, c.right);
    EXPECT_FALSE(FileExists());
    EXPECT_EQ(t_.windows.depth, 1);
    EXPECT_EQ(t_.windows.top, 2);
    EXPECT_EQ(t_.windows.right, 5);
    EXPECT_EQ(Snapshot(t_.console), before);
  }
}

TEST_P(WindowStackTest, PopWithoutAFileLeavesNothingBehind) {
  PaintPattern(t_.console);
  Screen before = Snapshot(t_.console);
  // Depth 2 and no file: the pop finds no record, so it changes neither the screen nor the window
  // state and creates no file.
  t_.windows = {2, 21, 3, 23, 79};
  PopWindow(t_.screen);
  EXPECT_TRUE(FolderEmpty());
  EXPECT_EQ(Snapshot(t_.console), before);
  EXPECT_EQ(t_.windows.depth, 2);
  EXPECT_EQ(t_.windows.top, 21);
  EXPECT_EQ(t_.windows.left, 3);
  EXPECT_EQ(t_.windows.bottom, 23);
  EXPECT_EQ(t_.windows.right, 79);
}

TEST_P(WindowStackTest, RecordsOfAnotherProgramStayBelow) {
  // Another program saved the cells (1, 1) and (1, 2) with the cursor at (9, 8).
  const std::string other = Le32(34) +
                            "0908"
                            "00000000"
                            "01010102" +
                            "Q\x1F"
                            "R\x2E" +
                            "00029";
  // P = 34 = 5 + 29, one record made of 20 digits, two cells and the length field.
  SetFileContents(other);
  PaintPattern(t_.console);
  PushWindow(t_.screen, 10, 10, 12, 12);
  // The new 43-byte record of 3 x 3 cells goes at position 34, after the other program's record,
  // which is kept byte for byte.
  EXPECT_EQ(FileContents().substr(0, 4), Le32(34 + 43));
  EXPECT_EQ(FileContents().substr(4, 29), other.substr(4));
  PopWindow(t_.screen);
  EXPECT_EQ(FileContents().substr(0, 4), Le32(34));
  // The second pop restores the other program's cells and cursor; no record remains, so the file
  // is deleted.
  PopWindow(t_.screen);
  EXPECT_EQ(t_.console.screen().CellAt(1, 1), (Cell{'Q', 0x1F}));
  EXPECT_EQ(t_.console.screen().CellAt(1, 2), (Cell{'R', 0x2E}));
  EXPECT_EQ(t_.console.CursorRow(), 9);
  EXPECT_EQ(t_.console.CursorColumn(), 8);
  EXPECT_FALSE(FileExists());
}

TEST_P(WindowStackTest, UnusableFileActsAsEmpty) {
  const std::string header =
      "0908"
      "00000000"
      "01010102";
  struct Case {
    const char* name;
    std::string contents;
  };
  // Each case makes the file unusable as a stack: it is too short to hold P, P is 5 with no
  // record, P is past the end, negative, before position 5 or inside the first record, the length
  // is not five digits, points before position 5 or is under the 25-byte minimum, or a header
  // field holds a blank or a sign.
  const Case kCases[] = {
      {"three bytes", "abc"},
      {"no records", Le32(5)},
      {"P past the end", Le32(120) + header +
                             "Q\x1F"
                             "R\x2E" +
                             "00029"},
      {"P before the records", Le32(4) + header +
                                   "Q\x1F"
                                   "R\x2E" +
                                   "00029"},
      {"P negative", Le32(-30) + header +
                         "Q\x1F"
                         "R\x2E" +
                         "00029"},
      {"P inside the first record", Le32(12) + header +
                                        "Q\x1F"
                                        "R\x2E" +
                                        "00029"},
      {"length not digits", Le32(34) + header +
                                "Q\x1F"
                                "R\x2E" +
                                "0x029"},
      {"length before the records", Le32(34) + header +
                                        "Q\x1F"
                                        "R\x2E" +
                                        "00030"},
      {"length shorter than a record", Le32(34) + header +
                                           "Q\x1F"
                                           "R\x2E" +
                                           "00024"},
      {"field not digits", Le32(34) +
                               " 908"
                               "00000000"
                               "01010102" +
                               "Q\x1F"
                               "R\x2E" +
                               "00029"},
      {"field with a sign", Le32(34) +
                                "0908"
                                "00000000"
                                "-1010102" +
                                "Q\x1F"
                                "R\x2E" +
                                "00029"},
  };
  // One fixture serves every case, so each case repaints the screen and resets the state first.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PaintPattern(t_.console);
    Screen before = Snapshot(t_.console);
    t_.windows = {1, 2, 3, 4, 5};
    SetFileContents(c.contents);
    // An unusable file counts as holding no record: nothing is restored, the window state stays as
    // it was, and the file is removed.
    PopWindow(t_.screen);
    EXPECT_EQ(Snapshot(t_.console), before);
    EXPECT_EQ(t_.console.CursorRow(), 3);
    EXPECT_EQ(t_.console.CursorColumn(), 4);
    EXPECT_EQ(t_.windows.depth, 1);
    EXPECT_EQ(t_.windows.top, 2);
    EXPECT_FALSE(FileExists());
  }
}

TEST_P(WindowStackTest, PushOverAnUnusableFileStartsAfresh) {
  // P lies far beyond the end of this 44-byte file, so the file is unusable.
  SetFileContents(Le32(100000) + std::string(40, 'x'));
  PushWindow(t_.screen, 1, 1, 1, 1);
  // The push starts over at position 5 with P = 32 = 5 + 27 and overwrites the first 31 bytes. The
  // file is not shortened, so 44 - 31 = 13 of the old 'x' bytes remain.
  EXPECT_EQ(FileContents(), Le32(32) +
                                "0101"
                                "00000000"
                                "01010101" +
                                std::string(" \x07", 2) + "00027" + std::string(13, 'x'));
}

TEST_P(WindowStackTest, PopRestoresOnlyTheCellsOnTheScreen) {
  struct Expect {
    int row, column;
    Cell cell;
  };
  struct Case {
    const char* name;
    std::string contents;
    std::vector<Expect> restored;  // every other cell keeps its colour and character
  };
  std::string long_row;
  // 99 cells in columns 1..99 of row 1 take 198 bytes, so the record is 20 + 198 + 5 = 223 bytes
  // and P is 228.
  for (int i = 0; i < 99; ++i) long_row += std::string("z\x4F", 2);
  // Cells are stored row by row over the saved rectangle, and only those that land on rows 1..25
  // and columns 1..80 are written back. For the rectangle (0, 1)-(1, 2) the cells are (0, 1), (0,
  // 2), (1, 1) and (1, 2), so only c and d reach the screen. A record with fewer cells than its
  // rectangle restores just the cells it holds, and a lone byte without an attribute is not used.
  const Case kCases[] = {
      {"region beyond the bottom right",
       Le32(38) +
           "0101"
           "00000000"
           "25802681" +
           "a\x11"
           "b\x22"
           "c\x33"
           "d\x44" +
           "00033",
       {{25, 80, {'a', 0x11}}}},
      {"region starting on row 0",
       Le32(38) +
           "0101"
           "00000000"
           "00010102" +
           "a\x11"
           "b\x22"
           "c\x33"
           "d\x44" +
           "00033",
       {{1, 1, {'c', 0x33}}, {1, 2, {'d', 0x44}}}},
      {"row wider than the screen",
       Le32(228) +
           "0101"
           "00000000"
           "01010199" +
           long_row + "00223",
       [] {
         std::vector<Expect> row;
         for (int column = 1; column <= 80; ++column) row.push_back({1, column, {'z', 0x4F}});
         return row;
       }()},
      {"fewer cells than the region",
       Le32(34) +
           "0101"
           "00000000"
           "02010210" +
           "a\x11"
           "b\x22" +
           "00029",
       {{2, 1, {'a', 0x11}}, {2, 2, {'b', 0x22}}}},
      {"an odd byte after the cells",
       Le32(33) +
           "0101"
           "00000000"
           "02010210" +
           "a\x11"
           "b" +
           "00028",
       {{2, 1, {'a', 0x11}}}},
      {"reversed region",
       Le32(30) +
           "0101"
           "00000000"
           "05050404" +
           "00025",
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PaintPattern(t_.console);
    Screen expected = Snapshot(t_.console);
    // Start from the pattern and overwrite only the cells the record should restore.
    for (const Expect& e : c.restored)
      expected[static_cast<size_t>((e.row - 1) * 80 + (e.column - 1))] = e.cell;
    t_.windows = {1, 2, 3, 4, 5};
    SetFileContents(c.contents);
    PopWindow(t_.screen);
    EXPECT_EQ(Snapshot(t_.console), expected);
    // Each record here saves the cursor (1, 1) and an all-zero previous rectangle, so the pop also
    // moves the cursor home and clears the window state.
    EXPECT_EQ(t_.console.CursorRow(), 1);
    EXPECT_EQ(t_.console.CursorColumn(), 1);
    EXPECT_EQ(t_.windows.depth, 0);
    EXPECT_EQ(t_.windows.top, 0);
    EXPECT_FALSE(FileExists());
  }
}

// The lambda names each instance after its file system, Memory or Posix.
INSTANTIATE_TEST_SUITE_P(Files, WindowStackTest, ::testing::Values(Files::kMemory, Files::kPosix),
                         [](const ::testing::TestParamInfo<Files>& param) {
                           return param.param == Files::kPosix ? "Posix" : "Memory";
                         });

TEST(WindowStack, ReversedRectangleSavesNoCellsButPairsWithItsPop) {
  testing::ScreenFixture t;
  PushWindow(t.screen, 5, 5, 4, 4);
  // 30 = 5 + 25: a reversed rectangle stores no cells and leaves only the fixed 25 bytes, yet the
  // push still counts as a window.
  EXPECT_EQ(t.files.Contents(t.WindowFile()), std::string("\x1E\0\0\0", 4) +
                                                  "0101"
                                                  "00000000"
                                                  "05050404"
                                                  "00025");
  EXPECT_EQ(t.windows.depth, 1);
  PopWindow(t.screen);
  EXPECT_EQ(t.windows.depth, 0);
  // Its pop deletes the file, which leaves the memory file system empty.
  EXPECT_TRUE(t.files.files().empty());
}

// Two nested windows drawn over the pattern and popped: the screen, the cursor and the window
// state must be as before.
void ExpectNestedWindowsComeOff(testing::ScreenFixture& t, const std::function<void()>& between) {
  PaintPattern(t.console);
  const Screen before = Snapshot(t.console);
  PushWindow(t.screen, 23, 34, 25, 48);
  DrawFrame(t.screen, 1);
  // Runs the caller's step between the two pushes; one test uses it to take the file away.
  between();
  PushWindow(t.screen, 21, 15, 23, 65);
  DrawFrame(t.screen, 2);
  MoveCursorInWindow(t.screen, 1, 1);
  t.console.WriteText("message");
  PopWindow(t.screen);
  // After the inner pop the window state is the outer window again, top 23, even in the cases
  // where nothing could be read back from the file.
  EXPECT_EQ(t.windows.top, 23);
  PopWindow(t.screen);
  EXPECT_EQ(Snapshot(t.console), before);
  EXPECT_EQ(t.console.CursorRow(), 3);
  EXPECT_EQ(t.console.CursorColumn(), 4);
  EXPECT_EQ(t.windows.depth, 0);
  EXPECT_EQ(t.windows.top, 0);
  EXPECT_EQ(t.windows.right, 0);
}

TEST(WindowStack, WindowsComeOffTheScreenWhenTheFileCannotBeWritten) {
  testing::TempDir temp;
  PosixFileSystem posix;
  {
    SCOPED_TRACE("memory, missing folder");
    testing::ScreenFixture t(nullptr, "/session/tmp/");
    // missing shares the memory file system of t but points at a folder that does not exist; t's
    // file system is then checked to show that nothing was written anywhere.
    testing::ScreenFixture missing(&t.files, "/nowhere/");
    ExpectNestedWindowsComeOff(missing, [] {});
    EXPECT_TRUE(t.files.files().empty());
  }
  {
    SCOPED_TRACE("posix, missing folder");
    testing::ScreenFixture t(&posix, temp.path() + "missing/");
    ExpectNestedWindowsComeOff(t, [] {});
    // The pushes do not create the missing folder.
    EXPECT_FALSE(posix.IsDirectory(temp.path() + "missing/"));
  }
  {
    SCOPED_TRACE("posix, window file a folder");
    // A folder named like the window file makes every write to that name fail.
    ASSERT_TRUE(std::filesystem::create_directory(temp.path() + "WinPush.tmp"));
    testing::ScreenFixture t(&posix, temp.path());
    ExpectNestedWindowsComeOff(t, [] {});
    EXPECT_TRUE(posix.IsDirectory(temp.path() + "WinPush.tmp"));
    std::filesystem::remove(temp.path() + "WinPush.tmp");
  }
  {
    // The first window reaches the file; then the file goes and a folder takes its name, so
    // the second is never written and the first cannot be read back.
    SCOPED_TRACE("posix, file lost between the windows");
    testing::ScreenFixture t(&posix, temp.path());
    ExpectNestedWindowsComeOff(t, [&] {
      ASSERT_TRUE(temp.Exists("WinPush.tmp"));
      std::filesystem::remove(temp.path() + "WinPush.tmp");
      ASSERT_TRUE(std::filesystem::create_directory(temp.path() + "WinPush.tmp"));
    });
  }
}

// The disk is full when a window is put up: its record is cut short, but rewriting P in place
// needs no room. Nothing is told the user, the file keeps what it held for the windows below,
// and each window comes off the screen at its own pop.
TEST(WindowStack, AFullDiskLeavesTheFileAsItWas) {
  testing::ScreenFixture t;
  PaintPattern(t.console);
  const Screen before = Snapshot(t.console);
  PushWindow(t.screen, 23, 34, 25, 48);
  DrawFrame(t.screen, 1);
  const std::string held = t.files.Contents(t.WindowFile());
  // The next write fails after taking 7 bytes, which cuts the second record short.
  t.files.FailWrite({.write_number = t.files.writes() + 1, .bytes_taken = 7});
  PushWindow(t.screen, 21, 15, 23, 65);
  // What the cut record left lies past P, where no pop reads.
  EXPECT_EQ(t.files.Contents(t.WindowFile()).substr(0, held.size()), held);
  // The push still counts the window even though its record is incomplete.
  EXPECT_EQ(t.windows.depth, 2);
  DrawFrame(t.screen, 2);
  // The pop leaves the bytes before the cut record untouched and returns the window state to the
  // first window.
  PopWindow(t.screen);
  EXPECT_EQ(t.files.Contents(t.WindowFile()).substr(0, held.size()), held);
  EXPECT_EQ(t.windows.top, 23);
  PopWindow(t.screen);
  // The second pop reads the intact first record and restores the pattern.
  EXPECT_EQ(Snapshot(t.console), before);
  EXPECT_EQ(t.windows.depth, 0);
  EXPECT_FALSE(t.files.Exists(t.WindowFile()));
  // No message reached the user at any step.
  EXPECT_TRUE(t.console.reports.empty());
}

TEST(DrawFrame, DrawsTheStyleAroundABlankInside) {
  struct Case {
    int style;
    char top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
  };
  const Case kCases[] = {
      {0, ' ', ' ', ' ', ' ', ' ', ' '},
      {1, '\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},
      {2, '\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},
      {7, '\0', '\0', '\0', '\0', '\0', '\0'},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.style);
    testing::ScreenFixture t;
    t.console.MoveCursor(4, 1);
    // 240 '#' written from (4, 1) fill rows 4 to 6 and leave row 7 blank, so both the frame's
    // edges and the cells beside them show.
    t.console.WriteText(std::string(240, '#'));
    PushWindow(t.screen, 4, 10, 7, 14);
    t.console.SetColour(0, 7);
    DrawFrame(t.screen, c.style);
    const std::string top = {c.top_left, c.horizontal, c.horizontal, c.horizontal, c.top_right};
    const std::string middle = {c.vertical, ' ', ' ', ' ', c.vertical};
    const std::string bottom = {c.bottom_left, c.horizontal, c.horizontal, c.horizontal,
                                c.bottom_right};
    // Index 8 is column 9, so the seven characters cover the column left of the frame, the frame's
    // columns 10..14 and column 15.
    EXPECT_EQ(t.console.screen().RowText(4).substr(8, 7), "#" + top + "#");
    EXPECT_EQ(t.console.screen().RowText(5).substr(8, 7), "#" + middle + "#");
    EXPECT_EQ(t.console.screen().RowText(6).substr(8, 7), "#" + middle + "#");
    EXPECT_EQ(t.console.screen().RowText(7).substr(8, 7), std::string(" ") + bottom + " ");
    // The inside is blank in the current colour, 0 on 7, which is attribute 0x70.
    EXPECT_EQ(t.console.screen().CellAt(5, 12).attribute, 0x70);
    // DrawFrame leaves the cursor just past the bottom-right corner.
    EXPECT_EQ(t.console.CursorRow(), 7);
    EXPECT_EQ(t.console.CursorColumn(), 15);
  }
}

TEST(DrawFrame, NothingWithoutAWindow) {
  testing::ScreenFixture t;
  const std::string blank_row(80, ' ');
  // At depth 0 DrawFrame has no rectangle, so the screen stays blank.
  DrawFrame(t.screen, 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.console.screen().RowText(row), blank_row);
}

TEST(MoveCursorInWindow, CountsFromTheFirstInnerCell) {
  testing::ScreenFixture t;
  // With no window, coordinates are absolute and the usable columns span the whole width, 1 to 80.
  MoveCursorInWindow(t.screen, 4, 9);
  EXPECT_EQ(t.console.CursorRow(), 4);
  EXPECT_EQ(t.console.CursorColumn(), 9);
  EXPECT_EQ(WindowFirstColumn(t.screen), 1);
  EXPECT_EQ(WindowLastColumn(t.screen), 80);

  PushWindow(t.screen, 21, 3, 23, 79);
  // Inside the window (21, 3)-(23, 79) the offset is added to the corner: row 21 + 1 and column 3
  // + 2. Row 0 is the frame row itself.
  MoveCursorInWindow(t.screen, 1, 2);
  EXPECT_EQ(t.console.CursorRow(), 22);
  EXPECT_EQ(t.console.CursorColumn(), 5);
  MoveCursorInWindow(t.screen, 0, 3);
  EXPECT_EQ(t.console.CursorRow(), 21);
  EXPECT_EQ(t.console.CursorColumn(), 6);
  // The inner columns exclude the frame: left + 1 = 4 and right - 1 = 78.
  EXPECT_EQ(WindowFirstColumn(t.screen), 4);
  EXPECT_EQ(WindowLastColumn(t.screen), 78);
}

}  // namespace
}  // namespace zul
