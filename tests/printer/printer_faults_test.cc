// Printer faults against buffered output: the printer must get every byte of the listing once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "printer/printer_output.h"
#include "printer/printer_output_env.h"

namespace zul {
namespace {

using testing::kProfilePath;
using testing::kReadableProfile;
using testing::PrinterOutputEnv;
using testing::RetryingFaultHandler;
using testing::ScriptedFaultHandler;

// "[PS]Hello\r\n[B+]World[B-]\r\n" then the form feed; the lines go out in write 1 (offsets:
// [PS] 0-3, Hello 4-8, line end 9-10, [B+] 11-14, World 15-19, [B-] 20-23, line end 24-25), the
// page end in write 2.
constexpr char kTwoLines[] = "[PS]Hello\r\n[B+]World[B-]\r\n\f";
// Writes the listing that kTwoLines spells out: a 66-line page and two one-line texts with the
// bold command between them. The closing form feed only comes with FinishOutput, so every caller
// must call it to get the whole string.
void TwoLines(PrinterOutput& output) {
  output.StartPage(66);
  output.PrintText(1, "Hello", 1);
  output.AttrCommand("B");
  output.PrintText(1, "World", 1);
}

// Holds what one failed run left behind, read after FinishOutput: the bytes the printer got, the
// fault numbers the handler was told in order, the two end flags of the output, and each job the
// printer saw.
struct Outcome {
  std::string output;
  std::vector<int> faults;
  bool abandoned = false;
  bool restart = false;
  std::vector<MemoryPrinter::Job> jobs;
};

// Runs script on a fresh environment with the readable profile and one scripted write failure, and
// answers faults from answers in turn. It opens device "1" first and finishes the output itself,
// so every script ends the same way.
Outcome PrintWithFailure(const std::function<void(PrinterOutput&)>& script,
                         MemoryPrinter::Failure failure, std::vector<bool> answers) {
  PrinterOutputEnv env;
  env.files.AddFile(kProfilePath, kReadableProfile);
  env.printers.FailWrite(failure);
  ScriptedFaultHandler faults(std::move(answers));
  PrinterOutput output(env.context(), faults);
  output.OpenOutputDevice("1");
  script(output);
  output.FinishOutput();
  return Outcome{env.printers.output(), faults.faults(), output.AbandonRequested(),
                 output.RestartNeeded(), env.printers.printer().jobs()};
}

TEST(PrinterFaults, RetryGoesOnRightAfterTheBytesTaken) {
  struct Case {
    std::string name;
    MemoryPrinter::Failure failure;
    std::vector<int> faults;
  };
  // As these cases use it, a Failure names the write that fails, the fault, how many bytes that
  // write takes, and how many times in a row it fails. For example, 10 bytes stops between the \r
  // and \n at offsets 9-10, and 12 bytes stops inside [B+] at 11-14.
  const Case kCases[] = {
      {"first write refused", {1, Fault::kOutOfPaper, 0, 1}, {27}},
      {"refused three times", {1, Fault::kNoAnswer, 0, 3}, {24, 24, 24}},
      {"inside a line end", {1, Fault::kDiskFull, 10, 1}, {61}},
      {"inside a control sequence", {1, Fault::kDiskFull, 12, 1}, {61}},
      {"short writes in a row", {1, Fault::kPrinterFault, 4, 2}, {25, 25}},
      {"at the form feed", {2, Fault::kOutOfPaper, 0, 1}, {27}},
      {"after the whole write was taken", {1, Fault::kPrinterFault, 1000, 1}, {25}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Three retries cover the most faults any case raises. Output equal to kTwoLines shows that no
    // byte went twice and none was skipped, even with 1000, which is more than write 1's 26 bytes,
    // so the whole write was taken.
    Outcome run = PrintWithFailure(TwoLines, c.failure, {true, true, true});
    EXPECT_EQ(run.output, kTwoLines);
    EXPECT_EQ(run.faults, c.faults);
    EXPECT_FALSE(run.abandoned);
    ASSERT_EQ(run.jobs.size(), 1u);
    EXPECT_TRUE(run.jobs[0].delivered);
  }
}

TEST(PrinterFaults, PageEndsAreAskedAbout) {
  struct Case {
    std::string name;
    std::function<void(PrinterOutput&)> script;
    std::string expected;
  };
  // Each page end falls into the second write: the first line goes out before the PAGE line.
  const Case kCases[] = {
      {"line ends that fill a page",
       [](PrinterOutput& o) {
         // On a 3-line page the page ends come out as line ends. After "A" and its own line end,
         // the second StartPage adds two to reach three lines, and the final page end adds three,
         // six in all.
         o.StartPage(3);
         o.PrintText(1, "A", 1);
         // SendWaitingOutput closes write 1 here, so every page-end byte falls in write 2.
         o.SendWaitingOutput();
         o.StartPage(3);
       },
       // The last page end fills the empty page after the PAGE line.
       "[PS]A\r\n\r\n\r\n\r\n\r\n\r\n"},
      {"a pending line at a page end",
       [](PrinterOutput& o) {
         o.PrintText(1, "A", 1);
         o.SendWaitingOutput();
         // With zero line ends "b" stays pending. StartPage ends the page with a form feed right
         // after it, and FinishOutput adds the second one.
         o.PrintText(1, "b", 0);
         o.StartPage(66);
       },
       "[PS]A\r\nb\f\f"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Write 2 takes one byte and then runs out of paper. One retry must give the whole expected
    // string after a single fault.
    Outcome retried = PrintWithFailure(c.script, {2, Fault::kOutOfPaper, 1, 1}, {true});
    EXPECT_EQ(retried.output, c.expected);
    EXPECT_EQ(retried.faults, std::vector<int>{27});
    Outcome abandoned = PrintWithFailure(c.script, {2, Fault::kOutOfPaper, 1, 1}, {false});
    // Abandoning keeps just what was taken: the 7 bytes "[PS]A\r\n" of write 1 plus the one byte
    // write 2 took, hence the first 8 characters.
    EXPECT_EQ(abandoned.output, c.expected.substr(0, 8));
    EXPECT_TRUE(abandoned.abandoned);
  }
}

TEST(PrinterFaults, AbandonEndsTheJobAtOnce) {
  struct Case {
    std::string name;
    MemoryPrinter::Failure failure;
    std::string expected;
  };
  const Case kCases[] = {
      {"in the page start", {1, Fault::kOutOfPaper, 0, 1}, ""},
      {"inside a line end", {1, Fault::kOutOfPaper, 10, 1}, "[PS]Hello\r"},
      {"at the form feed", {2, Fault::kOutOfPaper, 0, 1}, "[PS]Hello\r\n[B+]World[B-]\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The empty script abandons at the first fault. Each expected string is exactly what the
    // failing write took: nothing, the 10 bytes "[PS]Hello\r", or all 26 bytes of write 1.
    Outcome run = PrintWithFailure(TwoLines, c.failure, {});
    // No page end, no second try, no close: the job is dropped as it stands.
    EXPECT_EQ(run.output, c.expected);
    EXPECT_EQ(run.faults, std::vector<int>{27});
    EXPECT_TRUE(run.abandoned);
    ASSERT_EQ(run.jobs.size(), 1u);
    EXPECT_TRUE(run.jobs[0].aborted);
    EXPECT_FALSE(run.jobs[0].delivered);
  }
}

TEST(PrinterFaults, JobThatEndedNeedsTheListingAgain) {
  PrinterOutputEnv env;
  env.files.AddFile(kProfilePath, kReadableProfile);
  // This failure takes 7 bytes ("[PS]Hel") and also ends the job. The retry answer is then met by
  // RestartNeeded, not by more bytes in that job.
  env.printers.FailWrite({1, Fault::kDeviceIo, 7, 1, true});
  ScriptedFaultHandler faults({true});
  PrinterOutput output(env.context(), faults);
  output.OpenOutputDevice("1");
  TwoLines(output);
  output.FinishOutput();
  EXPECT_TRUE(output.RestartNeeded());
  EXPECT_FALSE(output.AbandonRequested());
  // The caller starts the listing again; the counters and modes start afresh.
  output.Restart();
  EXPECT_EQ(output.page_state(), PageState{});
  TwoLines(output);
  output.FinishOutput();
  EXPECT_FALSE(output.RestartNeeded());
  const std::vector<MemoryPrinter::Job>& jobs = env.printers.printer().jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].bytes, "[PS]Hel");
  EXPECT_FALSE(jobs[0].delivered);
  EXPECT_EQ(jobs[1].bytes, kTwoLines);
  EXPECT_TRUE(jobs[1].delivered);
  // The single kDeviceIo fault is told once, as number 57.
  EXPECT_EQ(faults.faults(), std::vector<int>{57});
}

TEST(PrinterFaults, DeliveryIsConfirmedAtTheClose) {
  struct Case {
    std::string name;
    std::vector<bool> answers;
    bool abandoned;
    bool restart;
  };
  const Case kCases[] = {
      {"retried: the listing again", {true}, false, true},
      {"abandoned", {false}, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PrinterOutputEnv env;
    // The close fails once with the printer's words after "x\r\n" is already out. Retrying then
    // leaves RestartNeeded set and abandoning leaves AbandonRequested set, never both, and the
    // bytes are never sent twice.
    env.printers.printer().FailClose({Fault::kDeviceIo, 1, "lp: no such queue"});
    ScriptedFaultHandler faults(c.answers);
    PrinterOutput output(env.context(), faults);
    output.OpenOutputDevice("0");
    output.PrintText(1, "x", 1);
    output.FinishOutput();
    EXPECT_EQ(faults.faults(), std::vector<int>{57});
    EXPECT_EQ(faults.details(), std::vector<std::string>{"lp: no such queue"});
    EXPECT_EQ(output.AbandonRequested(), c.abandoned);
    EXPECT_EQ(output.RestartNeeded(), c.restart);
    EXPECT_EQ(env.printers.output(), "x\r\n");
  }
}

// Everything about a fault arrives in the one call that answers it: where the printer stopped
// (as the status window shows it at the prompt), the system's text, the printer's own words, and
// whether a retry needs a new job.
TEST(PrinterFaults, EachFaultIsToldWholeInOneCall) {
  struct Case {
    std::string name;
    MemoryPrinter::Failure write;
    MemoryPrinter::CloseFailure close;
    bool retry;
    std::vector<PrinterFault> told;
    std::vector<std::string> jobs;
    bool abandoned;
    bool restart;
  };
  // "a\r\n" "b\r\n" "c\r\n" then the form feed: a write that takes 4 bytes stops in the second
  // line.
  const PageState second_line = {1, 1, 66, 1};
  // The write takes 4 bytes, "a\r\nb", and its printer words reach the handler as the third field
  // of the told fault. The system text, the second field, comes from SetFaultCause.
  const MemoryPrinter::Failure kOutOfPaper = {1, Fault::kOutOfPaper, 4, 1, false, "tray 2 empty"};
  // This is the same failure but ending the job. The told fault carries true in its fourth field,
  // and a retry gives RestartNeeded with the job left at "a\r\nb".
  MemoryPrinter::Failure job_ended = kOutOfPaper;
  job_ended.ends_job = true;
  // A close fault reaches the handler with empty system text. A close on a job still alive reports
  // false for a new job and needs no restart.
  const Case kCases[] = {
      {"retried",
       kOutOfPaper,
       {},
       true,
       {{Fault::kOutOfPaper, "No space left on device", "tray 2 empty", false, second_line}},
       {"a\r\nb\r\nc\r\n\f"},
       false,
       false},
      {"abandoned",
       kOutOfPaper,
       {},
       false,
       {{Fault::kOutOfPaper, "No space left on device", "tray 2 empty", false, second_line}},
       {"a\r\nb"},
       true,
       false},
      {"retried on a job that ended",
       job_ended,
       {},
       true,
       {{Fault::kOutOfPaper, "No space left on device", "tray 2 empty", true, second_line}},
       {"a\r\nb"},
       false,
       true},
      {"retried at the close",
       {},
       {Fault::kDeviceIo, 1, "lp: no such queue"},
       true,
       {{Fault::kDeviceIo, "", "lp: no such queue", true, {1, 3, 66, 0}}},
       {"a\r\nb\r\nc\r\n\f"},
       false,
       true},
      // A job that a scheduler still holds is confirmed by a second close, not sent again.
      {"retried at the close of a job still alive",
       {},
       {Fault::kOutOfPaper, 1, "media-empty", true},
       true,
       {{Fault::kOutOfPaper, "", "media-empty", false, {1, 3, 66, 0}}},
       {"a\r\nb\r\nc\r\n\f"},
       false,
       false},
      // Esc while the port waits asks nobody, and still tells where the printer stopped.
      {"Esc while the port waits",
       {1, Fault::kAbandoned, 4, 1},
       {},
       true,
       {},
       {"a\r\nb"},
       true,
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PrinterOutputEnv env;
    env.printers.FailWrite(c.write);
    env.printers.printer().FailClose(c.close);
    // As the expected lists show, only write faults carry this system text.
    env.printers.SetFaultCause("No space left on device");
    // One answer per case is enough, since no case raises more than one fault.
    ScriptedFaultHandler faults({c.retry});
    PrinterOutput output(env.context(), faults);
    output.OpenOutputDevice("0");
    output.StartPage(66);
    for (const char* text : {"a", "b", "c"}) output.PrintText(1, text, 1);
    output.FinishOutput();
    EXPECT_EQ(faults.told(), c.told);
    std::vector<std::string> jobs;
    for (const MemoryPrinter::Job& job : env.printers.printer().jobs()) jobs.push_back(job.bytes);
    EXPECT_EQ(jobs, c.jobs);
    EXPECT_EQ(output.AbandonRequested(), c.abandoned);
    EXPECT_EQ(output.RestartNeeded(), c.restart);
    // StoppedAt is checked only for abandoned cases. All of them stop after the 4 bytes, including
    // Esc, which asks no one.
    if (c.abandoned) {
      EXPECT_EQ(output.StoppedAt(), second_line);
    }
  }
}

TEST(PrinterFaults, AbandonIsSeenAfterTheLineThatSendsTheOutput) {
  PrinterOutputEnv env;
  env.files.AddFile(kProfilePath, kReadableProfile);
  env.printers.FailWrite({1, Fault::kOutOfPaper, 0, 1});
  ScriptedFaultHandler faults;
  PrinterOutput output(env.context(), faults);
  output.OpenOutputDevice("1");
  output.PrintText(1, "a", 1);
  env.clock.Advance(100);
  // Together with "a", these make kClockEvery - 1 lines, so nothing is sent yet even though 100 ms
  // have passed. The next line reaches kClockEvery, sends, fails, and the empty script abandons at
  // once.
  for (int i = 1; i < PrinterStream::kClockEvery - 1; ++i) output.PrintText(1, "b", 1);
  EXPECT_EQ(env.printers.output(), "");
  EXPECT_FALSE(output.AbandonRequested());
  output.PrintText(1, "b", 1);
  EXPECT_TRUE(output.AbandonRequested());
  // Nothing more is sent, not even the page end.
  output.PrintText(1, "c", 1);
  output.FinishOutput();
  EXPECT_EQ(env.printers.output(), "");
  // There is one write in all: after the abandon, neither later lines nor FinishOutput reach the
  // port.
  EXPECT_EQ(env.printers.printer().writes(), 1);
}

TEST(PrinterFaults, ProgressShowsAfterAHundredMilliseconds) {
  PrinterOutputEnv env;
  RetryingFaultHandler faults;
  PrinterOutput output(env.context(), faults);
  output.OpenOutputDevice("1");
  auto print_lines = [&output](int count) {
    for (int i = 0; i < count; ++i) output.PrintText(1, "a", 1);
  };
  // At 99 ms the check at the kClockEvery-th line sends nothing. After one more ms, the next check
  // comes only at the following kClockEvery-th line, which then sends both batches together.
  env.clock.Advance(99);
  print_lines(PrinterStream::kClockEvery);
  EXPECT_EQ(env.printers.output(), "");
  env.clock.Advance(1);
  print_lines(PrinterStream::kClockEvery - 1);
  EXPECT_EQ(env.printers.output(), "");
  print_lines(1);
  std::string lines;
  for (int i = 0; i < 2 * PrinterStream::kClockEvery; ++i) lines += "a\r\n";
  EXPECT_EQ(env.printers.output(), lines);
  output.FinishOutput();
  // FinishOutput sends nothing further here, and the retrying handler was never called.
  EXPECT_EQ(env.printers.output(), lines);
  EXPECT_TRUE(faults.faults().empty());
}

TEST(PrinterFaults, DeviceNeverOpenedFailsAsNotOpen) {
  PrinterOutputEnv env;
  ScriptedFaultHandler faults({true});
  PrinterOutput output(env.context(), faults);
  // No OpenOutputDevice was called, so the output has no port to send to.
  output.PrintText(1, "x", 1);
  output.FinishOutput();
  // One retry, then the abandon.
  EXPECT_EQ(faults.faults(), (std::vector<int>{52, 52}));
  EXPECT_TRUE(output.AbandonRequested());
}

// Remembers the size of every write.
class SizeRecordingPort : public PrinterPort {
 public:
  SizeRecordingPort(std::string* sink, std::vector<size_t>* sizes) : sink_(sink), sizes_(sizes) {}
  // Takes every byte and reports no fault, so the recorded sizes are exactly the sizes the output
  // chose for its writes.
  Fault Write(std::string_view bytes, size_t* taken) override {
    sizes_->push_back(bytes.size());
    sink_->append(bytes);
    *taken = bytes.size();
    return Fault::kNone;
  }
  bool JobGoesOn() const override { return true; }
  Fault Close() override { return Fault::kNone; }
  void Abort() override {}

 private:
  std::string* sink_;
  std::vector<size_t>* sizes_;
};

class SizeRecordingDevices : public PrinterDevices {
 public:
  // Each Open builds a new port that writes into the same two members, so sizes and output span
  // every job.
  std::unique_ptr<PrinterPort> Open(const PrinterTarget&, const PortContext&) override {
    return std::make_unique<SizeRecordingPort>(&output, &sizes);
  }
  std::string output;
  std::vector<size_t> sizes;
};

TEST(PrinterFaults, WritesWhole64KiBWhilePrinting) {
  PrinterOutputEnv env;
  SizeRecordingDevices devices;
  RetryingFaultHandler faults;
  PrinterOutput output(env.context(&devices), faults);
  output.OpenOutputDevice("0");
  // A printed line is cut at 64 KiB; its line ends take it past one write, and what is past it
  // waits for the next.
  output.PrintText(1, std::string(65000, 'x'), 300);
  EXPECT_EQ(devices.sizes, (std::vector<size_t>{65536}));
  for (int i = 0; i < 1000; ++i) output.PrintText(1, std::string(98, 'y'), 1);
  output.FinishOutput();
  // The 1000 lines of 98 bytes plus a line end add 100000. The 64 + 100000 bytes then go out as
  // 65536 and 34528.
  EXPECT_EQ(devices.sizes, (std::vector<size_t>{65536, 65536, 34528}));
  EXPECT_EQ(devices.output.size(), 165600u);
  // Offset 65590 is 65000 plus 295 line ends, so the last 5 line ends come just before the first
  // y.
  EXPECT_EQ(devices.output.substr(65590, 14), "\r\n\r\n\r\n\r\n\r\nyyyy");
}

}  // namespace
}  // namespace zul
