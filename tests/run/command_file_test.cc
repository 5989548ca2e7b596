#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/memory_printer.h"
#include "run/print_run.h"
#include "support/test_session.h"

namespace zul {
namespace {

// Also keeps row 23 as the screen was first drawn: the status window's top line.
class StatusSnapshotConsole : public testing::SnapshotConsole {
 public:
  void Refresh() override {
    if (first_drawn_row_23_.empty()) first_drawn_row_23_ = screen().RowText(23);
  }
  const std::string& first_drawn_row_23() const { return first_drawn_row_23_; }

 private:
  std::string first_drawn_row_23_;
};

using RunSession = testing::BasicTestSession<StatusSnapshotConsole>;

// A session folder /s with the printer on the first port and the e-mail sender in /bin/.
void PrepareSession(RunSession& t) {
  t.env.Set("ZULTMP", "/s");
  t.env.Set("ZULTERM", "/s");
  t.env.Set("ZULEXE", "/bin/");
  t.files.AddFile("/s/VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
}

class CommandFileTest : public ::testing::Test {
 protected:
  CommandFileTest() { PrepareSession(t_); }
  void Run() { PrintRun(t_.session); }

  RunSession t_;
};

TEST_F(CommandFileTest, FaultPromptStandsOverTheStatusWindowAtTheFailedLine) {
  t_.files.AddFile("/s/zulprint.tmp", "PAGE 66\r\n1,a,1\r\n1,b,1\r\n");
  t_.printers.FailWrite({1, Fault::kOutOfPaper, 0, 1});
  t_.console.QueueKeys("\x1b");
  Run();
  ASSERT_EQ(t_.console.rows().size(), 25u);
  const std::vector<std::string>& rows = t_.console.rows();
  // The box covers rows 21 to 23, columns 15 to 65.
  EXPECT_EQ(rows[20].substr(14, 51), "\xda" + std::string(49, '\xc4') + "\xbf");
  EXPECT_EQ(rows[21].substr(14, 51), "\xb3 IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. \xb3");
  EXPECT_EQ(rows[22].substr(14, 51), "\xc0" + std::string(49, '\xc4') + "\xd9");
  // Below it the status window shows where the printer stopped: page 1 before its first line,
  // though both lines were read before the output went to the printer.
  EXPECT_EQ(rows[23].substr(33, 15),
            "\xb3 "
            "    1 /   0"
            " \xb3");
  EXPECT_EQ(rows[24].substr(33, 15), "\xc0" + std::string(13, '\xc4') + "\xd9");
}

TEST(CommandFile, StatusWindowShowsTheLineWhereThePrinterStopped) {
  struct Case {
    size_t bytes_taken;  // the printer receives "a\r\nb\r\n\fc\r\nd\r\n" in one write
    std::string counters;
  };
  const Case kCases[] = {
      {0, "    1 /   0"}, {4, "    1 /   1"}, {8, "    2 /   0"}, {11, "    2 /   1"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes_taken);
    RunSession t;
    PrepareSession(t);
    t.files.AddFile("/s/zulprint.tmp",
                    "PAGE 66\r\n1,a,1\r\n1,b,1\r\nPAGE 66\r\n1,c,1\r\n1,d,1\r\n");
    t.printers.FailWrite({1, Fault::kOutOfPaper, c.bytes_taken, 1});
    t.console.QueueKeys("x");
    PrintRun(t.session);
    ASSERT_EQ(t.console.rows().size(), 25u);
    EXPECT_EQ(t.console.rows()[23].substr(35, 11), c.counters);
  }
}

TEST_F(CommandFileTest, StatusWindowHeadingAndScreenRestoredAfterTheRun) {
  t_.files.AddFile("/s/zulprint.tmp", "1,a,1\r\n");
  t_.printers.FailWrite({1, Fault::kPrinterFault, 0, 1});
  t_.console.QueueKeys("x");
  Run();
  EXPECT_EQ(t_.console.first_drawn_row_23().substr(33, 15), "\xda\xc4  PAG / LIN\xc4\xbf");
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(t_.console.screen().RowText(row), std::string(80, ' '));
  EXPECT_FALSE(t_.files.Exists("/s/WinPush.tmp"));
}

TEST(CommandFile, RetryGivesTheBytesOfAnUndisturbedRun) {
  struct Case {
    std::string name;
    MemoryPrinter::Failure failure;  // twice
    MemoryPrinter::CloseFailure close_failure;
    std::vector<std::string> jobs;
  };
  const std::string kListing = "a\r\nb\r\n\f";
  const Case kCases[] = {
      {"refused", {1, Fault::kNoAnswer, 0, 2}, {}, {kListing}},
      {"inside a line end", {1, Fault::kNoAnswer, 2, 2}, {}, {kListing}},
      // A job that ended is useless: the listing goes again whole as a new job.
      {"the job ends", {1, Fault::kPrinterFault, 2, 2, true}, {}, {"a\r", "a\r", kListing}},
      {"delivery fails at the close",
       {},
       {Fault::kDeviceIo, 2, "lp: stopped"},
       {kListing, kListing, kListing}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RunSession t;
    PrepareSession(t);
    t.printers.FailWrite(c.failure);
    t.printers.printer().FailClose(c.close_failure);
    t.files.AddFile("/s/zulprint.tmp", "PAGE 66\r\n1,a,1\r\n1,b,1\r\n");
    t.console.QueueKeys("xy");
    PrintRun(t.session);
    const std::vector<MemoryPrinter::Job>& jobs = t.printers.printer().jobs();
    ASSERT_EQ(jobs.size(), c.jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
      EXPECT_EQ(jobs[i].bytes, c.jobs[i]);
      EXPECT_EQ(jobs[i].delivered, i + 1 == jobs.size());
    }
    EXPECT_EQ(t.console.alerts(), 2);
  }
}

TEST_F(CommandFileTest, EscEndsTheRunAtOnceAndStillSendsMail) {
  t_.files.AddFile("/s/ZULPRINT.INI", "[Entrada]\r\nPerCorreu=1\r\n");
  t_.files.AddFile("/s/zulprint.tmp", "PAGE 66\r\n1,a,1\r\n1,b,1\r\n");
  t_.printers.FailWrite({1, Fault::kOutOfPaper, 1, 1});
  t_.console.QueueKeys("\x1b");
  Run();
  // No page end, no second try: the printer keeps what it took.
  EXPECT_EQ(t_.printers.output(), "a");
  EXPECT_TRUE(t_.printers.printer().jobs()[0].aborted);
  EXPECT_EQ(t_.printers.printer().writes(), 1);
  EXPECT_EQ(t_.processes.started(), std::vector<std::string>{"/bin/ZULEML"});
}

TEST_F(CommandFileTest, NoLineIsHandledAfterAnAbandonFoundAtAPageEnd) {
  // The long page end of the second PAGE line fills the output enough to send it, so the fault
  // of line "a" is met there; the next PAGE and "b" never happen.
  t_.files.AddFile("/s/zulprint.tmp", "PAGE 30000\r\n1,a,1\r\nPAGE 30000\r\nPAGE 66\r\n1,b,1\r\n");
  t_.printers.FailWrite({1, Fault::kOutOfPaper, 0, 1});
  t_.console.QueueKeys("\x1b");
  Run();
  EXPECT_EQ(t_.printers.output(), "");
  EXPECT_EQ(t_.printers.printer().writes(), 1);
  EXPECT_EQ(t_.console.alerts(), 1);
}

TEST_F(CommandFileTest, MissingCommandFileOpensNothingForOutput) {
  Run();
  EXPECT_EQ(t_.printers.opened().kind, nullptr);
  EXPECT_TRUE(t_.printers.printer().jobs().empty());
  EXPECT_EQ(
      t_.console.reports,
      std::vector<std::string>{"zulprint: no print command file /s/zulprint.tmp; nothing printed"});
}

}  // namespace
}  // namespace zul
