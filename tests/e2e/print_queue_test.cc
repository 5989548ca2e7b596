// zulprint through real print queues: a scheduler of the test's own
// (support/print_scheduler.h) whose queues have test backends, reached through `lp` as a print
// command and as the printer targets "cups:" and "ipp://".
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "printer/ipp_address.h"
#include "printer/ipp_client_cups.h"
#include "support/delay_relay.h"
#include "support/live_program.h"
#include "support/print_scheduler.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// One page with two lines; the second line's bytes are above 0x7f and reach the printer unchanged,
// as kPrinted shows, while the log's messages below are UTF-8.
constexpr char kListing[] = "PAGE 66\r\n1,Total,1\r\n1,\xe9t\xe9,1\r\n";
// The printer bytes of kListing with the profile below: the page start, both lines, a form feed.
constexpr char kPrinted[] = "\x1b@Total\r\n\xe9t\xe9\r\n\f";

// The messages as the log writes them, in the locale's UTF-8.
constexpr char kNoPaper[] = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";
// The accented letter is two bytes here because the log writes in the locale's UTF-8, not in the
// listing's one-byte form.
constexpr char kOffLine[] = "IMPRESSORA FORA DE L\xc3\x8dNIA. POLSEU QUALSEVOL TECLA.";

// Each test gets its own scheduler and session folder, built before SetUp runs.
class PrintQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A machine that cannot start the scheduler skips the test rather than failing it.
    if (!scheduler_.trouble().empty()) GTEST_SKIP() << scheduler_.trouble();
    // Every test relies on the pass-through queue "zulq", whose output is the exact bytes zulprint
    // sent.
    ASSERT_TRUE(scheduler_.AddQueue("zulq", PrintScheduler::kPassThrough)) << scheduler_.Log();
  }

  // Starts zulprint on `commands`, printing on `target`; keys come from the test.
  std::unique_ptr<LiveProgram> Start(const std::string& target, const std::string& commands,
                                     std::vector<std::string> environment = {},
                                     std::vector<std::string> arguments = {}) {
    session_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    session_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=" + target + "\r\nEspera=20\r\n");
    // Eleven empty "00" slots, then "02" followed by its two bytes, Esc and '@'; kPrinted starts
    // with them as the page start, just as the golden test's "03" precedes three bytes.
    session_.Write("Printer.cfg", std::string(22, '0') + "02\x1b@");
    session_.Write("zulprint.tmp", commands);
    LiveProgram::Options options;
    options.program = ZULPRINT_BIN;
    options.arguments = std::move(arguments);
    options.environment = SessionEnvironment(session_.path());
    // HOME points at the session folder rather than at the account running the tests.
    options.environment.push_back("HOME=" + session_.path());
    // Per-test entries come last, after the session's own.
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    options.working_dir = session_.path();
    options.stderr_path = session_.path() + "log.txt";
    // The program is already running; the caller owns it and ends it through Finish.
    return std::make_unique<LiveProgram>(options);
  }

  // Waits for zulprint to end with status 0; what it logged.
  std::string Finish(LiveProgram& zulprint) {
    // Ending the input first lets a run stuck at a fault end: the closed input answers any further
    // fault with Esc, which abandons.
    zulprint.EndInput();
    LiveProgram::Ending ending = zulprint.Wait(seconds(60));
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.exit_status, 0);
    // Read only after the exit, so the log is complete.
    return Log();
  }

  // Prints `commands` on `target` without a key to answer: a fault abandons.
  std::string Print(const std::string& target, const std::string& commands = kListing,
                    std::vector<std::string> environment = {}) {
    // Finish follows at once, so no key is ever typed and the first fault meets the ended input.
    auto zulprint = Start(target, commands, std::move(environment));
    return Finish(*zulprint);
  }

  std::string Log() const { return session_.Read("log.txt"); }
  // Rereads the file on each call, so it can be polled inside WaitFor.
  bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
  std::string Queue(const std::string& name) const {
    // For example Queue("zulq") gives "cups:zulq@" followed by the scheduler's server.
    return "cups:" + name + "@" + scheduler_.server();
  }

  PrintScheduler scheduler_;
  TempDir session_;
};

TEST_F(PrintQueueTest, LpGetsTheBytesAndARejectingQueueIsAFault) {
  const std::string lp = "|lp -h " + scheduler_.server() + " -d zulq -o raw";
  const std::string log = Print(lp);
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  // lp only hands the job over, so the bytes can reach the queue after zulprint has ended; this
  // polls until at least that many bytes are there.
  EXPECT_TRUE(
      WaitFor([&] { return scheduler_.Output("zulq").size() >= std::string(kPrinted).size(); },
              seconds(20)))
      << scheduler_.Log();
  EXPECT_EQ(scheduler_.Output("zulq"), kPrinted);

  ASSERT_EQ(scheduler_.Tool("/usr/sbin/cupsreject", {"zulq"}), 0);
  const std::string rejected = Print(lp, "1,Refused,1\r\n");
  // The rejecting queue makes lp fail, which the log reports as error 57 with the scheduler's
  // words.
  EXPECT_NE(rejected.find("ERROR INDETERMINAT 57."), std::string::npos) << rejected;
  EXPECT_NE(rejected.find("not accepting jobs"), std::string::npos) << rejected;
  EXPECT_NE(rejected.find("abandoned"), std::string::npos) << rejected;
  // Gives a late job time to arrive, so the equality below shows the refused listing never reached
  // the queue.
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(scheduler_.Output("zulq"), kPrinted);
}

TEST_F(PrintQueueTest, TheQueueGetsExactlyTheBytesThroughCupsAndIpp) {
  // The queue's output is cumulative, so each case appends one more copy of kPrinted.
  std::string expected;
  struct Case {
    std::string target;
    std::vector<std::string> environment;
  };
  // The same queue three ways: by name with the server from CUPS_SERVER, by name with the server
  // in the target, and as an IPP address.
  const Case kCases[] = {
      {"cups:zulq", {"CUPS_SERVER=" + scheduler_.server()}},
      {Queue("zulq"), {}},
      {"ipp://" + scheduler_.server() + "/printers/zulq", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.target);
    const std::string log = Print(c.target, kListing, c.environment);
    expected += kPrinted;
    // Printed means the job is completed: the bytes are there when zulprint ends.
    EXPECT_EQ(scheduler_.Output("zulq"), expected) << log << scheduler_.Log();
    EXPECT_NE(log.find(": queued as job "), std::string::npos) << log;
    // One PAGE and two lines in kListing give "1 page, 2 lines".
    EXPECT_NE(log.find(": 1 page, 2 lines printed"), std::string::npos) << log;
  }
}

TEST_F(PrintQueueTest, CopiesOfAListingAgainAreOneJobOfWholeSets) {
  Print(Queue("zulq"));
  ASSERT_EQ(scheduler_.Output("zulq"), kPrinted);
  // An empty command file and --reprint with two copies; the queue then holds the first print plus
  // two more, three in all.
  auto reprint = Start(Queue("zulq"), "", {}, {"--reprint", "--copies", "2"});
  const std::string log = Finish(*reprint);
  EXPECT_EQ(scheduler_.Output("zulq"), std::string(kPrinted) + kPrinted + kPrinted) << log;
  const size_t queued = log.find(": queued as job ");
  ASSERT_NE(queued, std::string::npos) << log;
  // Searching again past the first match finds nothing only if the reprint queued a single job.
  EXPECT_EQ(log.find(": queued as job ", queued + 1), std::string::npos) << log;
  // Two copies of one page and two lines each.
  EXPECT_NE(log.find(": 2 pages, 4 lines printed"), std::string::npos) << log;
}

TEST_F(PrintQueueTest, OutOfPaperIsToldWithThePrinterWordsAndAKeyWaitsForThePaper) {
  // The printer's words come before its state, so that whenever zulprint sees the state, the
  // words are there to show with it.
  ASSERT_TRUE(scheduler_.AddQueue("paper",
                                  "echo 'INFO: Load paper in tray 1' >&2\n"
                                  "echo 'STATE: +media-empty-error' >&2\n"
                                  "while [ ! -e \"$flags/paper\" ]; do sleep 0.1; done\n"
                                  "echo 'STATE: -media-empty-error' >&2\n" +
                                      std::string(PrintScheduler::kPassThrough)));
  auto zulprint = Start(Queue("paper"), kListing);
  ASSERT_TRUE(
      WaitFor([&] { return Logged(std::string(kNoPaper) + " (Load paper in tray 1) - a key"); },
              seconds(30)))
      << Log() << scheduler_.Log();
  // The key is typed while the paper is still missing; the retry has to wait for the state to
  // clear rather than fault again.
  zulprint->Type("x");
  EXPECT_TRUE(WaitFor([&] { return Logged(": trying again"); }, seconds(10))) << Log();
  // The flag lets the backend clear the error and pass the bytes through.
  scheduler_.SetFlag("paper");
  EXPECT_TRUE(WaitFor([&] { return Logged("printed"); }, seconds(30))) << Log();
  const std::string log = Finish(*zulprint);
  EXPECT_EQ(scheduler_.Output("paper"), kPrinted);
  // Told once: the key waited for the paper instead of asking again.
  EXPECT_EQ(log.find(kNoPaper), log.rfind(kNoPaper)) << log;
}

TEST_F(PrintQueueTest, AJamThatCancelsTheJobIsAFaultAndTheRetryPrintsTheListingAgain) {
  // The backend fails its first job with a jam and exit status 5, leaving a marker, so every later
  // job passes through.
  ASSERT_TRUE(scheduler_.AddQueue("jam",
                                  "if [ ! -e \"$flags/jammed\" ]; then\n"
                                  "  : > \"$flags/jammed\"\n"
                                  "  echo 'STATE: +media-jam-error' >&2\n"
                                  "  echo 'ERROR: Paper jam' >&2\n"
                                  "  echo 'STATE: -media-jam-error' >&2\n"
                                  "  exit 5\n"
                                  "fi\n" +
                                      std::string(PrintScheduler::kPassThrough)));
  auto zulprint = Start(Queue("jam"), kListing);
  // Typed early: the key waits in the input until the jam fault asks for one.
  zulprint->Type("x");
  EXPECT_TRUE(WaitFor([&] { return Logged("printed"); }, seconds(40))) << Log() << scheduler_.Log();
  const std::string log = Finish(*zulprint);
  EXPECT_NE(log.find("ERROR INDETERMINAT 72."), std::string::npos) << log;
  EXPECT_NE(log.find("Paper jam"), std::string::npos) << log;
  // Two different positions mean at least two jobs were queued, the failed one and the retry.
  EXPECT_NE(log.find("queued as job"), log.rfind("queued as job")) << log;
  // One copy only: the jammed job ended before its bytes were passed on.
  EXPECT_EQ(scheduler_.Output("jam"), kPrinted);
}

TEST_F(PrintQueueTest, EscCancelsAHangingJob) {
  // The backend marks that it started and then never finishes.
  ASSERT_TRUE(scheduler_.AddQueue("hang", ": > \"$flags/started\"\nexec sleep 600\n"));
  auto zulprint = Start(Queue("hang"), kListing);
  ASSERT_TRUE(WaitFor([&] { return scheduler_.Flag("started"); }, seconds(30)))
      << Log() << scheduler_.Log();
  zulprint->Type("\x1b");
  // An Esc the input gives as it ends was not typed: the input stays open until zulprint ends.
  EXPECT_TRUE(WaitFor([&] { return Logged("listing abandoned"); }, seconds(10))) << Log();
  const std::string log = Finish(*zulprint);
  EXPECT_NE(log.find("listing abandoned"), std::string::npos) << log;
  const size_t queued = log.find("queued as job ");
  ASSERT_NE(queued, std::string::npos) << log;
  // 14 is the length of "queued as job ", so atoi reads the number that follows.
  const int job = std::atoi(log.c_str() + queued + 14);
  SteadyClock clock;
  CupsIppClient client(ParseIppAddress(Queue("hang")).address, clock, 10);
  IppJobStatus status;
  // Asks the scheduler directly until the job reports canceled.
  EXPECT_TRUE(
      WaitFor([&] { return client.GetJob(job, &status).ok() && status.state == kJobCanceled; },
              seconds(10)));
  // Nothing was printed because the backend never passed any bytes on.
  EXPECT_EQ(scheduler_.Output("hang"), "");
}

// The queue deleted while its job waits: a fault with the scheduler's words, and the key that
// tries again meets the missing queue again, a fault each time, never a silent wait.
TEST_F(PrintQueueTest, AQueueDeletedMidJobIsAFaultEachTime) {
  ASSERT_TRUE(scheduler_.AddQueue("doomed", ": > \"$flags/started\"\nexec sleep 600\n"));
  auto zulprint = Start(Queue("doomed"), kListing);
  ASSERT_TRUE(WaitFor([&] { return scheduler_.Flag("started"); }, seconds(30)))
      << Log() << scheduler_.Log();
  // Deletes the queue while its job is still running in the backend.
  ASSERT_EQ(scheduler_.Tool("/usr/sbin/lpadmin", {"-x", "doomed"}), 0);
  const std::string fault = "ERROR INDETERMINAT 68.";
  ASSERT_TRUE(WaitFor([&] { return Logged(fault); }, seconds(30))) << Log();
  zulprint->Type("x");
  // Different first and last positions show that the retry met the missing queue and faulted a
  // second time.
  EXPECT_TRUE(WaitFor([&] { return Log().find(fault) != Log().rfind(fault); }, seconds(30)))
      << Log();
  const std::string log = Finish(*zulprint);
  // Finish ends the input, which abandons at the next fault.
  EXPECT_NE(log.find("listing abandoned"), std::string::npos) << log;
}

// Every reply of the scheduler paused 0.3 s half way, as on a slow network or a busy scheduler:
// the listing prints, with no fault.
TEST_F(PrintQueueTest, RepliesThatPauseHalfWayAreWaitedFor) {
  // The relay stands between zulprint and the scheduler's port and pauses each reply.
  DelayRelay relay(scheduler_.port(), milliseconds(300));
  const std::string log = Print("cups:zulq@" + relay.server());
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_NE(log.find(" printed\n"), std::string::npos) << log;
  // More than two held replies show the pauses really happened during the run.
  EXPECT_GT(relay.held(), 2);
  EXPECT_EQ(scheduler_.Output("zulq"), kPrinted);
}

TEST_F(PrintQueueTest, APausedQueueIsOffLineWithTheAdministratorsReasonUntilItIsEnabled) {
  // The reason given here is the one the fault message must show in parentheses.
  ASSERT_EQ(scheduler_.Tool("/usr/sbin/cupsdisable", {"-r", "Maintenance until noon", "zulq"}), 0);
  auto zulprint = Start(Queue("zulq"), kListing);
  ASSERT_TRUE(
      WaitFor([&] { return Logged(std::string(kOffLine) + " (Maintenance until noon) - a key"); },
              seconds(30)))
      << Log() << scheduler_.Log();
  zulprint->Type("x");
  EXPECT_TRUE(WaitFor([&] { return Logged(": trying again"); }, seconds(10))) << Log();
  // The queue is enabled only after the retry, so the retry itself has to wait for it.
  ASSERT_EQ(scheduler_.Tool("/usr/sbin/cupsenable", {"zulq"}), 0);
  EXPECT_TRUE(WaitFor([&] { return Logged("printed"); }, seconds(30))) << Log();
  Finish(*zulprint);
  EXPECT_EQ(scheduler_.Output("zulq"), kPrinted);
}

TEST_F(PrintQueueTest, QueuesThatTakeNoJobAreFaultsBeforeAnythingIsSent) {
  ASSERT_TRUE(scheduler_.AddQueue("rejecting", PrintScheduler::kPassThrough));
  ASSERT_EQ(scheduler_.Tool("/usr/sbin/cupsreject", {"-r", "Toner on order", "rejecting"}), 0);
  ASSERT_TRUE(scheduler_.AddQueue("private", PrintScheduler::kPassThrough));
  // A password policy makes the scheduler refuse the job as unauthorized.
  ASSERT_EQ(
      scheduler_.Tool("/usr/sbin/lpadmin", {"-p", "private", "-o", "printer-op-policy=password"}),
      0);
  struct Case {
    std::string target;
    std::string message;
    std::string words;
  };
  const Case kCases[] = {
      {Queue("rejecting"), kOffLine, "(Toner on order) - abandoned"},
      {Queue("nosuch"), "ERROR INDETERMINAT 68.", ") - abandoned"},
      {Queue("private"), "ERROR INDETERMINAT 70.", "(Unauthorized) - abandoned"},
      {"cups:zulq@" + scheduler_.server() + "0", "ERROR INDETERMINAT 68.", "(Bad port number)"},
      {"ipp://" + scheduler_.server(), "ERROR INDETERMINAT 68.", "(Bad printer address)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.target);
    const std::string log = Print(c.target);
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_NE(log.find(c.words), std::string::npos) << log;
    EXPECT_NE(log.find("listing abandoned"), std::string::npos) << log;
  }
  // Stopped last because every earlier case needs the scheduler; now the connection itself is
  // refused.
  scheduler_.Stop();
  const std::string log = Print(Queue("zulq"));
  EXPECT_NE(log.find("CONNECTEU IMPRESSORA I POLSEU QUALSEVOL TECLA. (Connection refused)"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace zul::testing
