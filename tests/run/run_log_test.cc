#include "run/run_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/print_run.h"
#include "support/test_session.h"

namespace zul {
namespace {

TEST(FaultLogLine, NamesPrinterCauseAndNextStep) {
  struct Case {
    FaultRecord record;
    std::string expected;
  };
  const Case kCases[] = {
      {{"IMPRESSORA SENSE PAPER.", "lpt1:", "/dev/usb/lp0", "No space left on device", "",
        NextStep::kRetry},
       "zulprint: lpt1: -> /dev/usb/lp0: IMPRESSORA SENSE PAPER. (No space left on device) - "
       "trying again"},
      {{"ERROR INDETERMINAT 57.", "lpt5", "|lp -o raw", "Broken pipe",
        "lp: The printer does not exist.", NextStep::kAbandon},
       "zulprint: lpt5 -> |lp -o raw: ERROR INDETERMINAT 57. (Broken pipe; lp: The printer does "
       "not exist.) - abandoned"},
      {{"CONNECTEU IMPRESSORA.", "lpt2:", "", "", "", NextStep::kAskUser},
       "zulprint: lpt2:: CONNECTEU IMPRESSORA. - a key tries again, Esc abandons"},
      {{"M", "lpt3:", "socket://[::1]:9100", "", "queue full", NextStep::kRetry},
       "zulprint: lpt3: -> socket://[::1]:9100: M (queue full) - trying again"},
      {{"IMPRESSORA SENSE PAPER.", "lpt1:", "/dev/full", "", "", NextStep::kAbandonHungUp},
       "zulprint: lpt1: -> /dev/full: IMPRESSORA SENSE PAPER. - abandoned: the terminal has hung "
       "up"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FaultLogLine(c.record), c.expected);
  }
}

TEST(SummaryLogLine, SentOrWhereAbandoned) {
  struct Case {
    RunSummary summary;
    std::string expected;
  };
  const Case kCases[] = {
      {{"lpt1:", "out.prn", false, 3, 142, 0, 0},
       "zulprint: lpt1: -> out.prn: 3 pages, 142 lines sent"},
      {{"lpt1:", "out.prn", false, 1, 1, 0, 0}, "zulprint: lpt1: -> out.prn: 1 page, 1 line sent"},
      {{"lpt1:", "out.prn", false, 0, 0, 0, 0},
       "zulprint: lpt1: -> out.prn: 0 pages, 0 lines sent"},
      {{"lpt4", "/dev/lp3", true, 2, 70, 2, 5},
       "zulprint: lpt4 -> /dev/lp3: listing abandoned at page 2, line 5"},
      {{"lpt1:", "cups:office", false, 3, 142, 0, 0, true},
       "zulprint: lpt1: -> cups:office: 3 pages, 142 lines printed"},
      {{"lpt1:", "cups:office", true, 2, 70, 2, 5, true},
       "zulprint: lpt1: -> cups:office: listing abandoned at page 2, line 5"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(SummaryLogLine(c.summary), c.expected);
  }
  EXPECT_EQ(JobQueuedLine("lpt1:", "cups:office", 42),
            "zulprint: lpt1: -> cups:office: queued as job 42");
}

// A console without a screen whose keys answer its lines; the log shows where each key was read.
class AnsweringConsole : public testing::RecordingScreen {
 public:
  bool KeysAnswerMessages() override { return true; }
  std::string ReadKey() override {
    std::string key = RecordingScreen::ReadKey();
    if (!key.empty()) reports.push_back("(key " + key + ")");
    return key;
  }
};

// A terminal that hangs up once the keys queued are read: each key is read as a key until then.
class HangingUpConsole : public testing::RecordingScreen {
 public:
  bool HungUp() override { return keys_read_ > 0 && !InputPending(); }
  std::string ReadKey() override {
    ++keys_read_;
    return RecordingScreen::ReadKey();
  }

 private:
  int keys_read_ = 0;
};

// A whole run on in-memory doubles: the printer on a print command, a fault on the first line
// of page 2 with the system's text, the message in the user's language.
template <typename ConsoleType>
std::vector<std::string> LogOfRun(const std::string& keys) {
  testing::BasicTestSession<ConsoleType> t;
  t.env.Set("ZULTMP", "/s");
  t.env.Set("ZULTERM", "/s");
  t.files.AddFile("/s/VaroTerm.ini", "[Sistema]\r\nSortida=1\r\nIdioma=SPA\r\n");
  t.files.AddFile("/s/ZULPRINT.INI", "[Dispositius]\r\nlpt1=|lp -o raw\r\n");
  t.files.AddFile("/s/zulprint.tmp",
                  "PAGE 66\r\n1,a,1\r\n1,b,2\r\nPAGE 66\r\n1,c,1\r\n1,ddddddddd,1\r\n");
  // Small output goes in one write at the end, so the first write fails.
  t.printers.FailWrite({1, Fault::kDeviceIo, 10, 2});
  t.printers.SetFaultCause("Broken pipe");
  t.console.QueueKeys(keys);
  PrintRun(t.session);
  return t.console.reports;
}

TEST(RunLog, FaultsAndSummaryOfARun) {
  const std::string kFault =
      "zulprint: lpt1: -> |lp -o raw: ERROR INDETERMINADO 57. LLAME A SU DISTRIBUIDOR. "
      "(Broken pipe)";
  // The printer takes 10 bytes of each failed write: the first fails in line "c", the retry
  // in line "ddddddddd", the second line of page 2.
  EXPECT_EQ(LogOfRun<testing::RecordingScreen>("xy"),
            (std::vector<std::string>{kFault + " - trying again", kFault + " - trying again",
                                      "zulprint: lpt1: -> |lp -o raw: 2 pages, 5 lines sent"}));
  EXPECT_EQ(LogOfRun<testing::RecordingScreen>("x\x1b"),
            (std::vector<std::string>{
                kFault + " - trying again", kFault + " - abandoned",
                "zulprint: lpt1: -> |lp -o raw: listing abandoned at page 2, line 2"}));
  // Whoever answers reads the line before the key is read; the answer has a line of its own.
  EXPECT_EQ(LogOfRun<AnsweringConsole>("x\x1b"),
            (std::vector<std::string>{
                kFault + " - a key tries again, Esc abandons", "(key x)",
                "zulprint: lpt1: -> |lp -o raw: trying again",
                kFault + " - a key tries again, Esc abandons", "(key \x1b)",
                "zulprint: lpt1: -> |lp -o raw: abandoned",
                "zulprint: lpt1: -> |lp -o raw: listing abandoned at page 2, line 2"}));
  // After the hang-up nobody is asked: the fault is given up, and the log says why.
  EXPECT_EQ(LogOfRun<HangingUpConsole>("x"),
            (std::vector<std::string>{
                kFault + " - trying again", kFault + " - abandoned: the terminal has hung up",
                "zulprint: lpt1: -> |lp -o raw: listing abandoned at page 2, line 2"}));
}

}  // namespace
}  // namespace zul
