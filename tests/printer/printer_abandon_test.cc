// The abandon path of buffered output against a reference that sends every line on its own: the
// same listing and the same failure (the printer takes so many bytes in all, then runs out of
// paper) must leave the printer with the same bytes and show the user the same position.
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

// Takes bytes until it has `limit` in all, then fails every write.
class LimitedPort : public PrinterPort {
 public:
  LimitedPort(std::string* output, size_t limit) : output_(output), limit_(limit) {}
  Fault Write(std::string_view bytes, size_t* taken) override {
    *taken = std::min(bytes.size(), limit_ - std::min(limit_, output_->size()));
    output_->append(bytes.substr(0, *taken));
    return *taken < bytes.size() ? Fault::kOutOfPaper : Fault::kNone;
  }
  bool JobGoesOn() const override { return true; }
  Fault Close() override { return Fault::kNone; }
  void Abort() override {}

 private:
  std::string* output_;
  size_t limit_;
};

class LimitedDevices : public PrinterDevices {
 public:
  explicit LimitedDevices(size_t limit) : limit_(limit) {}
  std::unique_ptr<PrinterPort> Open(const PrinterTarget&, const PortContext&) override {
    return std::make_unique<LimitedPort>(&output, limit_);
  }
  std::string output;

 private:
  size_t limit_;
};

// Abandons at the first fault, keeping where the printer stopped.
class PositionKeeper : public FaultHandler {
 public:
  FaultAnswer Handle(const PrinterFault& fault) override {
    positions.push_back(fault.position);
    ++faults;
    return FaultAnswer::kAbandon;
  }
  std::vector<PageState> positions;
  int faults = 0;
};

struct Outcome {
  std::string output;
  std::vector<PageState> positions;
  int faults = 0;
  bool abandoned = false;
};

// One step of a listing, as the command file would ask for it.
using Step = std::function<void(PrinterOutput&)>;

Outcome Print(const std::vector<Step>& listing, size_t limit, bool line_by_line) {
  PrinterOutputEnv env;
  env.files.AddFile(kProfilePath, kReadableProfile);
  LimitedDevices devices(limit);
  PositionKeeper faults;
  PrinterOutput output(env.context(&devices), faults);
  output.OpenOutputDevice("1");
  for (const Step& step : listing) {
    step(output);
    // The reference sends what each step made at once, so a fault falls in the step's own line.
    if (line_by_line) output.SendWaitingOutput();
    if (output.AbandonRequested()) break;
  }
  output.FinishOutput();
  return Outcome{devices.output, faults.positions, faults.faults, output.AbandonRequested()};
}

// Steps of a listing: a page start, styles, lines that send only line ends, several line ends,
// text kept open across steps, and page ends by line ends and by form feed.
const std::vector<Step> kListing = {
    [](PrinterOutput& o) { o.StartPage(5); },
    [](PrinterOutput& o) { o.PrintText(3, "Title", 1); },
    [](PrinterOutput& o) { o.AttrCommand("B"); },
    [](PrinterOutput& o) { o.PrintText(1, "   ", 1); },
    [](PrinterOutput& o) { o.PrintText(1, "ab", 0); },
    [](PrinterOutput& o) { o.PrintText(6, "cd", 2); },
    [](PrinterOutput& o) { o.StartPage(66); },
    [](PrinterOutput& o) { o.AttrCommand("B"); },
    [](PrinterOutput& o) { o.PrintText(2, "x", 1); },
    [](PrinterOutput& o) { o.PrintText(1, "y", 0); },
    [](PrinterOutput& o) { o.StartPage(66); },
    [](PrinterOutput& o) { o.PrintText(1, "z", 1); },
};

// Worked out by hand: bold switched on before the blanks of the second line still shows there;
// the page of length 5 ends by form feed because the PAGE 66 after it sets the length first; the
// text "y" left open goes out with the page end.
constexpr char kWhole[] =
    "[PS]  Title\r\n"          // 0-12: page 1, line 0
    "   [B+][B-]\r\n"          // 13-25: line 1
    "[B+]ab   cd[B-]\r\n\r\n"  // 26-44: line 2
    "\f"                       // 45: the page end, after line 4
    "[PS] [B-]x\r\n"           // 46-57: page 2, line 0
    "[B-]y\f"                  // 58-63: the page end, after line 1
    "[PS][B-]z\r\n"            // 64-74: page 3, line 0
    "\f";                      // 75: the last page end

TEST(PrinterAbandon, MatchesALineByLineReferenceAtEveryByte) {
  const std::string whole = kWhole;
  Outcome undisturbed = Print(kListing, whole.size(), false);
  ASSERT_EQ(undisturbed.output, whole);
  ASSERT_EQ(undisturbed.faults, 0);
  for (size_t limit = 0; limit < whole.size(); ++limit) {
    SCOPED_TRACE("the printer takes " + std::to_string(limit) + " bytes");
    Outcome buffered = Print(kListing, limit, false);
    Outcome reference = Print(kListing, limit, true);
    EXPECT_EQ(buffered.output, whole.substr(0, limit));
    EXPECT_EQ(buffered.output, reference.output);
    EXPECT_EQ(buffered.faults, 1);
    EXPECT_EQ(reference.faults, 1);
    EXPECT_TRUE(buffered.abandoned);
    ASSERT_EQ(buffered.positions.size(), 1u);
    ASSERT_EQ(reference.positions.size(), 1u);
    const PageState& got = buffered.positions[0];
    const PageState& want = reference.positions[0];
    EXPECT_EQ(got.page, want.page);
    EXPECT_EQ(got.line, want.line);
    EXPECT_EQ(got.length, want.length);
  }
}

// Where the printer stopped, written out for a few failures.
TEST(PrinterAbandon, ShowsTheLineTheFailedByteBelongsTo) {
  struct Case {
    size_t limit;
    int16_t page;
    int16_t line;
  };
  const Case kCases[] = {
      {0, 1, 0}, {13, 1, 1}, {30, 1, 2}, {45, 1, 4}, {50, 2, 0}, {60, 2, 1}, {75, 3, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.limit);
    Outcome run = Print(kListing, c.limit, false);
    ASSERT_EQ(run.positions.size(), 1u);
    EXPECT_EQ(run.positions[0].page, c.page);
    EXPECT_EQ(run.positions[0].line, c.line);
  }
}

}  // namespace
}  // namespace zul
