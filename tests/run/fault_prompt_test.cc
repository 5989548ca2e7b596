/*
 * Tests PrinterFaultPrompt. The prompt draws a framed fault message in the middle of the bottom
 * rows, alerts once and waits for one input. Esc answers abandon, and any other key or a mouse
 * release answers retry. Afterwards every cell, the cursor and the mouse reporting are as they
 * were before. PromptSetting fills the screen with a varied pattern so that any cell left changed
 * shows up. Each test checks the rows the snapshot console kept while the box was up against cells
 * read after Handle returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/fault_recovery.h"
#include "support/test_session.h"

namespace zul {
namespace {

using namespace std::string_literals;

// A session whose screen is filled with a pattern of characters and colours.
struct PromptSetting : testing::BasicTestSession<testing::SnapshotConsole> {
  // Each cell gets the colours column % 16 and row % 8 and the character '0' + (row + column) %
  // 40, so row 1, column 1 shows '2'. Neighbouring cells therefore differ.
  PromptSetting() {
    session.settings.TempDir = "/tmp/session/";
    files.AddDirectory("/tmp/session/");
    for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
      for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
        console.SetColour(column % 16, row % 8);
        console.MoveCursor(row, column);
        console.WriteText(std::string(1, static_cast<char>('0' + (row + column) % 40)));
      }
    }
    // The cursor is left at row 3, column 7, so that its restoration can be checked.
    console.MoveCursor(3, 7);
  }

  // Row by row, so that two snapshots compare cell for cell.
  std::vector<Cell> Cells() const {
    std::vector<Cell> cells;
    for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
      for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
        cells.push_back(console.screen().CellAt(row, column));
      }
    }
    return cells;
  }
};

TEST(PrinterFaultPrompt, RetriesOnAnyKeyButEsc) {
  struct Case {
    const char* name;
    std::string key;
    ModifierState held;
    bool retry;
  };
  const Case kCases[] = {
      {"Esc", "\x1b", {}, false},
      {"letter", "x", {}, true},
      {"Enter", "\r", {}, true},
      {"F1", "\0\x3B"s, {}, true},
      // The calculator opens, is left with the Esc of the used-up input, and its key arrives.
      {"Alt+X", "\0\x2D"s, {.left_alt = true}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PromptSetting setting;
    const std::vector<Cell> before = setting.Cells();
    setting.console.QueueInput({c.key, c.held});
    PrinterFaultPrompt prompt(setting.session.screen, setting.session.keys, Language::kCatalan);

    // Whatever the key, there is exactly one alert, the screen and cursor come back, and no input
    // is left pending for later reads.
    EXPECT_EQ(prompt.Handle({.number = Fault::kOutOfPaper}) == FaultAnswer::kRetry, c.retry);
    EXPECT_EQ(setting.console.alerts(), 1);
    EXPECT_EQ(setting.Cells(), before);
    EXPECT_EQ(setting.console.CursorRow(), 3);
    EXPECT_EQ(setting.console.CursorColumn(), 7);
    EXPECT_FALSE(setting.console.InputPending());
  }
}

TEST(PrinterFaultPrompt, RetriesOnAMouseRelease) {
  PromptSetting setting;
  setting.console.SetMousePresent(true);
  setting.console.QueueInput({"\xff\xff\x08\x01", {}, 5, 10});
  PrinterFaultPrompt prompt(setting.session.screen, setting.session.keys, Language::kCatalan);
  EXPECT_EQ(prompt.Handle({.number = Fault::kNoAnswer}), FaultAnswer::kRetry);
  // The prompt turns mouse reporting off again before it returns.
  EXPECT_FALSE(setting.console.mouse_reporting());
}

TEST(PrinterFaultPrompt, ShowsTheMessageInABoxNearTheBottom) {
  struct Case {
    std::string language;
    Fault fault;
    int left;  // the box's left frame column
    std::vector<std::string> rows;
  };
  // The box is the text length plus 4 wide: a frame column and a space on each side. Its left
  // column is (80 - width) / 2 + 1 in integer arithmetic. For 47 characters the width is 51 and
  // the left column is 14 + 1 = 15. For 43 characters the width is 47 and the left column is 16 +
  // 1 = 17. The language "   " gives Catalan text.
  const Case kCases[] = {
      // 47 characters: columns 15 to 65, the text from column 17.
      {"   ",
       Fault::kOutOfPaper,
       15,
       {"\xDA" + std::string(49, '\xC4') + "\xBF",
        "\xB3 IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. \xB3",
        "\xC0" + std::string(49, '\xC4') + "\xD9"}},
      // 48 characters: columns 15 to 66.
      {"SPA",
       Fault::kDeviceIo,
       15,
       {"\xDA" + std::string(50, '\xC4') + "\xBF",
        "\xB3 ERROR INDETERMINADO 57. LLAME A SU DISTRIBUIDOR. \xB3",
        "\xC0" + std::string(50, '\xC4') + "\xD9"}},
      // 43 characters: columns 17 to 63.
      {"SPA",
       Fault::kOutOfPaper,
       17,
       {"\xDA" + std::string(45, '\xC4') + "\xBF",
        "\xB3 IMPRESORA SIN PAPEL. PULSE CUALQUIER TECLA. \xB3",
        "\xC0" + std::string(45, '\xC4') + "\xD9"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.language + " " + std::to_string(FaultNumber(c.fault)));
    PromptSetting setting;
    const std::string row_20 = setting.console.screen().RowText(20);
    const std::string row_22 = setting.console.screen().RowText(22);
    const std::string row_24 = setting.console.screen().RowText(24);
    setting.console.QueueKeys("x");
    PrinterFaultPrompt prompt(setting.session.screen, setting.session.keys,
                              LanguageOfCode(c.language));
    EXPECT_EQ(prompt.Handle({.number = c.fault}), FaultAnswer::kRetry);

    const std::vector<std::string>& shown = setting.console.rows();
    ASSERT_EQ(shown.size(), 25u);
    // The frame column is counted from 1 on screen, but the row strings are indexed from 0.
    const size_t left = static_cast<size_t>(c.left - 1);
    const size_t width = c.rows[0].size();
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE("row " + std::to_string(21 + i));
      EXPECT_EQ(shown[20 + i].substr(left, width), c.rows[i]);
    }
    // Around the box the screen is untouched.
    EXPECT_EQ(shown[19], row_20);
    EXPECT_EQ(shown[21].substr(0, left), row_22.substr(0, left));
    EXPECT_EQ(shown[21].substr(left + width), row_22.substr(left + width));
    EXPECT_EQ(shown[23], row_24);
  }
}

// The printer's words add a second text line, so the box grows to four rows. The box width follows
// the longer line: 54 + 4 = 58, and the left column is (80 - 58) / 2 + 1 = 12. The shorter line is
// padded with spaces to the same width.
TEST(PrinterFaultPrompt, ShowsThePrintersOwnWordsUnderTheMessage) {
  PromptSetting setting;
  setting.console.QueueKeys("x");
  PrinterFaultPrompt prompt(setting.session.screen, setting.session.keys, Language::kCatalan);
  PrinterFault fault;
  fault.number = Fault::kDeviceIo;
  fault.printer_words = "lp: Destination \"office\" is not accepting jobs.";
  EXPECT_EQ(prompt.Handle(fault), FaultAnswer::kRetry);
  const std::vector<std::string>& shown = setting.console.rows();
  ASSERT_EQ(shown.size(), 25u);
  // Two lines of text, the longer 54 characters: rows 21 to 24, columns 12 to 69.
  EXPECT_EQ(shown[20].substr(11, 58), "\xDA" + std::string(56, '\xC4') + "\xBF");
  EXPECT_EQ(shown[21].substr(11, 58),
            "\xB3 ERROR INDETERMINAT 57. TRUQUEU AL VOSTRE DISTRIBU\xD8"
            "DOR. \xB3");
  EXPECT_EQ(shown[22].substr(11, 58), "\xB3 lp: Destination \"office\" is not accepting jobs." +
                                          std::string(8, ' ') + "\xB3");
  EXPECT_EQ(shown[23].substr(11, 58), "\xC0" + std::string(56, '\xC4') + "\xD9");
}

}  // namespace
}  // namespace zul
