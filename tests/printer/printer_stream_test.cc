#include "printer/printer_stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fakes/manual_clock.h"
#include "fakes/memory_printer.h"

namespace zul {
namespace {

// Retries every fault, keeping what it was told.
class RetryingHandler : public FaultHandler {
 public:
  FaultAnswer Handle(const PrinterFault& fault) override {
    faults.push_back(fault.number);
    return FaultAnswer::kRetry;
  }
  std::vector<Fault> faults;
};

// A port that says it took everything while it took less has still lost bytes: each such write
// is a fault like any other, and the retry goes on after what it did take.
TEST(PrinterStream, PortTakingLessWithoutAFaultIsAFault) {
  struct Case {
    const char* name;
    size_t taken;  // by each of the short writes
    int times;
  };
  const Case kCases[] = {
      {"takes nothing, twice", 0, 2},
      {"takes part", 4, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    RetryingHandler handler;
    MemoryPrinter printer;
    printer.FailWrite({1, Fault::kNone, c.taken, c.times});
    PrinterStream stream(clock, handler);
    stream.Attach(std::make_unique<MemoryPrinterPort>(printer));
    stream.BeginLine({});
    stream.Add("0123456789");
    stream.Flush({});
    EXPECT_EQ(handler.faults, std::vector<Fault>(static_cast<size_t>(c.times), Fault::kDeviceIo));
    EXPECT_EQ(printer.output(), "0123456789");
    EXPECT_EQ(printer.writes(), c.times + 1);
  }
}

}  // namespace
}  // namespace zul
