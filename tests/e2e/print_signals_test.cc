// A run of the real zulprint ended by a signal in the middle of a listing: the printer must see
// that the job was cut short, never an end that looks like a whole listing. A print command is
// ended with a signal (not left a plain end of its input), a network printer sees a reset.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/lock_file_posix.h"
#include "support/live_program.h"
#include "support/paced_network_printer.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

using std::chrono::seconds;

// A listing of about 50 KB.
std::string Commands() {
  std::string commands = "PAGE 66\r\n";
  char line[64];
  for (int i = 1; i <= 1000; ++i) {
    std::snprintf(line, sizeof line, "1,Line %04d of a listing cut short ..............,1\r\n", i);
    commands += line;
  }
  return commands;
}

// Whether process `pid` has ended (gone, or a zombie nobody reaped yet).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string fields;
  if (!std::getline(stat, fields)) return true;
  const size_t name_end = fields.rfind(')');
  return name_end != std::string::npos && name_end + 2 < fields.size() &&
         fields[name_end + 2] == 'Z';
}

class PrintSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }

  std::unique_ptr<LiveProgram> Start(const std::string& printer) {
    dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    dir_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=" + printer + "\r\nEspera=30\r\n");
    dir_.Write("zulprint.tmp", Commands());
    return std::make_unique<LiveProgram>(SessionRun(ZULPRINT_BIN, dir_.path()));
  }

  TempDir dir_;
};

// The command reads 2 KB a second and writes down its process id; it notes the end of its input
// when it meets it.
TEST_F(PrintSignalsTest, PrintCommandIsEndedWithASignal) {
  const std::string job = dir_.path() + "job.prn";
  const std::string command =
      dir_.Write("bin/slow-printer", "#!/bin/sh\necho $$ > '" + dir_.path() + "pid'\n: > '" + job +
                                         "'\nwhile :; do\n  before=$(wc -c < '" + job +
                                         "')\n  dd bs=200 count=1 status=none >> '" + job +
                                         "'\n  [ $(wc -c < '" + job +
                                         "') = $before ] && break\n  sleep 0.1\ndone\n" +
                                         "echo end of input > '" + dir_.path() + "ended'\n");
  ::chmod(command.c_str(), 0755);
  for (int signal_number : {SIGTERM, SIGINT, SIGKILL}) {
    SCOPED_TRACE(::strsignal(signal_number));
    for (const char* name : {"ended", "pid", "job.prn"}) ::unlink((dir_.path() + name).c_str());
    auto zulprint = Start("|" + command);
    ASSERT_TRUE(WaitFor([&] { return dir_.Read("job.prn").size() >= 1000; }, seconds(20)));
    const pid_t pid = std::stoi(dir_.Read("pid"));
    zulprint->Signal(signal_number);
    const LiveProgram::Ending ending = zulprint->Wait(seconds(20));
    EXPECT_EQ(ending.signal, signal_number);
    ASSERT_TRUE(WaitFor([&] { return Ended(pid); }, seconds(20)));
    EXPECT_FALSE(dir_.Exists("ended")) << "the command met a plain end of its input";
    EXPECT_LT(dir_.Read("job.prn").size(), Commands().size());
  }
}

TEST_F(PrintSignalsTest, NetworkPrinterSeesAReset) {
  for (int signal_number : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(::strsignal(signal_number));
    PacedNetworkPrinter printer(200, 0);  // 2 KB a second
    auto zulprint = Start(printer.uri());
    ASSERT_TRUE(WaitFor([&] { return printer.received() >= 1000; }, seconds(20)));
    zulprint->Signal(signal_number);
    const LiveProgram::Ending ending = zulprint->Wait(seconds(20));
    EXPECT_EQ(ending.signal, signal_number);
    // The printer takes what reached it before the end, then hears how the connection ended.
    ASSERT_TRUE(WaitFor([&] { return !printer.ending().empty(); }, seconds(30)));
    EXPECT_EQ(printer.ending(), "reset");
    // A run killed holding the printer leaves its lock file, which the next run would take.
    ::unlink((SharedLockFolder() + "/zulprint-socket-127.0.0.1-" + std::to_string(printer.port()) +
              ".lock")
                 .c_str());
  }
}

}  // namespace
}  // namespace zul::testing
