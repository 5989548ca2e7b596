// Printer faults against buffered output: the device must get exactly what writing unit by unit
// would have given it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "run/printer_output.h"
#include "run/printer_output_env.h"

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
void TwoLines(PrinterOutput& output) {
  // A page of 66 lines; [PS] goes out before the first text.
  output.StartPage(66);
  output.PrintText(1, "Hello", 1);
  // Bold on: the next text is wrapped in [B+] and [B-], at the offsets given above.
  output.AttrCommand("B");
  output.PrintText(1, "World", 1);
}

// What one run leaves: the bytes the device got, the fault numbers the handler saw, whether an
// abandon was requested, and the page state at the end.
struct Outcome {
  std::string output;
  std::vector<int> faults;
  bool abandoned = false;
  PageState page;
};

// Opens device "1" with the readable profile and the port armed to fail. It runs the script and
// then FinishOutput, so buffered lines and the page end reach the port before the results are
// read. The handler answers in the order of `answers`.
Outcome PrintWithFailure(const std::function<void(PrinterOutput&)>& script,
                         MemoryPrinterPort::Failure failure, std::vector<bool> answers) {
  PrinterOutputEnv env;
  env.files.AddFile(kProfilePath, kReadableProfile);
  env.printers.FailWrite(failure);
  ScriptedFaultHandler faults(std::move(answers));
  PrinterOutput output(env.session, faults);
  output.OpenOutputDevice("1");
  script(output);
  output.FinishOutput();
  return Outcome{env.printers.output(), faults.faults(), output.AbandonRequested(),
                 output.page_state()};
}

TEST(PrinterFaults, RetryingGivesTheUndisturbedBytes) {
  struct Case {
    std::string name;
    MemoryPrinterPort::Failure failure;
    std::vector<int> faults;
  };
  // The Failure values read as write number, fault, bytes the port takes, and how many writes
  // fail. Offset 7 falls inside "Hello" (4-8), and 11 is the first byte of [B+]. Each failed write
  // adds one fault number: 27 for out of paper, 24 for no answer, 57 for device I/O, 25 for
  // printer fault.
  const Case kCases[] = {
      {"first write refused", {1, fault::kOutOfPaper, 0, 1}, {27}},
      {"refused three times", {1, fault::kNoAnswer, 0, 3}, {24, 24, 24}},
      {"short write inside the text", {1, fault::kDeviceIo, 7, 1}, {57}},
      {"short write at a sequence start", {1, fault::kDeviceIo, 11, 1}, {57}},
      {"short writes in a row", {1, fault::kPrinterFault, 4, 2}, {25, 25}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Three retries cover every case; a matching output shows each retry resent the unit from its
    // start, with nothing doubled or lost.
    Outcome run = PrintWithFailure(TwoLines, c.failure, {true, true, true});
    EXPECT_EQ(run.output, "[PS]Hello\r\n[B+]World[B-]\r\n\f");
    EXPECT_EQ(run.faults, c.faults);
    EXPECT_FALSE(run.abandoned);
  }
}

TEST(PrinterFaults, RetryResendsAFailedUnitFromItsStart) {
  struct Case {
    std::string name;
    std::vector<bool> answers;
    std::string expected;
  };
  // With "@" the reset group [10][W-][B-][U-][I-] follows [PS]. Taking 14 bytes stops in [B-] at
  // offset 12-13, and the retry resends the whole group from [10], so it acts as one unit.
  const Case kCases[] = {
      // Taken: "[PS][10][W-][B", inside the third sequence of the reset.
      {"reset group retried", {true}, "[PS][10][W-][B[10][W-][B-][U-][I-]x\r\n"},
      // Abandoned: the page end sends the kept line once more.
      {"reset group abandoned", {false}, "[PS][10][W-][B[10][W-][B-][U-][I-]x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Outcome run = PrintWithFailure(
        [](PrinterOutput& o) {
          o.AttrCommand("@");
          o.PrintText(1, "x", 1);
        },
        {1, fault::kPrinterFault, 14, 1}, c.answers);
    EXPECT_EQ(run.output, c.expected);
    EXPECT_EQ(run.faults, std::vector<int>{25});
  }
}

TEST(PrinterFaults, AbandonKeepsWhatWasSentAndEndsThePage) {
  struct Case {
    std::string name;
    size_t taken;
    std::string expected;
    PageState page;
  };
  // The failure sits at `taken` bytes and the empty script abandons. At 0 the page start is lost
  // and only "Hello" follows. At 7, "Hel" stays and the whole line goes out again. At 10, half a
  // line end counts as the line sent. At 21, inside [B-] (20-23), the second line is sent once
  // more. The page state's second value is 1 for a fault in the first line and 2 in the second.
  const Case kCases[] = {
      {"in the page start", 0, "Hello\f", {1, 1, 66, 0}},
      {"in the text: the line goes out again", 7, "[PS]HelHello\f", {1, 1, 66, 0}},
      {"in the line end: the line is gone", 10, "[PS]Hello\r\f", {1, 1, 66, 0}},
      {"in a closing sequence", 21, "[PS]Hello\r\n[B+]World[[B+]World[B-]\f", {1, 2, 66, 0}},
      {"in the last line end", 25, "[PS]Hello\r\n[B+]World[B-]\r\f", {1, 2, 66, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Outcome run = PrintWithFailure(TwoLines, {1, fault::kOutOfPaper, c.taken, 1}, {});
    EXPECT_EQ(run.output, c.expected);
    EXPECT_EQ(run.faults, std::vector<int>{27});
    EXPECT_TRUE(run.abandoned);
    EXPECT_EQ(run.page, c.page);
  }
}

TEST(PrinterFaults, AbandonFoundLaterRestoresTheAbandonedLine) {
  // The fault hits the first line's line end; the second page never happened.
  Outcome run = PrintWithFailure(
      [](PrinterOutput& o) {
        o.StartPage(10);
        o.PrintText(1, "A", 1);
        o.PrintText(1, "B", 1);
        o.StartPage(10);
        o.PrintText(1, "C", 1);
      },
      {1, fault::kNoAnswer, 5, 1}, {});
  EXPECT_EQ(run.output, "[PS]A\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(run.page, (PageState{1, 1, 10, 0}));
}

TEST(PrinterFaults, AbandonAfterALineThatSentNothing) {
  // The middle line has no count and nothing visible: no unit, but it restarts the page.
  Outcome run = PrintWithFailure(
      [](PrinterOutput& o) {
        o.PrintText(1, "a", 1);
        o.PrintText(1, " ", -1);
        o.PrintText(1, "b", 1);
      },
      {1, fault::kOutOfPaper, 8, 1}, {});
  EXPECT_EQ(run.output, "[PS]a\r\n[b");
  EXPECT_EQ(run.page, (PageState{0, 1, 0, 0}));
}

TEST(PrinterFaults, UnarmedFailuresAreDropped) {
  struct Case {
    std::string name;
    MemoryPrinterPort::Failure failure;
    std::string expected;
  };
  // Write 1: "[PS]A\r\n", the first page end (offsets 7-12), "[PS]B\r\n"; write 2: the last page
  // end.
  const Case kCases[] = {
      {"a line end of a page end",
       {1, fault::kOutOfPaper, 7, 1},
       "[PS]A\r\n\r\n\r\n[PS]B\r\n\r\n\r\n\r\n"},
      {"half a line end of the last page end",
       {2, fault::kOutOfPaper, 1, 1},
       "[PS]A\r\n\r\n\r\n\r\n[PS]B\r\n\r\r\n\r\n"},
      {"every write of the last page end",
       {2, fault::kNotOpen, 0, 10},
       "[PS]A\r\n\r\n\r\n\r\n[PS]B\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Outcome run = PrintWithFailure(
        [](PrinterOutput& o) {
          o.StartPage(4);
          o.PrintText(1, "A", 1);
          o.StartPage(4);
          o.PrintText(1, "B", 1);
        },
        c.failure, {});
    EXPECT_EQ(run.output, c.expected);
    EXPECT_TRUE(run.faults.empty());
    EXPECT_FALSE(run.abandoned);
  }
}

TEST(PrinterFaults, PendingLineAtAPageEndIsUnarmed) {
  // A count of 0 leaves "ab" without a line end, so it is still pending when the page ends.
  Outcome run = PrintWithFailure(
      [](PrinterOutput& o) {
        o.PrintText(1, "ab", 0);
        o.StartPage(66);
      },
      {1, fault::kOutOfPaper, 1, 1}, {});
  // The failed "b" is dropped, the form feed still goes out.
  EXPECT_EQ(run.output, "a\f");
  EXPECT_TRUE(run.faults.empty());
}

// Buffered output goes out only when the clock is checked, every kClockEvery lines. "a" plus
// kClockEvery-2 lines of "b" make kClockEvery-1 lines, so nothing is written yet. The next line
// reaches kClockEvery, 100 ms have passed, the write fails at byte 0, and the abandon appears. The
// state rewinds to just after "a", so FinishOutput sends only "a".
TEST(PrinterFaults, AbandonIsSeenAfterTheLineThatSendsTheOutput) {
  PrinterOutputEnv env;
  env.files.AddFile(kProfilePath, kReadableProfile);
  env.printers.FailWrite({1, fault::kOutOfPaper, 0, 1});
  ScriptedFaultHandler faults;
  PrinterOutput output(env.session, faults);
  output.OpenOutputDevice("1");
  output.PrintText(1, "a", 1);
  env.clock.Advance(100);
  for (int i = 1; i < PrinterStream::kClockEvery - 1; ++i) output.PrintText(1, "b", 1);
  EXPECT_EQ(env.printers.output(), "");
  EXPECT_FALSE(output.AbandonRequested());
  output.PrintText(1, "b", 1);
  EXPECT_TRUE(output.AbandonRequested());
  // As right after the first line, whose page start failed.
  EXPECT_EQ(output.page_state(), (PageState{0, 1, 0, 0}));
  EXPECT_EQ(output.line_buffer(), "a");
  output.FinishOutput();
  EXPECT_EQ(env.printers.output(), "a");
  // The abandon flag stays set until it is cleared.
  output.ClearAbandonRequested();
  EXPECT_FALSE(output.AbandonRequested());
}

// No profile file is added, so the device gets plain text and line ends with no sequences.
TEST(PrinterFaults, ProgressShowsAfterAHundredMilliseconds) {
  PrinterOutputEnv env;
  RetryingFaultHandler faults;
  PrinterOutput output(env.session, faults);
  output.OpenOutputDevice("1");
  auto print_lines = [&output](int count) {
    for (int i = 0; i < count; ++i) output.PrintText(1, "a", 1);
  };
  // After kClockEvery lines at 99 ms nothing goes out. One more millisecond reaches 100, but the
  // next check comes only kClockEvery lines later. That line sends all 2 * kClockEvery lines in
  // one go.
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
  EXPECT_EQ(env.printers.output(), lines);
  EXPECT_TRUE(faults.faults().empty());
}

// SendWaitingOutput writes at once, so the fault and the abandon are known before FinishOutput.
// The port took 2 bytes, "[P". FinishOutput then sends the kept line "ab" again.
TEST(PrinterFaults, SendWaitingOutputShowsFaultsAtOnce) {
  PrinterOutputEnv env;
  env.files.AddFile(kProfilePath, kReadableProfile);
  env.printers.FailWrite({1, fault::kOutOfPaper, 2, 1});
  ScriptedFaultHandler faults;
  PrinterOutput output(env.session, faults);
  output.OpenOutputDevice("1");
  output.PrintText(1, "ab", 1);
  output.SendWaitingOutput();
  EXPECT_EQ(faults.faults(), std::vector<int>{27});
  EXPECT_TRUE(output.AbandonRequested());
  EXPECT_EQ(env.printers.output(), "[P");
  output.FinishOutput();
  EXPECT_EQ(env.printers.output(), "[Pab");
}

// With no device opened, every write fails as not open (52). The one true answer retries once; the
// used-up script then abandons, which gives two faults.
TEST(PrinterFaults, DeviceNeverOpenedFailsAsNotOpen) {
  PrinterOutputEnv env;
  ScriptedFaultHandler faults({true});
  PrinterOutput output(env.session, faults);
  output.PrintText(1, "x", 1);
  output.FinishOutput();
  EXPECT_EQ(faults.faults(), (std::vector<int>{52, 52}));
  EXPECT_TRUE(output.AbandonRequested());
}

// Although each of the 40 empty lines passes 30000 as its first argument, the device gets only the
// 40 line ends. Some of them arrive before FinishOutput, so they are not held until the end.
TEST(PrinterFaults, LongBlankLinesDoNotPileUp) {
  PrinterOutputEnv env;
  RetryingFaultHandler faults;
  PrinterOutput output(env.session, faults);
  output.OpenOutputDevice("0");
  for (int i = 0; i < 40; ++i) output.PrintText(30000, "", 1);
  EXPECT_NE(env.printers.output(), "");
  output.FinishOutput();
  std::string line_ends;
  for (int i = 0; i < 40; ++i) line_ends += "\r\n";
  EXPECT_EQ(env.printers.output(), line_ends);
}

// Remembers the size of every write.
class SizeRecordingPort : public PrinterPort {
 public:
  SizeRecordingPort(std::string* sink, std::vector<size_t>* sizes) : sink_(sink), sizes_(sizes) {}
  // Takes every byte it is given and records each write's size, so the sizes show how output was
  // split.
  int Write(std::string_view bytes, size_t* taken) override {
    sizes_->push_back(bytes.size());
    sink_->append(bytes);
    *taken = bytes.size();
    return 0;
  }
  int Close() override { return 0; }

 private:
  std::string* sink_;
  std::vector<size_t>* sizes_;
};

class SizeRecordingDevices : public PrinterDevices {
 public:
  // Ignores the target; every port opened writes into this object's output and sizes.
  std::unique_ptr<PrinterPort> Open(const DeviceTarget&) override {
    return std::make_unique<SizeRecordingPort>(&output, &sizes);
  }
  std::string output;
  std::vector<size_t> sizes;
};

TEST(PrinterFaults, WritesAtMost64KiB) {
  PrinterOutputEnv env;
  SizeRecordingDevices devices;
  // The same platform doubles as env, except that the printer devices are the size-recording ones.
  Session session(Platform{env.env, env.files, env.processes, env.clock, env.console, devices});
  RetryingFaultHandler faults;
  PrinterOutput output(session, faults);
  output.OpenOutputDevice("0");
  // A printed line is cut at 64 KiB; its line ends take it past one write.
  output.PrintText(1, std::string(65000, 'x'), 300);
  EXPECT_EQ(devices.sizes, (std::vector<size_t>{65536, 64}));
  devices.sizes.clear();
  // 1000 lines of 98 letters plus CR LF make 100000 bytes. They go out in two writes, none over
  // 65536.
  for (int i = 0; i < 1000; ++i) output.PrintText(1, std::string(98, 'y'), 1);
  output.FinishOutput();
  size_t total = 0;
  for (size_t size : devices.sizes) {
    EXPECT_LE(size, 65536u);
    total += size;
  }
  EXPECT_EQ(total, 100000u);
  EXPECT_EQ(devices.sizes.size(), 2u);
  // The first line's line ends filled offsets 65000-65599, so from 65590 come its last five line
  // ends, then the y lines.
  EXPECT_EQ(devices.output.substr(65590, 14), "\r\n\r\n\r\n\r\n\r\nyyyy");
}

}  // namespace
}  // namespace zul
