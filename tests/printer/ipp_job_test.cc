#include "printer/ipp_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/manual_clock.h"
#include "fakes/memory_ipp_printer.h"

namespace zul {
namespace {

// The printer's Espera: how long failed looks are tried again before they are told.
constexpr int kEspera = 3;

const std::vector<std::string> kRawAndOctet = {"application/octet-stream",
                                               "application/vnd.cups-raw", "text/plain"};

IppJobStatus JobIn(int state, int64_t impressions = -1) {
  IppJobStatus status;
  status.state = state;
  status.impressions = impressions;
  return status;
}

IppPrinterStatus PrinterWith(int state, std::vector<std::string> reasons, std::string message) {
  IppPrinterStatus status;
  status.state = state;
  status.reasons = std::move(reasons);
  status.message = std::move(message);
  status.formats = kRawAndOctet;
  return status;
}

// Hears the pages printed.
class PagesHeard : public JobProgress {
 public:
  void Printed(int64_t pages) override { heard.push_back(pages); }
  std::vector<int64_t> heard;
};

class IppJobTest : public ::testing::Test {
 protected:
  IppJobTest() { printer_.printer.formats = kRawAndOctet; }

  // Starts a job and sends `bytes` in two pieces.
  void StartAndSend(const std::string& bytes) {
    ASSERT_TRUE(job_.Start("Factures").ok());
    const size_t half = bytes.size() / 2;
    ASSERT_TRUE(job_.Send(bytes.substr(0, half)).ok());
    ASSERT_TRUE(job_.Send(bytes.substr(half)).ok());
  }

  ManualClock clock_;
  MemoryIppPrinter printer_{clock_};
  PagesHeard pages_;
  IppJob job_{printer_, clock_, &pages_, kEspera};
};

TEST_F(IppJobTest, SendsOneJobAndConfirmsItByItsStateLookingSoonThenOnceASecond) {
  for (int look = 1; look <= 7; ++look) printer_.ThenJob(JobIn(kJobProcessing, look / 3));
  printer_.ThenJob(JobIn(kJobCompleted, 3));
  StartAndSend("\x1b@Total\r\n\f");
  EXPECT_TRUE(job_.alive());

  const IppFault fault = job_.Confirm();
  EXPECT_TRUE(fault.ok()) << fault.words;
  EXPECT_FALSE(job_.alive());
  EXPECT_EQ(job_.pages_printed(), 3);
  const std::vector<int64_t> heard = {1, 2, 3};
  EXPECT_EQ(pages_.heard, heard);
  ASSERT_EQ(printer_.jobs().size(), 1u);
  const MemoryIppPrinter::Job& sent = printer_.jobs()[0];
  EXPECT_EQ(sent.name, "Factures");
  EXPECT_EQ(sent.format, "application/vnd.cups-raw");
  EXPECT_EQ(sent.bytes, "\x1b@Total\r\n\f");
  EXPECT_TRUE(sent.finished);
  EXPECT_FALSE(sent.canceled);
  // The document ends at 0. The looks begin 20 ms later and back off to one request a second;
  // then the job and its printer are asked about in turn (the printer at 0 is asked before the
  // job is created).
  const std::vector<int64_t> job_looks = {20, 60, 140, 300, 620, 1260, 2260, 4260};
  const std::vector<int64_t> printer_looks = {0, 3260};
  EXPECT_EQ(printer_.job_looks(), job_looks);
  EXPECT_EQ(printer_.printer_looks(), printer_looks);
  EXPECT_EQ(printer_.Count("GetNotifications"), 0);
}

IppJobEvents JobEvent(int state, int printer_state = -1) {
  IppJobEvents events;
  events.job_told = true;
  events.job.state = state;
  if (printer_state >= 0) {
    events.printer_told = true;
    events.printer.state = printer_state;
  }
  return events;
}

TEST_F(IppJobTest, AQueueWithEventsIsAskedForThemAlone) {
  struct Case {
    std::string name;
    std::vector<IppJobEvents> events;
    std::vector<int64_t> holds;        // how long the printer holds each answer
    std::vector<int64_t> looks;        // when the job's events are asked for
    int printer_state = kPrinterIdle;  // as the job is created
  };
  const Case kCases[] = {
      // Events the scheduler hands out at once, as it has them: looked at soon.
      {"printed at once",
       {JobEvent(kJobProcessing), {}, JobEvent(kJobCompleted)},
       {0, 0, 0},
       {20, 60, 140}},
      // Behind another job, after a second, then every two; quickly again when its turn comes.
      {"behind another job",
       {JobEvent(kJobPending, kPrinterProcessing),
        {},
        JobEvent(kJobProcessing),
        {},
        JobEvent(kJobCompleted, kPrinterIdle)},
       {0, 0, 0, 0, 0},
       {20, 1020, 3020, 3040, 3080}},
      {"printer busy as the job is created",
       {JobEvent(kJobPending, kPrinterProcessing), JobEvent(kJobCompleted, kPrinterIdle)},
       {0, 0},
       {1000, 3000},
       kPrinterProcessing},
      // A printer that holds its answers until something happens tells the end as it comes.
      {"answers held", {JobEvent(kJobProcessing), JobEvent(kJobCompleted)}, {500, 3000}, {20, 520}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    MemoryIppPrinter printer(clock);
    printer.printer.formats = kRawAndOctet;
    printer.gives_events = true;
    printer.printer.state = c.printer_state;
    for (size_t i = 0; i < c.events.size(); ++i) printer.ThenEvents(c.events[i], c.holds[i]);
    IppJob job(printer, clock, nullptr, kEspera);
    ASSERT_TRUE(job.Start("x").ok());
    ASSERT_TRUE(job.Send("listing").ok());
    const IppFault fault = job.Confirm();
    EXPECT_TRUE(fault.ok()) << fault.words;
    EXPECT_EQ(printer.event_looks(), c.looks);
    for (const bool hold : printer.holds_asked()) EXPECT_TRUE(hold);
    EXPECT_EQ(printer.Count("GetJob"), 0);
    EXPECT_EQ(printer.Count("GetPrinter"), 1);  // before the job was created
  }
}

TEST_F(IppJobTest, EventsTellTheTroubleAndItsWordsAreAskedForOnce) {
  printer_.gives_events = true;
  IppJobEvents no_paper = JobEvent(kJobProcessing, kPrinterProcessing);
  no_paper.printer.reasons = {"media-empty-error"};
  printer_.ThenEvents(no_paper);
  printer_.ThenEvents({});
  printer_.ThenEvents(JobEvent(kJobProcessing, kPrinterProcessing));
  printer_.ThenEvents(JobEvent(kJobCompleted, kPrinterIdle));
  StartAndSend("listing");
  printer_.ThenJob(JobIn(kJobProcessing));
  printer_.printer = PrinterWith(kPrinterProcessing, {"media-empty-error"}, "Load paper");

  IppFault fault = job_.Confirm();
  EXPECT_EQ(fault.fault, Fault::kOutOfPaper);
  EXPECT_EQ(fault.words, "Load paper");
  EXPECT_FALSE(fault.job_over);
  EXPECT_TRUE(job_.Confirm().ok());
  EXPECT_EQ(printer_.Count("GetNotifications"), 4);
  EXPECT_EQ(printer_.Count("GetJob"), 1);
  EXPECT_EQ(printer_.Count("GetPrinter"), 2);
}

TEST_F(IppJobTest, APrinterWithoutEventsForTheJobIsAskedAboutItInTheSameLook) {
  printer_.gives_events = true;
  printer_.notification_replies.push_back({IppReply::kRefused, kIppNotFound, "No events"});
  StartAndSend("listing");
  EXPECT_TRUE(job_.Confirm().ok());
  const std::vector<int64_t> at_20 = {20};
  EXPECT_EQ(printer_.event_looks(), at_20);
  EXPECT_EQ(printer_.job_looks(), at_20);
}

TEST_F(IppJobTest, AFailedLookIsTriedAgainOnANewConnectionAndToldOnlyAfterEspera) {
  printer_.gives_events = true;
  StartAndSend("listing");
  for (int i = 0; i < 2; ++i) {
    printer_.notification_replies.push_back({IppReply::kUnreachable, 0, "Connection reset"});
  }
  EXPECT_TRUE(job_.Confirm().ok());
  // An answer held too long is not asked to be held again.
  const std::vector<bool> holds = {true, false, false};
  EXPECT_EQ(printer_.holds_asked(), holds);

  // Failing from 20 ms on, the looks are told after three seconds; the job goes on.
  StartAndSend("listing");
  for (int i = 0; i < 20; ++i) {
    printer_.notification_replies.push_back({IppReply::kUnreachable, 0, "Connection refused"});
  }
  const size_t before = printer_.event_looks().size();
  const IppFault fault = job_.Confirm();
  EXPECT_EQ(fault.fault, Fault::kNoAnswer);
  EXPECT_EQ(fault.cause, "Connection refused");
  EXPECT_FALSE(fault.job_over);
  EXPECT_TRUE(job_.alive());
  const int64_t first = printer_.event_looks()[before];
  EXPECT_GE(printer_.event_looks().back() - first, kEspera * 1000);
  EXPECT_LT(printer_.event_looks().back() - first, kEspera * 1000 + 1000);
  printer_.notification_replies.clear();
  EXPECT_TRUE(job_.Confirm().ok());
  EXPECT_FALSE(printer_.jobs()[1].canceled);
}

TEST_F(IppJobTest, ChoosesRawBytesOrRefusesBeforeAnythingIsSent) {
  struct Case {
    std::vector<std::string> formats;
    std::string format;  // empty: refused
  };
  const Case kCases[] = {
      {kRawAndOctet, "application/vnd.cups-raw"},
      {{"application/pdf", "application/octet-stream"}, "application/octet-stream"},
      {{"application/pdf", "image/pwg-raster"}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    ManualClock clock;
    MemoryIppPrinter printer(clock);
    printer.printer.formats = c.formats;
    IppJob job(printer, clock, nullptr, kEspera);
    const IppFault fault = job.Start("x");
    if (c.format.empty()) {
      EXPECT_EQ(fault.fault, Fault::kPathAccess);
      EXPECT_NE(fault.words.find("application/pdf, image/pwg-raster"), std::string::npos);
      EXPECT_EQ(printer.Count("CreateJob"), 0);
    } else {
      EXPECT_TRUE(fault.ok());
      EXPECT_EQ(job.format(), c.format);
    }
  }
}

TEST_F(IppJobTest, FaultsOfAQueueThatCannotTakeTheJob) {
  struct Case {
    std::string name;
    IppReply connect;
    IppReply create;
    std::string printer_message;
    Fault fault;
    std::string cause;
    std::string words;
  };
  const Case kCases[] = {
      {"scheduler stopped",
       {IppReply::kUnreachable, 0, "Connection refused"},
       {},
       "",
       Fault::kNoAnswer,
       "Connection refused",
       ""},
      {"unknown queue",
       {},
       {IppReply::kRefused, kIppNotFound, "The printer does not exist."},
       "",
       Fault::kDeviceUnavailable,
       "",
       "The printer does not exist."},
      {"rejecting queue",
       {},
       {IppReply::kRefused, kIppNotAcceptingJobs, "Not accepting jobs."},
       "Toner on order",
       Fault::kPrinterFault,
       "",
       "Toner on order"},
      {"password wanted",
       {},
       {IppReply::kRefused, kIppAuthenticationCanceled, "Unauthorized"},
       "",
       Fault::kPermissionDenied,
       "",
       "Unauthorized"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    MemoryIppPrinter printer(clock);
    printer.printer = PrinterWith(kPrinterIdle, {}, c.printer_message);
    printer.connect_replies.push_back(c.connect);
    printer.create_replies.push_back(c.create);
    IppJob job(printer, clock, nullptr, kEspera);
    const IppFault fault = job.Start("x");
    EXPECT_EQ(fault.fault, c.fault);
    EXPECT_EQ(fault.cause, c.cause);
    EXPECT_EQ(fault.words, c.words);
    EXPECT_TRUE(fault.job_over);
    EXPECT_FALSE(job.alive());
    EXPECT_EQ(printer.Count("StartDocument"), 0);
  }
}

TEST_F(IppJobTest, AFaultWhileTheJobLivesIsToldOnceAndAgainOnlyWhenItComesBack) {
  const IppPrinterStatus printing = PrinterWith(kPrinterProcessing, {}, "");
  const IppPrinterStatus no_paper =
      PrinterWith(kPrinterProcessing, {"media-empty-error"}, "Load paper in tray 1");
  StartAndSend("listing");
  for (int look = 0; look < 11; ++look) printer_.ThenJob(JobIn(kJobProcessing, 1));
  printer_.ThenJob(JobIn(kJobCompleted));
  for (const IppPrinterStatus* status : {&no_paper, &no_paper, &printing, &no_paper, &printing}) {
    printer_.ThenPrinter(*status);
  }

  for (int told = 0; told < 2; ++told) {
    SCOPED_TRACE(told);
    const IppFault fault = job_.Confirm();
    EXPECT_EQ(fault.fault, Fault::kOutOfPaper);
    EXPECT_EQ(fault.words, "Load paper in tray 1");
    EXPECT_FALSE(fault.job_over);
    EXPECT_TRUE(job_.alive());
  }
  // The printer is asked about from the first look a second after the last (the eighth), then
  // after each look at the job.
  EXPECT_EQ(printer_.job_looks().size(), 10u);
  EXPECT_TRUE(job_.Confirm().ok());
  EXPECT_EQ(printer_.job_looks().size(), 12u);
  ASSERT_EQ(printer_.jobs().size(), 1u);
  EXPECT_EQ(printer_.jobs()[0].bytes, "listing");
  EXPECT_EQ(printer_.Count("CancelJob"), 0);
  // The page printed is told when it is first seen and again after each fault, since the fault
  // prompt showed other counters meanwhile.
  const std::vector<int64_t> heard = {1, 1, 1};
  EXPECT_EQ(pages_.heard, heard);
}

TEST_F(IppJobTest, WhatKeepsTheJobFromPrintingAndWhatTheyCallIt) {
  struct Case {
    std::string name;
    IppJobStatus job;
    IppPrinterStatus printer;
    Fault fault;
    std::string words;
  };
  IppJobStatus held = JobIn(kJobHeld);
  held.reasons = {"job-hold-until-specified"};
  IppJobStatus jammed = JobIn(kJobProcessing);
  jammed.printer_message = "Jam in tray 2";
  const Case kCases[] = {
      {"paused queue", JobIn(kJobPending),
       PrinterWith(kPrinterStopped, {"paused"}, "Maintenance until noon"), Fault::kPrinterFault,
       "Maintenance until noon"},
      {"printer off", JobIn(kJobProcessing),
       PrinterWith(kPrinterProcessing, {"offline-report"}, "The printer is not responding."),
       Fault::kPrinterFault, "The printer is not responding."},
      {"held job", held, PrinterWith(kPrinterIdle, {}, ""), Fault::kPrinterFault,
       "job-hold-until-specified"},
      {"jam, the job's words", jammed, PrinterWith(kPrinterProcessing, {"media-jam-error"}, ""),
       Fault::kMediaFault, "Jam in tray 2"},
      {"door, no words", JobIn(kJobProcessing),
       PrinterWith(kPrinterProcessing, {"door-open-error", "toner-low-report"}, ""),
       Fault::kMediaFault, "door-open-error, toner-low-report"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    MemoryIppPrinter printer(clock);
    printer.printer.formats = kRawAndOctet;
    IppJob job(printer, clock, nullptr, kEspera);
    ASSERT_TRUE(job.Start("x").ok());
    printer.ThenJob(c.job);
    printer.ThenPrinter(c.printer);
    const IppFault fault = job.Confirm();
    EXPECT_EQ(fault.fault, c.fault);
    EXPECT_EQ(fault.words, c.words);
    EXPECT_FALSE(fault.job_over);
  }
}

TEST_F(IppJobTest, AJobCanceledElsewhereIsOverAndTheRetryIsANewJob) {
  StartAndSend("listing");
  IppJobStatus canceled = JobIn(kJobCanceled);
  canceled.reasons = {"job-canceled-at-device"};
  canceled.printer_message = "Paper jam";
  printer_.ThenJob(JobIn(kJobProcessing));
  printer_.ThenJob(canceled);
  printer_.ThenPrinter(PrinterWith(kPrinterProcessing, {}, ""));
  printer_.ThenPrinter(PrinterWith(kPrinterIdle, {"media-jam-error"}, "Jam"));

  const IppFault fault = job_.Confirm();
  EXPECT_EQ(fault.fault, Fault::kMediaFault);
  EXPECT_EQ(fault.words, "Paper jam");
  EXPECT_TRUE(fault.job_over);
  EXPECT_FALSE(job_.alive());
  EXPECT_EQ(printer_.Count("CancelJob"), 0);

  printer_.ThenJob(JobIn(kJobCompleted));
  printer_.ThenPrinter(PrinterWith(kPrinterIdle, {}, ""));
  StartAndSend("listing");
  EXPECT_TRUE(job_.Confirm().ok());
  ASSERT_EQ(printer_.jobs().size(), 2u);
  EXPECT_NE(printer_.jobs()[0].id, printer_.jobs()[1].id);
  EXPECT_EQ(printer_.jobs()[1].bytes, "listing");
}

// The queue deleted while its job waits: the job answers canceled, the printer "not found". A
// fault that ends the job, and the retry's new job meets the missing queue again: never a wait.
TEST_F(IppJobTest, ADeletedQueueIsAFaultEachTimeNeverASilentWait) {
  const IppReply gone = {IppReply::kRefused, kIppNotFound, "The printer or class does not exist."};
  printer_.printer_replies = {{}, gone, gone};  // the first for Start's look at the printer
  StartAndSend("listing");
  printer_.ThenJob(JobIn(kJobProcessing));
  printer_.ThenJob(JobIn(kJobCanceled));
  const IppFault fault = job_.Confirm();
  EXPECT_EQ(fault.fault, Fault::kDeviceUnavailable);
  EXPECT_EQ(fault.words, "The printer or class does not exist.");
  EXPECT_TRUE(fault.job_over);
  EXPECT_FALSE(job_.alive());
  EXPECT_EQ(job_.Start("listing").fault, Fault::kDeviceUnavailable);
}

TEST_F(IppJobTest, ALostConnectionEndsTheJobAndTheSchedulerGoneWhileWaitingDoesNot) {
  ASSERT_TRUE(job_.Start("x").ok());
  printer_.write_replies.push_back({IppReply::kUnreachable, 0, "Connection reset by peer"});
  IppFault fault = job_.Send("lost");
  EXPECT_EQ(fault.fault, Fault::kNoAnswer);
  EXPECT_EQ(fault.cause, "Connection reset by peer");
  EXPECT_TRUE(fault.job_over);
  EXPECT_TRUE(printer_.jobs()[0].canceled);  // half a listing never prints

  StartAndSend("whole");
  printer_.job_replies.push_back({IppReply::kUnreachable, 0, "Connection refused"});
  EXPECT_TRUE(job_.Confirm().ok());
  EXPECT_EQ(printer_.jobs().size(), 2u);
  EXPECT_FALSE(printer_.jobs()[1].canceled);
}

TEST_F(IppJobTest, EscWhileWaitingLeavesTheJobToCancel) {
  StartAndSend("listing");
  printer_.ThenJob(JobIn(kJobProcessing));
  printer_.abandon_at = 2500;
  const IppFault fault = job_.Confirm();
  EXPECT_EQ(fault.fault, Fault::kAbandoned);
  // The job from 20 ms on until 2260, then the wait for its printer's look ends at 2500.
  EXPECT_EQ(printer_.job_looks().size(), 7u);
  EXPECT_TRUE(job_.alive());
  job_.Cancel();
  EXPECT_FALSE(job_.alive());
  EXPECT_TRUE(printer_.jobs()[0].canceled);
  EXPECT_EQ(printer_.Count("CancelJob"), 1);
}

}  // namespace
}  // namespace zul
