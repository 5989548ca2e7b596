// Printer faults with real components: file size limits, a full file system, print commands
// and network printers that fail, and Esc while zulprint waits for a printer. After any retry
// the printer must hold exactly the bytes of an undisturbed run; after Esc nothing more.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/live_program.h"
#include "support/loopback_socket.h"
#include "support/sanitizers.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A printer profile whose only sequence is the page start, ESC @.
const std::string kProfile = std::string(22, '0') + "02\x1b@";

// A page of `count` lines "Line 000001 ...", and the bytes they print as: the page start, the
// lines, the form feed.
struct Listing {
  std::string commands;
  std::string printed;
};
Listing Lines(int count) {
  Listing listing;
  listing.commands = "PAGE 66\r\n";
  listing.printed = "\x1b@";
  char line[64];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, "Line %06d of the listing .....................", i);
    listing.commands += std::string("1,") + line + ",1\r\n";
    listing.printed += std::string(line) + "\r\n";
  }
  listing.printed += "\f";
  return listing;
}

// Whether the log shows zulprint asking for a key about a fault.
bool Asked(const std::string& log) { return log.find("Esc abandons\n") != std::string::npos; }

off_t SizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

class PrintRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }

  // A session printing `commands` on lpt1, which leads to `printer`.
  void Prepare(const std::string& printer, const std::string& commands, int espera = 30) {
    dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    dir_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=" + printer +
                                   "\r\nEspera=" + std::to_string(espera) + "\r\n");
    dir_.Write("Printer.cfg", kProfile);
    dir_.Write("zulprint.tmp", commands);
  }

  LiveProgram::Options Options(long file_size_limit = -1) {
    LiveProgram::Options options;
    options.program = ZULPRINT_BIN;
    options.environment = SessionEnvironment(dir_.path());
    options.working_dir = dir_.path();
    options.stderr_path = dir_.path() + "log.txt";
    options.file_size_limit = file_size_limit;
    return options;
  }

  std::string Log() const { return dir_.Read("log.txt"); }

  TempDir dir_;
};

TEST_F(PrintRecoveryTest, FileSizeLimitLiftedWhileWaitingGivesTheUndisturbedBytes) {
  struct Case {
    std::string name;
    std::string commands;
    std::string printed;
    long limit;
  };
  const Case kCases[] = {
      {"inside a line end", "PAGE 66\r\n1,AB,1\r\n1,CD,1\r\n", "\x1b@AB\r\nCD\r\n\f", 5},
      {"inside a control sequence", "PAGE 66\r\n1,AB,1\r\n1,CD,1\r\n", "\x1b@AB\r\nCD\r\n\f", 1},
      {"at a form feed", "PAGE 66\r\n1,AB,1\r\nPAGE 66\r\n1,CD,1\r\n", "\x1b@AB\r\n\f\x1b@CD\r\n\f",
       6},
      {"inside the line ends that fill a page", "PAGE 3\r\n1,AB,1\r\nPAGE 3\r\n1,CD,1\r\n",
       "\x1b@AB\r\n\r\n\r\n\x1b@CD\r\n\r\n\r\n", 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Prepare("out.prn", c.commands);
    // The log goes to a pipe: a log file would be cut at the limit too.
    LiveProgram::Options options = Options(c.limit);
    options.stderr_path.clear();
    LiveProgram zulprint(options);
    ASSERT_TRUE(zulprint.started());
    // Past the partial write, zulprint asks for a key at fault 61.
    ASSERT_TRUE(WaitFor([&] { return Asked(zulprint.Errors()); }, seconds(10)))
        << zulprint.Errors();
    EXPECT_NE(zulprint.Errors().find("ERROR INDETERMINAT 61."), std::string::npos);
    EXPECT_EQ(SizeOf(dir_.path() + "out.prn"), c.limit);
    ASSERT_TRUE(zulprint.LiftFileSizeLimit());
    zulprint.Type("x");
    zulprint.EndInput();
    LiveProgram::Ending ending = zulprint.Wait(seconds(20));
    ASSERT_TRUE(ending.exited);
    EXPECT_EQ(ending.exit_status, 0);
    EXPECT_EQ(dir_.Read("out.prn"), c.printed);
    EXPECT_NE(zulprint.Errors().find("trying again"), std::string::npos) << zulprint.Errors();
  }
}

TEST_F(PrintRecoveryTest, FullFileSystemFreedWhileWaiting) {
  const std::string mount_point = dir_.path() + "small";
  std::filesystem::create_directories(mount_point);
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{mount_point};
  dir_.Write("small/filler", std::string(48 * 1024, 'f'));
  const Listing listing = Lines(500);  // about 29 KB
  Prepare(mount_point + "/out.prn", listing.commands);
  LiveProgram zulprint(Options());
  ASSERT_TRUE(zulprint.started());
  ASSERT_TRUE(WaitFor([&] { return Asked(Log()); }, seconds(10))) << Log();
  ASSERT_LT(SizeOf(mount_point + "/out.prn"), static_cast<off_t>(listing.printed.size()));
  std::filesystem::remove(mount_point + "/filler");
  zulprint.Type("x");
  zulprint.EndInput();
  LiveProgram::Ending ending = zulprint.Wait(seconds(20));
  ASSERT_TRUE(ending.exited);
  EXPECT_TRUE(dir_.Read("small/out.prn") == listing.printed);
  EXPECT_NE(Log().find("ERROR INDETERMINAT 61."), std::string::npos) << Log();
}

// A print command that numbers its jobs: job N of the session folder gets what it reads.
// `first` is what the first run does with its input (a shell command reading standard input).
void WritePrintCommand(const TempDir& dir, const std::string& first, const std::string& later) {
  const std::string script = dir.Write(
      "bin/printer", "#!/bin/sh\nn=$(cat " + dir.path() + "count 2>/dev/null || echo 0)\n" +
                         "n=$((n+1)); echo $n > " + dir.path() + "count\ncd " + dir.path() +
                         "\nif [ $n = 1 ]; then " + first + "; else " + later + "; fi\n");
  ::chmod(script.c_str(), 0755);
}

TEST_F(PrintRecoveryTest, PrintCommandThatFailsIsRetriedAsACompleteSecondJob) {
  struct Case {
    std::string name;
    std::string first;
    std::string first_job;  // what the first job got, when it is known
    std::string message;
  };
  const Listing listing = Lines(4000);  // about 236 KB: more than a pipe holds
  const Case kCases[] = {
      {"dies after reading part", "head -c 1000 > job1; exit 1", listing.printed.substr(0, 1000),
       "ERROR INDETERMINAT 57."},
      {"reads everything and exits 1", "cat > job1; echo queue stopped >&2; exit 1",
       listing.printed, "(queue stopped)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.path() + "count");
    WritePrintCommand(dir_, c.first, "cat > job$n");
    Prepare("|" + dir_.path() + "bin/printer", listing.commands);
    LiveProgram zulprint(Options());
    ASSERT_TRUE(zulprint.started());
    zulprint.Type("x");
    zulprint.EndInput();
    LiveProgram::Ending ending = zulprint.Wait(seconds(30));
    ASSERT_TRUE(ending.exited);
    EXPECT_TRUE(dir_.Read("job1") == c.first_job);
    EXPECT_TRUE(dir_.Read("job2") == listing.printed);
    EXPECT_FALSE(dir_.Exists("job3"));
    EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
  }
}

TEST_F(PrintRecoveryTest, FailingCommandWithoutRetryIsAFaultNotSilence) {
  // The command's output never reaches the terminal; its last line of errors reaches the log.
  const std::string script = dir_.Write(
      "bin/lp",
      "#!/bin/sh\ncat >/dev/null\necho request id is office-7\necho lp: no queue >&2\nexit 1\n");
  ::chmod(script.c_str(), 0755);
  for (const std::string& command : {std::string("|false"), "|" + script}) {
    SCOPED_TRACE(command);
    Prepare(command, "1,A short listing,1\r\n");
    LiveProgram zulprint(Options());
    zulprint.EndInput();
    LiveProgram::Ending ending = zulprint.Wait(seconds(20));
    ASSERT_TRUE(ending.exited);
    EXPECT_EQ(ending.exit_status, 0);
    EXPECT_NE(Log().find("ERROR INDETERMINAT 57."), std::string::npos) << Log();
    EXPECT_NE(Log().find("abandoned"), std::string::npos) << Log();
  }
  EXPECT_NE(Log().find("(lp: no queue)"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("request id"), std::string::npos) << Log();
}

// A network printer on 127.0.0.1 that serves connections one after another, each by a plan:
// how many bytes it reads before it resets the connection (-1: all), and whether it resets
// instead of closing at the end.
class NetworkPrinter {
 public:
  struct Plan {
    long read_before_reset = -1;
    bool reset_at_end = false;
    bool never_read = false;
  };
  explicit NetworkPrinter(std::vector<Plan> plans) : plans_(std::move(plans)) {
    fd_ = BindLoopback({}, &port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~NetworkPrinter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  // What each connection received, once the printer is done.
  std::vector<std::string> Jobs() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return jobs_;
  }

 private:
  void Serve() {
    for (const Plan& plan : plans_) {
      pollfd watch = {fd_, POLLIN, 0};
      while (!stop_ && ::poll(&watch, 1, 100) == 0) {
      }
      if (stop_) return;
      int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::string job;
      char buffer[65536];
      while (!stop_ && !plan.never_read) {
        size_t want = sizeof buffer;
        if (plan.read_before_reset >= 0) {
          want = std::min(want, static_cast<size_t>(plan.read_before_reset) - job.size());
          if (want == 0) break;
        }
        pollfd in = {client, POLLIN, 0};
        if (::poll(&in, 1, 100) == 0) continue;
        ssize_t got = ::recv(client, buffer, want, 0);
        if (got <= 0) break;
        job.append(buffer, static_cast<size_t>(got));
      }
      while (!stop_ && plan.never_read) std::this_thread::sleep_for(milliseconds(20));
      if (plan.read_before_reset >= 0 || plan.reset_at_end) {
        linger reset = {1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      }
      ::close(client);
      jobs_.push_back(job);
    }
  }

  std::vector<Plan> plans_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::string> jobs_;
};

TEST_F(PrintRecoveryTest, NetworkPrinterThatResetsIsRetriedAsACompleteSecondJob) {
  struct Case {
    std::string name;
    NetworkPrinter::Plan first;
    std::string message;
  };
  const Listing listing = Lines(40000);  // about 2.3 MB
  const Case kCases[] = {
      {"resets mid-listing", {100000, false}, "IMPRESSORA FORA DE L"},
      {"reads everything and resets instead of closing", {-1, true}, "IMPRESSORA FORA DE L"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    NetworkPrinter printer({c.first, {}});
    Prepare(printer.uri(), listing.commands, 5);
    LiveProgram zulprint(Options());
    zulprint.Type("x");
    zulprint.EndInput();
    LiveProgram::Ending ending = zulprint.Wait(seconds(60));
    ASSERT_TRUE(ending.exited);
    std::vector<std::string> jobs = printer.Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(listing.printed.starts_with(jobs[0]));
    EXPECT_TRUE(jobs[1] == listing.printed) << jobs[1].size() << " of " << listing.printed.size();
    EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
    EXPECT_NE(Log().find("lines sent"), std::string::npos) << Log();
  }
}

// Esc while zulprint waits for a printer that takes nothing ends the run at once, although
// Espera is 30 seconds: no fault is reported, nothing more reaches the printer and no second job
// starts. The Esc is typed at once: only the wait for the printer reads keys.
TEST_F(PrintRecoveryTest, EscEndsTheRunAtOnceWhileThePrinterTakesNothing) {
  const Listing listing = Lines(40000);
  int master = -1;
  int slave = -1;
  char slave_name[128];
  ASSERT_EQ(::openpty(&master, &slave, slave_name, nullptr, nullptr), 0);
  ::close(slave);
  struct Case {
    std::string name;
    std::string printer;
  };
  WritePrintCommand(dir_, "sleep 60", "cat > job$n");
  NetworkPrinter stalled({{-1, false, true}, {}});
  const Case kCases[] = {
      {"a terminal line nobody reads", slave_name},
      {"a command that never reads", "|" + dir_.path() + "bin/printer"},
      {"a stalled network printer", stalled.uri()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Prepare(c.printer, listing.commands, 30);
    LiveProgram zulprint(Options());
    // The command counts its start first: Esc must not end it before that.
    if (c.printer.starts_with("|")) {
      ASSERT_TRUE(WaitFor([&] { return dir_.Read("count") == "1\n"; }, seconds(30)));
    }
    zulprint.Type("\x1b");
    LiveProgram::Ending ending = zulprint.Wait(seconds(20));
    ASSERT_TRUE(ending.exited);
    EXPECT_EQ(Log().find("IMPRESSORA"), std::string::npos) << Log();
    EXPECT_NE(Log().find("abandoned"), std::string::npos) << Log();
  }
  EXPECT_EQ(dir_.Read("count"), "1\n");  // the command was never started again
  EXPECT_EQ(stalled.Jobs().size(), 1u);  // no second connection
  ::close(master);
}

#if defined(ZUL_ADDRESS_SANITIZER)
constexpr long kMemoryBoundKb = 512 * 1024;  // the sanitizer's own shadow memory counts too
#else
constexpr long kMemoryBoundKb = 64 * 1024;
#endif

TEST_F(PrintRecoveryTest, MemoryStaysBoundedWhateverTheCommandFile) {
  std::string far_right;
  for (int i = 0; i < 30000; ++i) far_right += "32767,x,0\r\n";
  Prepare("out.prn", far_right);
  LiveProgram wide(Options());
  LiveProgram::Ending ending = wide.Wait(seconds(60));
  ASSERT_TRUE(ending.exited);
  EXPECT_LT(ending.peak_rss_kb, kMemoryBoundKb);
  // Columns stop at 32767: the blanks up to it, then every x.
  EXPECT_EQ(SizeOf(dir_.path() + "out.prn"), 32766 + 30000);

  // A command file of one line far longer than the bound (zeros, no line end): the line is cut
  // there and said so, memory stays put.
  Prepare("out.prn", "");
  ASSERT_EQ(::truncate((dir_.path() + "zulprint.tmp").c_str(), 2 * kMemoryBoundKb * 1024), 0);
  LiveProgram endless(Options());
  ending = endless.Wait(seconds(120));
  ASSERT_TRUE(ending.exited);
  EXPECT_LT(ending.peak_rss_kb, kMemoryBoundKb);
  EXPECT_NE(Log().find(": 1 line longer than 65536 bytes, cut there\n"), std::string::npos)
      << Log();
}

// The run prints the command file as it stood when it began, also when the print command's
// first job fails and the listing is sent again: a file put in its place meanwhile is not
// read, and one written meanwhile gives the listing up, saying so, rather than printing a mix.
TEST_F(PrintRecoveryTest, ListingIsPrintedAsItStoodWhenTheRunBegan) {
  const Listing listing = Lines(40000);  // about 2.3 MB: read while the command reads
  const std::string other = Lines(3).commands;
  const std::string path = dir_.path() + "zulprint.tmp";
  struct Case {
    std::string name;
    std::string first;  // what the command's first job does
    std::function<void()> at_fault;
    bool printed;  // the second job got the listing whole; otherwise the run gave it up
  };
  const Case kCases[] = {
      {"replaced at a fault", "cat > job1; exit 1",
       [&] {
         dir_.Write("new.tmp", other);
         std::filesystem::rename(dir_.path() + "new.tmp", path);
       },
       true},
      {"rewritten at a fault", "cat > job1; exit 1", [&] { dir_.Write("zulprint.tmp", other); },
       false},
      {"cut short at a fault", "cat > job1; exit 1",
       [&] { std::filesystem::resize_file(path, 1000); }, false},
      {"cut short while the command reads", "head -c 1000 > job1; : > " + path + "; cat >> job1",
       nullptr, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const char* old : {"count", "job1", "job2", "log.txt"}) {
      std::filesystem::remove(dir_.path() + old);
    }
    WritePrintCommand(dir_, c.first, "cat > job$n");
    Prepare("|" + dir_.path() + "bin/printer", listing.commands);
    LiveProgram zulprint(Options());
    ASSERT_TRUE(zulprint.started());
    if (c.at_fault) {
      ASSERT_TRUE(WaitFor([&] { return Asked(Log()); }, seconds(30))) << Log();
      c.at_fault();
      zulprint.Type("x");
    }
    zulprint.EndInput();
    LiveProgram::Ending ending = zulprint.Wait(seconds(60));
    ASSERT_TRUE(ending.exited);
    if (c.printed) {
      EXPECT_TRUE(dir_.Read("job2") == listing.printed) << dir_.Read("job2").size();
      EXPECT_EQ(Log().find("changed"), std::string::npos) << Log();
    } else {
      EXPECT_FALSE(dir_.Exists("job2"));
      EXPECT_NE(Log().find("zulprint.tmp changed while it was printed\nzulprint: lpt1: -> |" +
                           dir_.path() + "bin/printer: listing abandoned at page 1, line "),
                std::string::npos)
          << Log();
    }
  }
}

}  // namespace
}  // namespace zul::testing
