// zulprint through a real print queue: a scheduler of the test's own
// (support/print_scheduler.h), a pass-through queue, and `lp` as the print command.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/live_program.h"
#include "support/print_scheduler.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class PrintQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scheduler_.trouble().empty()) GTEST_SKIP() << scheduler_.trouble();
    ASSERT_TRUE(scheduler_.AddQueue("zulq", PrintScheduler::kPassThrough)) << scheduler_.Log();
  }

  // Prints `commands` through lp to the queue; what zulprint logged.
  std::string Print(const std::string& commands) {
    session_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    session_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=|lp -h " + scheduler_.server() +
                                       " -d zulq -o raw\r\nEspera=20\r\n");
    session_.Write("Printer.cfg", std::string(22, '0') + "02\x1b@");
    session_.Write("zulprint.tmp", commands);
    LiveProgram::Options options;
    options.program = ZULPRINT_BIN;
    options.environment = SessionEnvironment(session_.path());
    options.environment.push_back("HOME=" + session_.path());
    options.working_dir = session_.path();
    options.stderr_path = session_.path() + "log.txt";
    LiveProgram zulprint(options);
    zulprint.EndInput();
    LiveProgram::Ending ending = zulprint.Wait(seconds(60));
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.exit_status, 0);
    return session_.Read("log.txt");
  }

  std::string Output() const { return scheduler_.Output("zulq"); }

  PrintScheduler scheduler_;
  TempDir session_;
};

TEST_F(PrintQueueTest, PassThroughQueueGetsTheBytesAndARejectingQueueIsAFault) {
  const std::string expected = "\x1b@Total\r\n\xe9t\xe9\r\n\f";
  const std::string log = Print("PAGE 66\r\n1,Total,1\r\n1,\xe9t\xe9,1\r\n");
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_TRUE(WaitFor([&] { return Output().size() >= expected.size(); }, seconds(20)))
      << scheduler_.Log();
  EXPECT_EQ(Output(), expected);

  ASSERT_EQ(scheduler_.Tool("/usr/sbin/cupsreject", {"zulq"}), 0);
  const std::string rejected = Print("1,Refused,1\r\n");
  EXPECT_NE(rejected.find("ERROR INDETERMINAT 57."), std::string::npos) << rejected;
  EXPECT_NE(rejected.find("not accepting jobs"), std::string::npos) << rejected;
  EXPECT_NE(rejected.find("abandoned"), std::string::npos) << rejected;
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(Output(), expected);
}

}  // namespace
}  // namespace zul::testing
