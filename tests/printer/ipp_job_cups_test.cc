// IppJob on libcups against a print scheduler of the test's own (support/print_scheduler.h).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/clock.h"
#include "printer/ipp_client_cups.h"
#include "printer/ipp_job.h"
#include "printer/ipp_target.h"
#include "support/print_scheduler.h"

namespace zul {
namespace {

using testing::PrintScheduler;

// Ends waits once the test backend has left the flag `name`.
class FlagWatch : public WaitWatch {
 public:
  FlagWatch(const PrintScheduler& scheduler, std::string name)
      : scheduler_(scheduler), name_(std::move(name)) {}
  bool Abandoned() override { return scheduler_.Flag(name_); }

 private:
  const PrintScheduler& scheduler_;
  std::string name_;
};

class IppJobCupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scheduler_.trouble().empty()) GTEST_SKIP() << scheduler_.trouble();
  }

  std::unique_ptr<CupsIppClient> ClientFor(const std::string& address) {
    const ParsedIppAddress parsed = ParseIppAddress(address);
    EXPECT_EQ(parsed.problem, IppAddressProblem::kNone) << address;
    return std::make_unique<CupsIppClient>(parsed.address, clock_, 10);
  }

  std::string Queue(const std::string& queue) {
    return "cups:" + queue + "@" + scheduler_.server();
  }

  SteadyClock clock_;
  PrintScheduler scheduler_;
};

TEST_F(IppJobCupsTest, TheQueueGetsTheBytesAsOneNamedJobThroughEitherAddress) {
  ASSERT_TRUE(scheduler_.AddQueue(
      "zulq", "echo \"$3\" > \"$flags/title\"\n" + std::string(PrintScheduler::kPassThrough)));
  const std::string listing =
      std::string("\x1b@Total\r\n\xe9t\xe9\r\n\f") + std::string(70000, 'x');
  std::string expected;
  for (const std::string& address :
       {Queue("zulq"), "ipp://" + scheduler_.server() + "/printers/zulq"}) {
    SCOPED_TRACE(address);
    auto client = ClientFor(address);
    IppJob job(*client, clock_, nullptr, 10);
    IppFault fault = job.Start("Factures de l'\x82t\x82 en \xD5");
    ASSERT_TRUE(fault.ok()) << fault.cause << fault.words << scheduler_.Log();
    EXPECT_GT(job.job_id(), 0);
    EXPECT_EQ(job.format(), "application/vnd.cups-raw");
    ASSERT_TRUE(job.Send(listing.substr(0, 65536)).ok());
    ASSERT_TRUE(job.Send(listing.substr(65536)).ok());
    fault = job.Confirm();
    EXPECT_TRUE(fault.ok()) << fault.cause << fault.words << scheduler_.Log();
    expected += listing;
    EXPECT_EQ(scheduler_.Output("zulq"), expected);
  }
  // The name is the listing's text in UTF-8, the euro byte as the euro sign.
  EXPECT_EQ(scheduler_.FlagText("title"), "Factures de l'\xc3\xa9t\xc3\xa9 en \xe2\x82\xac\n");
}

TEST_F(IppJobCupsTest, TheJobIsWatchedThroughItsEvents) {
  ASSERT_TRUE(scheduler_.AddQueue("zulq", PrintScheduler::kPassThrough));
  const int setting_up = scheduler_.Requests("Get-Printer-Attributes");  // lpadmin's
  auto client = ClientFor(Queue("zulq"));
  IppJob job(*client, clock_, nullptr, 10);
  ASSERT_TRUE(job.Start("x").ok());
  ASSERT_TRUE(job.Send("listing").ok());
  const IppFault fault = job.Confirm();
  EXPECT_TRUE(fault.ok()) << fault.cause << fault.words << scheduler_.Log();
  EXPECT_EQ(scheduler_.Output("zulq"), "listing");
  // The scheduler hands out the events it has at once, and ends the job's subscription with the
  // job: the last look may find it gone and ask the job how it ended. The printer is asked
  // about once, before the job.
  EXPECT_GE(scheduler_.Requests("Get-Notifications"), 1) << scheduler_.Log();
  EXPECT_LE(scheduler_.Requests("Get-Job-Attributes"), 1);
  EXPECT_EQ(scheduler_.Requests("Get-Printer-Attributes") - setting_up, 1);
}

TEST_F(IppJobCupsTest, OutOfPaperIsToldWithThePrinterWordsAndTheJobWaitsOn) {
  // The words come before the state: whenever the job sees the state, the words are there.
  ASSERT_TRUE(scheduler_.AddQueue("zulq",
                                  "echo 'INFO: Load paper in tray 1' >&2\n"
                                  "echo 'STATE: +media-empty-error' >&2\n"
                                  "while [ ! -e \"$flags/paper\" ]; do sleep 0.1; done\n"
                                  "echo 'STATE: -media-empty-error' >&2\n"
                                  "echo 'INFO: Ready' >&2\n" +
                                      std::string(PrintScheduler::kPassThrough)));
  auto client = ClientFor(Queue("zulq"));
  IppJob job(*client, clock_, nullptr, 10);
  ASSERT_TRUE(job.Start("x").ok());
  ASSERT_TRUE(job.Send("listing").ok());
  IppFault fault = job.Confirm();
  EXPECT_EQ(fault.fault, Fault::kOutOfPaper) << fault.cause << fault.words << scheduler_.Log();
  EXPECT_EQ(fault.words, "Load paper in tray 1");
  EXPECT_FALSE(fault.job_over);
  scheduler_.SetFlag("paper");
  fault = job.Confirm();
  EXPECT_TRUE(fault.ok()) << fault.cause << fault.words << scheduler_.Log();
  EXPECT_EQ(scheduler_.Output("zulq"), "listing");
}

TEST_F(IppJobCupsTest, EscCancelsAHangingJobAtTheScheduler) {
  ASSERT_TRUE(scheduler_.AddQueue("zulq", ": > \"$flags/started\"\nexec sleep 600\n"));
  auto client = ClientFor(Queue("zulq"));
  FlagWatch watch(scheduler_, "started");
  client->SetWaitWatch(&watch);
  IppJob job(*client, clock_, nullptr, 10);
  ASSERT_TRUE(job.Start("x").ok());
  ASSERT_TRUE(job.Send("listing").ok());
  EXPECT_EQ(job.Confirm().fault, Fault::kAbandoned);
  job.Cancel();
  client->SetWaitWatch(nullptr);
  IppJobStatus status;
  ASSERT_TRUE(client->GetJob(job.job_id(), &status).ok());
  EXPECT_EQ(status.state, kJobCanceled);
}

TEST_F(IppJobCupsTest, QueuesThatTakeNoJob) {
  ASSERT_TRUE(scheduler_.AddQueue("zulq", PrintScheduler::kPassThrough));
  ASSERT_TRUE(scheduler_.AddQueue("rejecting", PrintScheduler::kPassThrough));
  ASSERT_EQ(scheduler_.Tool("/usr/sbin/cupsreject", {"-r", "Toner on order", "rejecting"}), 0);
  struct Case {
    std::string address;
    Fault fault;
    std::string words;
  };
  const Case kCases[] = {
      {Queue("nosuch"), Fault::kDeviceUnavailable, ""},
      {Queue("rejecting"), Fault::kPrinterFault, "Toner on order"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.address);
    auto client = ClientFor(c.address);
    IppJob job(*client, clock_, nullptr, 10);
    const IppFault fault = job.Start("x");
    EXPECT_EQ(fault.fault, c.fault) << fault.cause << fault.words;
    if (!c.words.empty()) {
      EXPECT_EQ(fault.words, c.words);
    }
    EXPECT_FALSE(fault.words.empty());
  }
  scheduler_.Stop();
  auto client = ClientFor(Queue("zulq"));
  IppJob job(*client, clock_, nullptr, 10);
  const IppFault fault = job.Start("x");
  EXPECT_EQ(fault.fault, Fault::kNoAnswer);
  EXPECT_EQ(fault.cause, "Connection refused");
  auto nowhere = ClientFor("cups:zulq@nosuchhost.invalid");
  IppJob lost(*nowhere, clock_, nullptr, 10);
  EXPECT_EQ(lost.Start("x").fault, Fault::kDeviceUnavailable);
}

TEST_F(IppJobCupsTest, ACheckAsksTheQueueWithoutCreatingAJob) {
  ASSERT_TRUE(scheduler_.AddQueue("zulq", PrintScheduler::kPassThrough));
  ASSERT_TRUE(scheduler_.AddQueue("rejecting", PrintScheduler::kPassThrough));
  ASSERT_EQ(scheduler_.Tool("/usr/sbin/cupsreject", {"-r", "Toner on order", "rejecting"}), 0);
  struct Case {
    std::string address;
    bool reachable;
    Fault fault;
    std::string words;
  };
  const Case kCases[] = {
      {"zulq@" + scheduler_.server(), true, Fault::kNone, "takes application/vnd.cups-raw, idle"},
      {"rejecting@" + scheduler_.server(), false, Fault::kPrinterFault, "Toner on order"},
      {"nosuch@" + scheduler_.server(), false, Fault::kDeviceUnavailable, ""},
      {"zulq@" + scheduler_.server() + "0", false, Fault::kDeviceUnavailable, "Bad port number"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.address);
    PrinterTarget target;
    target.kind = &kCupsTarget;
    target.address = c.address;
    const TargetReach reach = kCupsTarget.probe(target, clock_);
    EXPECT_EQ(reach.reachable, c.reachable) << reach.text;
    EXPECT_EQ(reach.fault, c.fault) << reach.text;
    EXPECT_NE(reach.text.find(c.words), std::string::npos) << reach.text;
  }
  EXPECT_EQ(scheduler_.Requests("Create-Job"), 0);
}

}  // namespace
}  // namespace zul
