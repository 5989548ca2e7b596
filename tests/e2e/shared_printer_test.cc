// One printer, several runs of the real zulprint at once: each listing reaches the printer whole,
// one after another, whatever the printer (a FIFO, a terminal line, a file).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/lock_file_posix.h"
#include "support/live_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

using std::chrono::seconds;

constexpr int kRuns = 4;

// Listing `run`: a page of numbered lines that say whose they are, and the bytes it prints as
// (the page start ESC @, the lines, the form feed).
struct Listing {
  std::string commands;
  std::string printed;
};
Listing ListingOfRun(int run) {
  Listing listing{"PAGE 66\r\n", "\x1b@"};
  char line[64];
  for (int i = 1; i <= 1500; ++i) {
    std::snprintf(line, sizeof line, "Run %d, line %04d ..............................", run, i);
    listing.commands += std::string("1,") + line + ",1\r\n";
    listing.printed += std::string(line) + "\r\n";
  }
  listing.printed += "\f";
  return listing;
}

// Whether `stream` is the listings one after another, each once and whole, in any order.
bool WholeOneAfterAnother(std::string_view stream, const std::vector<Listing>& listings) {
  std::vector<bool> seen(listings.size(), false);
  while (!stream.empty()) {
    bool found = false;
    for (size_t i = 0; i < listings.size() && !found; ++i) {
      if (!seen[i] && stream.starts_with(listings[i].printed)) {
        seen[i] = found = true;
        stream.remove_prefix(listings[i].printed.size());
      }
    }
    if (!found) return false;
  }
  for (bool s : seen) {
    if (!s) return false;
  }
  return true;
}

// Reads everything a printer device gives out, until told to stop.
class Reader {
 public:
  explicit Reader(int fd) : fd_(fd), thread_([this] { Run(); }) {}
  ~Reader() { Stop(); }
  // Reads what is still on its way, then stops; what was read.
  const std::string& Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return got_;
  }

 private:
  void Run() {
    char buffer[65536];
    for (;;) {
      pollfd in = {fd_, POLLIN, 0};
      // Once told to stop, a tenth of a second without data ends it.
      const int ready = ::poll(&in, 1, 100);
      if (ready <= 0 || (in.revents & POLLIN) == 0) {
        if (stop_) return;
        continue;
      }
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n > 0) got_.append(buffer, static_cast<size_t>(n));
    }
  }

  int fd_;
  std::atomic<bool> stop_{false};
  std::string got_;
  std::thread thread_;
};

// A pseudo-terminal standing for a printer on a serial line: bytes pass unchanged, as to a
// printer.
struct SerialLine {
  SerialLine() {
    termios raw;
    ok = ::openpty(&master, &line, name, nullptr, nullptr) == 0 && ::tcgetattr(line, &raw) == 0;
    ::cfmakeraw(&raw);
    ok = ok && ::tcsetattr(line, TCSANOW, &raw) == 0;
  }
  ~SerialLine() {
    ::close(line);
    ::close(master);
  }
  bool ok = false;
  int master = -1;
  int line = -1;
  char name[128] = {};
};

// A session in `dir` printing `commands` on lpt1, which leads to `printer`.
void WriteSession(const TempDir& dir, const std::string& printer, const std::string& commands) {
  dir.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  dir.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=" + printer + "\r\nEspera=30\r\n");
  dir.Write("Printer.cfg", std::string(22, '0') + "02\x1b@");
  dir.Write("zulprint.tmp", commands);
}

class SharedPrinterTest : public ::testing::Test {
 protected:
  // Starts the runs, all printing on lpt1 that leads to `printer`, while the test holds the
  // printer's lock at `lock` as another run would; lets go once each run says it waits, and
  // waits for the runs to end. Every run's log.
  std::vector<std::string> RunAllAtOnce(const std::string& printer, const std::string& lock) {
    std::vector<std::unique_ptr<TempDir>> sessions;
    std::vector<std::unique_ptr<LiveProgram>> runs;
    const int held = lock.starts_with(SharedLockFolder())
                         ? OpenLockFile(lock)
                         : ::open(lock.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    EXPECT_EQ(::flock(held, LOCK_EX), 0);
    for (int run = 0; run < kRuns; ++run) {
      sessions.push_back(std::make_unique<TempDir>());
      const TempDir& dir = *sessions.back();
      WriteSession(dir, printer, listings_[static_cast<size_t>(run)].commands);
      runs.push_back(std::make_unique<LiveProgram>(SessionRun(ZULPRINT_BIN, dir.path())));
      runs.back()->EndInput();
    }
    const bool all_wait = WaitFor(
        [&] {
          for (const auto& dir : sessions) {
            if (dir->Read("log.txt").find("waiting for the printer") == std::string::npos) {
              return false;
            }
          }
          return true;
        },
        seconds(20));
    EXPECT_TRUE(all_wait);
    // Let go as a run does: a lock file goes, and the waiting runs take its name anew.
    if (lock.starts_with(SharedLockFolder())) ::unlink(lock.c_str());
    ::close(held);
    std::vector<std::string> logs;
    for (int run = 0; run < kRuns; ++run) {
      LiveProgram::Ending ending = runs[static_cast<size_t>(run)]->Wait(seconds(60));
      EXPECT_TRUE(ending.exited);
      logs.push_back(sessions[static_cast<size_t>(run)]->Read("log.txt"));
    }
    return logs;
  }

  void ExpectEachRunSaysItPrinted(const std::vector<std::string>& logs) {
    for (const std::string& log : logs) {
      EXPECT_NE(log.find("1 page, 1500 lines sent"), std::string::npos) << log;
    }
  }

  std::vector<Listing> listings_ = {ListingOfRun(1), ListingOfRun(2), ListingOfRun(3),
                                    ListingOfRun(4)};
  TempDir dir_;
};

TEST_F(SharedPrinterTest, FourRunsToOneFifo) {
  const std::string fifo = dir_.path() + "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader_fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A writer of the test's own, so that the reader never sees an end between two listings.
  const int keep_open = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(reader_fd, 0);
  struct stat st;
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  Reader reader(reader_fd);
  const std::vector<std::string> logs =
      RunAllAtOnce(fifo, SharedLockFolder() + "/zulprint-fifo-" + std::to_string(st.st_dev) + "-" +
                             std::to_string(st.st_ino) + ".lock");
  const std::string& stream = reader.Stop();
  EXPECT_TRUE(WholeOneAfterAnother(stream, listings_)) << stream.size() << " bytes";
  ExpectEachRunSaysItPrinted(logs);
  ::close(keep_open);
  ::close(reader_fd);
}

// A pseudo-terminal stands for a printer on a serial line.
TEST_F(SharedPrinterTest, FourRunsToOneTerminalLine) {
  SerialLine line;
  ASSERT_TRUE(line.ok);
  Reader reader(line.master);
  const std::vector<std::string> logs = RunAllAtOnce(line.name, line.name);
  const std::string& stream = reader.Stop();
  EXPECT_TRUE(WholeOneAfterAnother(stream, listings_)) << stream.size() << " bytes";
  ExpectEachRunSaysItPrinted(logs);
}

// Each run empties the file in its turn and writes its listing whole: the last one stays.
TEST_F(SharedPrinterTest, FourRunsToOneFile) {
  const std::string file = dir_.Write("out.prn", "");
  const std::vector<std::string> logs = RunAllAtOnce(file, file);
  const std::string printed = dir_.Read("out.prn");
  bool one_listing = false;
  for (const Listing& listing : listings_) one_listing = one_listing || printed == listing.printed;
  EXPECT_TRUE(one_listing) << printed.size() << " bytes";
  ExpectEachRunSaysItPrinted(logs);
}

// A driver that lets one program at a time open its device, as USB and parallel printers' do:
// here a terminal line in exclusive mode, which refuses a second open (EBUSY) to anybody without
// the administrator's capability, so root runs zulprint without it.
TEST_F(SharedPrinterTest, DeviceThatRefusesASecondOpenIsWaitedFor) {
  SerialLine line;
  ASSERT_TRUE(line.ok);
  ASSERT_EQ(::ioctl(line.line, TIOCEXCL), 0);
  Reader reader(line.master);
  WriteSession(dir_, line.name, listings_[0].commands);
  LiveProgram::Options options = SessionRun(ZULPRINT_BIN, dir_.path());
  if (::geteuid() == 0) {
    options.program = "/usr/bin/setpriv";
    options.arguments = {"--bounding-set=-sys_admin", "--", ZULPRINT_BIN};
  }
  LiveProgram zulprint(options);
  zulprint.EndInput();
  ASSERT_TRUE(WaitFor(
      [&] { return dir_.Read("log.txt").find("waiting for the printer") != std::string::npos; },
      seconds(20)))
      << dir_.Read("log.txt");
  ASSERT_EQ(::ioctl(line.line, TIOCNXCL), 0);
  EXPECT_TRUE(zulprint.Wait(seconds(30)).exited);
  EXPECT_TRUE(reader.Stop() == listings_[0].printed);
  ExpectEachRunSaysItPrinted({dir_.Read("log.txt")});
}

}  // namespace
}  // namespace zul::testing
