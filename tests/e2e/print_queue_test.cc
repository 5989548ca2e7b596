// zulprint through a real print queue: a scheduler of its own, started for the test with a
// private configuration in a temporary folder (its own port on 127.0.0.1, no browsing, nothing of
// the machine's own configuration), a pass-through queue whose backend appends each job to a
// file, and `lp` as the print command.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/live_program.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr char kScheduler[] = "/usr/sbin/cupsd";
constexpr char kPackagedBin[] = "/usr/lib/cups";

bool Executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// A free port on 127.0.0.1, as the system hands one out.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

class PrintQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool :
         {kScheduler, "/usr/bin/lp", "/usr/sbin/lpadmin", "/usr/sbin/cupsreject"}) {
      if (!Executable(tool)) GTEST_SKIP() << tool << " is not installed (./scripts/install-deps)";
    }
    // The backend runs as the scheduler's user, which must reach the output folder.
    ::chmod(root_.path().c_str(), 0755);
    const std::string d = root_.path();
    for (const char* folder : {"spool", "tmp", "cache", "state", "bin/backend"}) {
      std::filesystem::create_directories(d + folder);
    }
    std::filesystem::create_directories(d + "out");
    ::chmod((d + "out").c_str(), 0777);
    ::chmod((d + "tmp").c_str(), 0777);
    // The packaged helpers are used read-only; the backend is the test's own.
    std::filesystem::create_directory_symlink(std::string(kPackagedBin) + "/daemon",
                                              d + "bin/daemon");
    std::filesystem::create_directory_symlink(std::string(kPackagedBin) + "/notifier",
                                              d + "bin/notifier");
    const std::string backend = root_.Write(
        "bin/backend/zulout",
        "#!/bin/sh\n"
        "[ $# -eq 0 ] && { echo 'direct zulout \"Unknown\" \"zulprint test output\"'; exit 0; }\n"
        "out=${DEVICE_URI#zulout:}\n"
        "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
    ::chmod(backend.c_str(), 0755);
    port_ = FreePort();
    root_.Write("cups-files.conf", "ServerRoot " + d + "\nServerBin " + d + "bin\n" +
                                       "DataDir /usr/share/cups\nRequestRoot " + d + "spool\n" +
                                       "TempDir " + d + "tmp\nCacheDir " + d + "cache\n" +
                                       "StateDir " + d + "state\nErrorLog " + d + "error_log\n" +
                                       "AccessLog " + d + "access_log\nPageLog " + d +
                                       "page_log\nFileDevice No\nSystemGroup root\n");
    root_.Write("cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port_) +
                                  "\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                                  "LogLevel info\n<Location />\n  Order allow,deny\n  Allow all\n"
                                  "</Location>\n<Policy default>\n  <Limit All>\n"
                                  "    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
    LiveProgram::Options options;
    options.program = kScheduler;
    options.arguments = {"-f", "-c", d + "cupsd.conf", "-s", d + "cups-files.conf"};
    options.environment = {"PATH=/usr/bin:/bin:/usr/sbin:/sbin"};
    options.stderr_path = d + "cupsd.out";
    scheduler_ = std::make_unique<LiveProgram>(options);
    if (!scheduler_->started() || !WaitFor([&] { return Accepts(port_); }, seconds(15))) {
      GTEST_SKIP() << "the scheduler did not start: " << root_.Read("cupsd.out")
                   << root_.Read("error_log");
    }
    ASSERT_EQ(Tool("/usr/sbin/lpadmin", {"-p", "zulq", "-E", "-v", "zulout:" + d + "out/out.prn"}),
              0)
        << root_.Read("error_log");
  }

  // The scheduler is stopped whatever the outcome.
  void TearDown() override {
    if (!scheduler_) return;
    scheduler_->Signal(SIGTERM);
    scheduler_->Wait(seconds(10));
  }

  int Tool(const std::string& program, std::vector<std::string> arguments) {
    ProgramRun run;
    run.program = program;
    run.arguments = {"-h", "127.0.0.1:" + std::to_string(port_)};
    run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
    run.environment = {"PATH=/usr/bin:/bin", "HOME=" + root_.path()};
    run.timeout_seconds = 20;
    ProgramResult result = RunProgram(run);
    return result.exited ? result.exit_status : -1;
  }

  // Prints `commands` through lp to the queue; what zulprint logged.
  std::string Print(const std::string& commands) {
    session_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    session_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=|lp -h 127.0.0.1:" +
                                       std::to_string(port_) + " -d zulq -o raw\r\nEspera=20\r\n");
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

  std::string Output() const { return root_.Read("out/out.prn"); }

  TempDir root_;
  TempDir session_;
  int port_ = 0;
  std::unique_ptr<LiveProgram> scheduler_;
};

TEST_F(PrintQueueTest, PassThroughQueueGetsTheBytesAndARejectingQueueIsAFault) {
  const std::string expected = "\x1b@Total\r\n\xe9t\xe9\r\n\f";
  const std::string log = Print("PAGE 66\r\n1,Total,1\r\n1,\xe9t\xe9,1\r\n");
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_TRUE(WaitFor([&] { return Output().size() >= expected.size(); }, seconds(20)))
      << root_.Read("error_log");
  EXPECT_EQ(Output(), expected);

  ASSERT_EQ(Tool("/usr/sbin/cupsreject", {"zulq"}), 0);
  const std::string rejected = Print("1,Refused,1\r\n");
  EXPECT_NE(rejected.find("ERROR INDETERMINAT 57."), std::string::npos) << rejected;
  EXPECT_NE(rejected.find("not accepting jobs"), std::string::npos) << rejected;
  EXPECT_NE(rejected.find("abandoned"), std::string::npos) << rejected;
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(Output(), expected);
}

}  // namespace
}  // namespace zul::testing
