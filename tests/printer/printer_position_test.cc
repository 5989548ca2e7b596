// Where the printer is, for a printer slower than its port: what the port took is not what the
// printer took, and the counters shown, told and kept at an abandon are the printer's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "printer/printer_output.h"
#include "printer/printer_output_env.h"

namespace zul {
namespace {

using testing::PrinterOutputEnv;
using testing::ScriptedFaultHandler;

// The port takes every byte at once; `backlog` is how many of them the printer has not taken.
// Its `abandon_at`-th write ends as Esc during a wait would.
struct SlowPrinter {
  std::string output;
  size_t backlog = 0;
  int writes = 0;
  int abandon_at = 0;
  WaitWatch* watch = nullptr;  // what the port was given to ask while it waits
};

class SlowPrinterPort : public PrinterPort {
 public:
  explicit SlowPrinterPort(SlowPrinter& printer) : printer_(printer) {}
  Fault Write(std::string_view bytes, size_t* taken) override {
    if (++printer_.writes == printer_.abandon_at) return Fault::kAbandoned;
    printer_.output.append(bytes);
    *taken = bytes.size();
    return Fault::kNone;
  }
  bool JobGoesOn() const override { return true; }
  Fault Close() override { return Fault::kNone; }
  void Abort() override {}
  std::optional<size_t> Backlog() const override { return printer_.backlog; }

 private:
  SlowPrinter& printer_;
};

class SlowPrinterDevices : public PrinterDevices {
 public:
  std::unique_ptr<PrinterPort> Open(const PrinterTarget&, const PortContext& context) override {
    printer.watch = context.watch;
    return std::make_unique<SlowPrinterPort>(printer);
  }
  SlowPrinter printer;
};

class Positions : public JobProgress {
 public:
  void Reached(const PageState& position) override { told.push_back(position); }
  std::vector<PageState> told;
};

// The page and line of counters, which is what the status window and the log show.
using PageLine = std::pair<int, int>;
PageLine Of(const PageState& position) { return {position.page, position.line}; }

// Page 1 of lines "a", "b", "c": "a\r\nb\r\nc\r\n", nine bytes without a printer profile.
void PrintThreeLines(PrinterOutput& output) {
  output.OpenOutputDevice("1");
  output.StartPage(66);
  for (const char* text : {"a", "b", "c"}) output.PrintText(1, text, 1);
}

TEST(PrinterPosition, FollowsWhatThePrinterTook) {
  PrinterOutputEnv env;
  SlowPrinterDevices devices;
  Positions positions;
  PrinterContext context = env.context(&devices);
  context.progress = &positions;
  ScriptedFaultHandler faults;
  PrinterOutput output(context, faults);
  PrintThreeLines(output);
  devices.printer.backlog = 9;
  output.SendWaitingOutput();
  ASSERT_EQ(devices.printer.output, "a\r\nb\r\nc\r\n");
  struct Case {
    size_t backlog;
    PageLine position;
  };
  const Case kCases[] = {
      {9, {1, 0}}, {7, {1, 0}},  // nothing, then part of "a"
      {6, {1, 1}},               // "a" whole: the printer is at the start of "b"
      {1, {1, 2}},               // inside the line end of "c"
      {0, {1, 3}},               // everything: after the last line
  };
  std::vector<PageLine> told;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.backlog);
    devices.printer.backlog = c.backlog;
    EXPECT_EQ(Of(output.PrinterAt()), c.position);
    // The progress hears of it while the port waits, once per change.
    ASSERT_NE(devices.printer.watch, nullptr);
    EXPECT_FALSE(devices.printer.watch->Abandoned());
    if (told.empty() || told.back() != c.position) told.push_back(c.position);
  }
  std::vector<PageLine> heard;
  for (const PageState& position : positions.told) heard.push_back(Of(position));
  EXPECT_EQ(heard, told);
}

TEST(PrinterPosition, AbandonKeepsWhereThePrinterStopped) {
  PrinterOutputEnv env;
  SlowPrinterDevices devices;
  ScriptedFaultHandler faults;
  PrinterOutput output(env.context(&devices), faults);
  PrintThreeLines(output);
  // The printer has "a" and half of "b"; Esc comes while the next write waits.
  devices.printer.backlog = 5;
  output.SendWaitingOutput();
  devices.printer.abandon_at = 2;
  output.PrintText(1, "d", 1);
  output.FinishOutput();
  EXPECT_TRUE(output.AbandonRequested());
  EXPECT_EQ(Of(output.StoppedAt()), PageLine(1, 1));
}

}  // namespace
}  // namespace zul
