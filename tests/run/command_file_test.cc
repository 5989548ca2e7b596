#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files_memory.h"
#include "run/print_run.h"
#include "screen/screen_buffer.h"

namespace zul {
namespace {

// Remembers what the screen showed when the program first waited for a key.
class SnapshotConsole : public ScreenBuffer {
 public:
  std::string ReadKey() override {
    if (rows_.empty()) {
      for (int row = 1; row <= kRows; ++row) rows_.push_back(RowText(row));
    }
    return ScreenBuffer::ReadKey();
  }
  // Row 23 as the screen was first drawn: the status window's top line.
  void Refresh() override {
    if (first_drawn_row_23_.empty()) first_drawn_row_23_ = RowText(23);
  }
  const std::vector<std::string>& rows() const { return rows_; }
  const std::string& first_drawn_row_23() const { return first_drawn_row_23_; }

 private:
  std::vector<std::string> rows_;
  std::string first_drawn_row_23_;
};

class CommandFileTest : public ::testing::Test {
 protected:
  CommandFileTest() {
    env_.Set("ZULTMP", "/s");
    env_.Set("ZULTERM", "/s");
    env_.Set("ZULEXE", "/bin/");
    files_.AddFile("/s/VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  }
  void Run() {
    Session session({env_, files_, processes_, clock_, console_, printers_});
    PrintRun(session);
  }

  MemoryEnvironment env_;
  MemoryFileSystem files_;
  RecordingProcessRunner processes_;
  ManualClock clock_;
  SnapshotConsole console_;
  MemoryPrinterDevices printers_;
};

TEST_F(CommandFileTest, FaultPromptStandsOverTheStatusWindowWithCurrentCounters) {
  files_.AddFile("/s/zulprint.tmp", "PAGE 66\r\n1,a,1\r\n1,b,1\r\n");
  printers_.FailWrite({1, 27, 0, 1});
  console_.QueueKeys("\x1b");
  Run();
  ASSERT_EQ(console_.rows().size(), 25u);
  const std::vector<std::string>& rows = console_.rows();
  // The box covers rows 21 to 23, columns 15 to 65.
  EXPECT_EQ(rows[20].substr(14, 51), "\xda" + std::string(49, '\xc4') + "\xbf");
  EXPECT_EQ(rows[21].substr(14, 51), "\xb3 IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. \xb3");
  EXPECT_EQ(rows[22].substr(14, 51), "\xc0" + std::string(49, '\xc4') + "\xd9");
  // Below it the status window counts page 1, line 2.
  EXPECT_EQ(rows[23].substr(33, 15),
            "\xb3 "
            "    1 /   2"
            " \xb3");
  EXPECT_EQ(rows[24].substr(33, 15), "\xc0" + std::string(13, '\xc4') + "\xd9");
}

TEST_F(CommandFileTest, StatusWindowHeadingAndScreenRestoredAfterTheRun) {
  files_.AddFile("/s/zulprint.tmp", "1,a,1\r\n");
  printers_.FailWrite({1, 25, 0, 1});
  console_.QueueKeys("x");
  Run();
  EXPECT_EQ(console_.first_drawn_row_23().substr(33, 15), "\xda\xc4  PAG / LIN\xc4\xbf");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(console_.RowText(row), std::string(80, ' '));
  EXPECT_FALSE(files_.Exists("/s/WinPush.tmp"));
}

TEST_F(CommandFileTest, RetryGivesTheBytesOfAnUndisturbedRun) {
  struct Case {
    size_t bytes_taken;
    std::string expected;
  };
  // Two writes fail, each after the printer took `bytes_taken` bytes. A unit that the printer
  // took in part is sent again whole, as a write of its own would be.
  const Case kCases[] = {{0, "a\r\nb\r\n\f"}, {1, "a\r\r\nb\r\n\f"}, {2, "a\r\r\nb\r\n\f"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes_taken);
    MemoryPrinterDevices printers;
    printers.FailWrite({1, 24, c.bytes_taken, 2});
    files_.AddFile("/s/zulprint.tmp", "PAGE 66\r\n1,a,1\r\n1,b,1\r\n");
    SnapshotConsole console;
    console.QueueKeys("xy");
    Session session({env_, files_, processes_, clock_, console, printers});
    PrintRun(session);
    EXPECT_EQ(printers.output(), c.expected);
    EXPECT_EQ(console.alerts(), 2);
  }
}

TEST_F(CommandFileTest, EscAbandonsTheRunButStillFinishesAndSendsMail) {
  files_.AddFile("/s/ZULPRINT.INI", "[Entrada]\r\nPerCorreu=1\r\n");
  files_.AddFile("/s/zulprint.tmp", "PAGE 66\r\n1,a,1\r\n1,b,1\r\n");
  printers_.FailWrite({1, 27, 0, 1});
  console_.QueueKeys("\x1b");
  Run();
  // The abandoned line is written once more at the final page end; "b" is never printed.
  EXPECT_EQ(printers_.output(), "a\f");
  EXPECT_EQ(processes_.started(), std::vector<std::string>{"/bin/ZULEML"});
}

TEST_F(CommandFileTest, MissingCommandFileStillOpensAndClosesTheDevice) {
  Run();
  EXPECT_EQ(printers_.output(), "");
  EXPECT_EQ(printers_.opened().path, "/dev/lp0");
  EXPECT_TRUE(console_.rows().empty());
}

}  // namespace
}  // namespace zul
