#include "printer/printer_devices_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fakes/memory_file_system.h"
#include "platform/fault.h"
#include "platform/host_lookup_posix.h"
#include "platform/lock_file_posix.h"
#include "printer/command_port_posix.h"
#include "printer/path_port_posix.h"
#include "printer/socket_port_posix.h"
#include "support/loopback_socket.h"
#include "support/temp_dir.h"

namespace zul {
namespace {

TEST(SplitCommandWords, SplitsAtBlanksAndGroupsQuotes) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  const Case kCases[] = {
      {"lp -d office -o raw", {"lp", "-d", "office", "-o", "raw"}},
      {"  lp \t -s  ", {"lp", "-s"}},
      {"\"/opt/my tools/send\" -q", {"/opt/my tools/send", "-q"}},
      {"dd \"of=/tmp/a b\" status=none", {"dd", "of=/tmp/a b", "status=none"}},
      {"lp -t \"\" x", {"lp", "-t", "", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"lp \"open to the end", {"lp", "open to the end"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitCommandWords(c.line), c.words);
  }
}

struct Written {
  Fault fault;
  size_t taken;
};

Written WriteTo(PrinterPort& port, std::string_view bytes) {
  size_t taken = 12345;
  Fault fault = port.Write(bytes, &taken);
  return {fault, taken};
}

// Every byte value, so that nothing on the way may translate or drop one.
std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// Sends a printer's reset, `big` and every byte value through `port` and closes it, all of it
// taken without a fault; gives what the printer must have received.
std::string SendWholeAndClose(PrinterPort& port, const std::string& big) {
  const std::string reset =
      "\x1b"
      "E";
  EXPECT_EQ(WriteTo(port, reset).fault, Fault::kNone);
  Written written = WriteTo(port, big);
  EXPECT_EQ(written.fault, Fault::kNone);
  EXPECT_EQ(written.taken, big.size());
  EXPECT_EQ(WriteTo(port, AllByteValues()).fault, Fault::kNone);
  EXPECT_EQ(port.Close(), Fault::kNone);
  return reset + big + AllByteValues();
}

class PosixPrinterDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }

  std::unique_ptr<PrinterPort> Open(const TargetKind& kind, std::string address,
                                    int timeout_seconds = 1, WaitWatch* watch = nullptr,
                                    HostLookup* lookup = nullptr) {
    PrinterTarget target;
    target.kind = &kind;
    target.address = std::move(address);
    target.timeout_seconds = timeout_seconds;
    PortContext context{clock_, devices_, files_, no_folder_, '1', watch};
    context.lookup = lookup;
    return devices_.Open(target, context);
  }
  std::unique_ptr<PrinterPort> OpenPath(const std::string& path) { return Open(kPathTarget, path); }
  std::unique_ptr<PrinterPort> OpenCommand(const std::string& line) {
    return Open(kCommandTarget, line);
  }
  std::unique_ptr<PrinterPort> OpenSocket(const std::string& host, const std::string& port,
                                          int timeout_seconds = 1) {
    return Open(kSocketTarget, host + ":" + port, timeout_seconds);
  }

  testing::TempDir temp_;
  SteadyClock clock_;
  PosixPrinterDevices devices_;
  MemoryFileSystem files_;
  const std::string no_folder_;
};

TEST_F(PosixPrinterDevicesTest, FileIsEmptiedAndGetsTheBytesUnchanged) {
  std::string path = temp_.Write("out.prn", "an old listing that must go");
  auto port = OpenPath(path);
  // Opened by the first write, not before.
  EXPECT_EQ(temp_.Read("out.prn"), "an old listing that must go");
  Written first = WriteTo(*port,
                          "\x1b"
                          "E"
                          "Total\r\n");
  EXPECT_EQ(first.fault, Fault::kNone);
  EXPECT_EQ(first.taken, 9u);
  Written second = WriteTo(*port, AllByteValues());
  EXPECT_EQ(second.fault, Fault::kNone);
  EXPECT_EQ(second.taken, 256u);
  EXPECT_EQ(WriteTo(*port, "\f").fault, Fault::kNone);
  EXPECT_EQ(port->Close(), Fault::kNone);
  EXPECT_EQ(temp_.Read("out.prn"),
            "\x1b"
            "E"
            "Total\r\n" +
                AllByteValues() + "\f");
  // A closed port takes nothing more, and above all does not empty the file again.
  EXPECT_EQ(WriteTo(*port, "x").fault, Fault::kNotOpen);
  EXPECT_EQ(temp_.Read("out.prn").size(), 266u);
}

TEST_F(PosixPrinterDevicesTest, RelativePathIsTakenFromTheCurrentFolder) {
  std::string relative =
      std::filesystem::relative(temp_.path(), std::filesystem::current_path()).string();
  ASSERT_FALSE(relative.empty());
  ASSERT_NE(relative.front(), '/');
  auto port = OpenPath(relative + "/listing.prn");
  EXPECT_EQ(WriteTo(*port, "ABC\r\n").fault, Fault::kNone);
  EXPECT_EQ(port->Close(), Fault::kNone);
  EXPECT_EQ(temp_.Read("listing.prn"), "ABC\r\n");
}

TEST_F(PosixPrinterDevicesTest, MissingFolderIsReportedUntilItExists) {
  auto port = OpenPath(temp_.path() + "later/out.prn");
  Written failed = WriteTo(*port, "lost?");
  EXPECT_EQ(failed.fault, Fault::kPathNotFound);
  EXPECT_EQ(failed.taken, 0u);
  ASSERT_EQ(::mkdir((temp_.path() + "later").c_str(), 0755), 0);
  EXPECT_EQ(WriteTo(*port, "line\r\n").fault, Fault::kNone);
  EXPECT_EQ(port->Close(), Fault::kNone);
  EXPECT_EQ(temp_.Read("later/out.prn"), "line\r\n");
}

TEST_F(PosixPrinterDevicesTest, PathsThatCannotBeOpened) {
  ::mkdir((temp_.path() + "folder").c_str(), 0755);
  struct Case {
    std::string path;
    Fault fault;
  };
  const Case kCases[] = {
      {temp_.path() + "folder", Fault::kPathAccess},  // a folder is no file
      // A printer that is not plugged in has no node: a device that is not there, never a
      // file made in its place.
      {"/dev/zul-no-such-printer", Fault::kDeviceUnavailable},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    auto port = OpenPath(c.path);
    Written written = WriteTo(*port, "x");
    EXPECT_EQ(written.fault, c.fault);
    EXPECT_EQ(written.taken, 0u);
    EXPECT_EQ(WriteTo(*port, "x").fault, c.fault);
  }
  struct stat st;
  EXPECT_NE(::stat("/dev/zul-no-such-printer", &st), 0);
}

TEST_F(PosixPrinterDevicesTest, ReadOnlyFileIsPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  std::string path = temp_.Write("locked.prn", "");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  auto port = OpenPath(path);
  EXPECT_EQ(WriteTo(*port, "x").fault, Fault::kPermissionDenied);
}

TEST_F(PosixPrinterDevicesTest, FullDeviceIsOutOfPaper) {
  auto port = OpenPath("/dev/full");
  Written written = WriteTo(*port, "page\r\n");
  EXPECT_EQ(written.fault, Fault::kOutOfPaper);
  EXPECT_EQ(written.taken, 0u);
  EXPECT_EQ(WriteTo(*port, "page\r\n").fault, Fault::kOutOfPaper);
  EXPECT_EQ(port->Close(), Fault::kNone);
}

// A terminal whose other side nobody reads stands for a printer that stopped taking bytes.
TEST_F(PosixPrinterDevicesTest, DeviceWithoutProgressDoesNotAnswer) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  char name[64];
  ASSERT_EQ(::ptsname_r(master, name, sizeof name), 0);
  auto port = OpenPath(name);
  std::string listing(1 << 20, 'x');
  Written written = WriteTo(*port, listing);
  EXPECT_EQ(written.fault, Fault::kNoAnswer);
  EXPECT_LT(written.taken, listing.size());
  port.reset();
  ::close(master);
}

TEST_F(PosixPrinterDevicesTest, CommandGetsTheBytesOnItsInput) {
  ::mkdir((temp_.path() + "with blank").c_str(), 0755);
  auto port = OpenCommand("dd \"of=" + temp_.path() + "with blank/out.prn\" status=none");
  const std::string big(200000, 'L');  // more than a pipe holds at once
  const std::string sent = SendWholeAndClose(*port, big);
  EXPECT_EQ(temp_.Read("with blank/out.prn"), sent);
}

TEST_F(PosixPrinterDevicesTest, CatWritingAFileGetsTheBytesOnItsInput) {
  // The port starts no shell; a command line that wants one names it.
  auto port = OpenCommand("sh -c \"exec cat > '" + temp_.path() + "cat.prn'\"");
  EXPECT_EQ(WriteTo(*port,
                    "\x1b"
                    "E"
                    "Total\r\n\f")
                .fault,
            Fault::kNone);
  EXPECT_EQ(WriteTo(*port, AllByteValues()).fault, Fault::kNone);
  EXPECT_EQ(port->Close(), Fault::kNone);
  EXPECT_EQ(temp_.Read("cat.prn"),
            "\x1b"
            "E"
            "Total\r\n\f" +
                AllByteValues());
}

TEST_F(PosixPrinterDevicesTest, CommandThatEndsAtOnceTakesNoMore) {
  auto port = OpenCommand("true");
  std::string listing(1 << 20, 'x');
  Written written = WriteTo(*port, listing);
  EXPECT_EQ(written.fault, Fault::kDeviceIo);
  EXPECT_LT(written.taken, listing.size());
  // The job is over: what the pipe held is lost, so the listing must go again whole.
  EXPECT_FALSE(port->JobGoesOn());
}

TEST_F(PosixPrinterDevicesTest, CloseConfirmsThatTheCommandTookEverything) {
  // Commands that end without reading wait for a line on this FIFO first: one that ended
  // before the listing was written would fail the write instead of the close.
  const std::string go = temp_.path() + "go";
  ASSERT_EQ(::mkfifo(go.c_str(), 0600), 0);
  const std::string wait_go = "read go < " + go + "; ";
  struct Case {
    std::string command;
    Fault fault;
    std::string detail;
  };
  const Case kCases[] = {
      {"cat", Fault::kNone, ""},
      {"sh -c \"" + wait_go + "exit 1\"", Fault::kDeviceIo, ""},
      // Exits well without reading: the bytes still in the pipe never arrived.
      {"sh -c \"" + wait_go + "exit 0\"", Fault::kDeviceIo, ""},
      {"sh -c \"echo request id is 7; cat >/dev/null; echo lp: queue stopped >&2; exit 1\"",
       Fault::kDeviceIo, "lp: queue stopped"},
      {"sh -c \"" + wait_go + "echo gone >&2; exit 0\"", Fault::kDeviceIo, "gone"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    auto port = OpenCommand(c.command);
    EXPECT_EQ(WriteTo(*port, "x\r\n").fault, Fault::kNone);
    if (c.command.find(go) != std::string::npos) {
      // Opening blocks until the command opens its end.
      const int fd = ::open(go.c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(::write(fd, "\n", 1), 1);
      ::close(fd);
    }
    EXPECT_EQ(port->Close(), c.fault);
    EXPECT_EQ(port->FaultDetail(), c.detail);
  }
}

TEST_F(PosixPrinterDevicesTest, CommandThatCannotStart) {
  for (const std::string& line :
       std::vector<std::string>{"zul-no-such-command --raw", "", "  ", std::string("c\0at", 4)}) {
    SCOPED_TRACE(line);
    auto port = OpenCommand(line);
    Written written = WriteTo(*port, "x");
    EXPECT_EQ(written.fault, Fault::kFileNotFound);
    EXPECT_EQ(written.taken, 0u);
    EXPECT_EQ(WriteTo(*port, "x").fault, Fault::kFileNotFound);
    // The close of an empty listing starts the command too.
    EXPECT_EQ(port->Close(), Fault::kFileNotFound);
  }
}

// Answers "abandon" from the n-th question on.
class CountingWatch : public WaitWatch {
 public:
  explicit CountingWatch(int abandon_at) : abandon_at_(abandon_at) {}
  bool Abandoned() override { return ++asked_ >= abandon_at_; }
  int asked() const { return asked_; }

 private:
  int abandon_at_;
  int asked_ = 0;
};

TEST_F(PosixPrinterDevicesTest, EscEndsAWaitForACommandAtOnce) {
  CountingWatch watch(2);
  auto port = Open(kCommandTarget, "sleep 30", 30, &watch);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WriteTo(*port, std::string(1 << 20, 'x')).fault, Fault::kAbandoned);
  port->Abort();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(watch.asked(), 2);
}

// A printer on 127.0.0.1: accepts one connection, answers with `reply`, and keeps what it
// reads until the sender closes its side.
class LoopbackPrinter {
 public:
  // Listens on `port`, or on a free one when 0; false when that fails.
  bool Listen(uint16_t port = 0, int receive_buffer = 0) {
    fd_ = testing::BindLoopback({.port = port, .receive_buffer = receive_buffer}, &port_);
    return fd_ >= 0;
  }

  // `reset_at_end`: the printer resets the connection instead of closing it cleanly.
  void Serve(std::string reply, bool reset_at_end = false) {
    thread_ = std::thread([this, reply, reset_at_end] {
      pollfd watch = {fd_, POLLIN, 0};
      if (::poll(&watch, 1, 10000) != 1) return;
      int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      timeval limit = {10, 0};
      ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      char buffer[65536];
      for (;;) {
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        received_.append(buffer, static_cast<size_t>(got));
      }
      if (reset_at_end) {
        linger reset = {1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      }
      ::close(client);
    });
  }

  // A slow printer: takes at most `per_tenth` bytes every tenth of a second until the sender
  // closes its side, then closes its own.
  void ServeSlowly(size_t per_tenth) {
    thread_ = std::thread([this, per_tenth] {
      pollfd watch = {fd_, POLLIN, 0};
      if (::poll(&watch, 1, 10000) != 1) return;
      int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::vector<char> buffer(per_tenth);
      for (;;) {
        pollfd in = {client, POLLIN, 0};
        if (::poll(&in, 1, 10000) != 1) break;
        ssize_t got = ::recv(client, buffer.data(), buffer.size(), 0);
        if (got <= 0) break;
        received_.append(buffer.data(), static_cast<size_t>(got));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the printer's pace
      }
      ::close(client);
    });
  }

  // Waits for the connection to end; what was received.
  const std::string& Received() {
    if (thread_.joinable()) thread_.join();
    return received_;
  }

  ~LoopbackPrinter() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }

  uint16_t port() const { return port_; }
  std::string port_text() const { return std::to_string(port_); }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::string received_;
};

TEST_F(PosixPrinterDevicesTest, SocketDeliversEveryByte) {
  LoopbackPrinter printer;
  ASSERT_TRUE(printer.Listen());
  printer.Serve("status: ready\n");
  // A loaded machine may take more than a second to read 3 MB and close.
  auto port = OpenSocket("127.0.0.1", printer.port_text(), 10);
  // Close reads the printer's reply, so the connection ends cleanly.
  const std::string sent = SendWholeAndClose(*port, std::string(3 << 20, 'S'));
  EXPECT_EQ(printer.Received(), sent);
}

// The listing fits in the buffers on the way; the printer takes it in three seconds, far longer
// than the wait of one second, but it never stops taking bytes for that long.
TEST_F(PosixPrinterDevicesTest, SocketWaitsForASlowPrinterAsLongAsItTakesBytes) {
  LoopbackPrinter printer;
  ASSERT_TRUE(printer.Listen(0, 4096));
  printer.ServeSlowly(1000);
  auto port = OpenSocket("127.0.0.1", printer.port_text(), 1);
  const std::string listing(30000, 'L');
  EXPECT_EQ(WriteTo(*port, listing).fault, Fault::kNone);
  EXPECT_EQ(port->Close(), Fault::kNone);
  EXPECT_TRUE(printer.Received() == listing) << printer.Received().size();
}

TEST_F(PosixPrinterDevicesTest, SocketResetInsteadOfCloseIsAFault) {
  LoopbackPrinter printer;
  ASSERT_TRUE(printer.Listen());
  printer.Serve("", true);
  auto port = OpenSocket("127.0.0.1", printer.port_text());
  EXPECT_EQ(WriteTo(*port, "listing").fault, Fault::kNone);
  EXPECT_EQ(port->Close(), Fault::kPrinterFault);
  EXPECT_EQ(printer.Received(), "listing");
}

TEST_F(PosixPrinterDevicesTest, SocketConnectsAgainOnceThePrinterListens) {
  uint16_t free_port;
  {
    LoopbackPrinter reserved;
    ASSERT_TRUE(reserved.Listen());
    free_port = reserved.port();
  }
  auto port = OpenSocket("127.0.0.1", std::to_string(free_port));
  Written refused = WriteTo(*port, "first");
  EXPECT_EQ(refused.fault, Fault::kNoAnswer);
  EXPECT_EQ(refused.taken, 0u);

  LoopbackPrinter printer;
  if (!printer.Listen(free_port)) GTEST_SKIP() << "the port was taken meanwhile";
  printer.Serve("");
  Written written = WriteTo(*port, "first");
  EXPECT_EQ(written.fault, Fault::kNone);
  EXPECT_EQ(written.taken, 5u);
  EXPECT_EQ(WriteTo(*port, "\r\n").fault, Fault::kNone);
  EXPECT_EQ(port->Close(), Fault::kNone);
  EXPECT_EQ(printer.Received(), "first\r\n");
}

TEST_F(PosixPrinterDevicesTest, SocketWithoutProgressDoesNotAnswer) {
  auto printer = std::make_unique<LoopbackPrinter>();
  // Never accepted, with a small buffer: the printer soon takes nothing more.
  ASSERT_TRUE(printer->Listen(0, 4096));
  auto port = OpenSocket("127.0.0.1", printer->port_text());
  std::string listing(32 << 20, 'x');
  Written written = WriteTo(*port, listing);
  EXPECT_EQ(written.fault, Fault::kNoAnswer);
  EXPECT_GT(written.taken, 0u);
  EXPECT_LT(written.taken, listing.size());
  printer.reset();      // resets the waiting connection, so Close need not wait
  (void)port->Close();  // what the reset leaves does not matter here
}

// Answers the questions of a wait: runs `on_ask` with the number of each question (from 1), and
// abandons once `abandon` is set; counts the waits for a turn it is told of.
class TurnWatch : public WaitWatch {
 public:
  bool Abandoned() override {
    if (on_ask) on_ask(++asked);
    return abandon;
  }
  void Waiting() override { ++waits; }
  std::function<void(int)> on_ask;
  bool abandon = false;
  int asked = 0;
  int waits = 0;
};

// Holds the exclusive lock of a file, as another run printing on the same printer does.
class Holder {
 public:
  // A lock file is made when missing, and removed as it is let go, as a run does; a device or
  // file is opened as it is.
  explicit Holder(const std::string& path)
      : path_(path),
        lock_file_(path.starts_with(SharedLockFolder())),
        fd_(lock_file_ ? OpenLockFile(path)
                       : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
    EXPECT_EQ(TryExclusiveLock(fd_), 0) << path;
  }
  ~Holder() { Release(); }
  void Release() {
    if (fd_ < 0) return;
    if (lock_file_) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
  }

 private:
  std::string path_;
  bool lock_file_;
  int fd_;
};

std::string LockFileOf(const std::string& name) {
  return SharedLockFolder() + "/zulprint-" + name + ".lock";
}

// Another run holds the printer: the port waits for its turn, tells the watch once, touches
// nothing meanwhile, and prints once the other run lets go; Esc ends the wait instead.
TEST_F(PosixPrinterDevicesTest, PrinterHeldByAnotherRunIsWaitedFor) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  char pty[64];
  ASSERT_EQ(::ptsname_r(master, pty, sizeof pty), 0);
  const std::string fifo = temp_.path() + "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int fifo_reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat fifo_st;
  ASSERT_EQ(::stat(fifo.c_str(), &fifo_st), 0);
  LoopbackPrinter network;
  ASSERT_TRUE(network.Listen());
  struct Case {
    std::string name;
    const TargetKind* kind;
    std::string address;
    std::string lock;  // what the other run holds
  };
  const std::string file = temp_.path() + "out.prn";
  const Case kCases[] = {
      {"a file", &kPathTarget, file, file},
      {"a terminal line", &kPathTarget, pty, pty},
      {"a FIFO", &kPathTarget, fifo,
       LockFileOf("fifo-" + std::to_string(fifo_st.st_dev) + "-" + std::to_string(fifo_st.st_ino))},
      {"a network printer", &kSocketTarget, "127.0.0.1:" + network.port_text(),
       LockFileOf("socket-127.0.0.1-" + network.port_text())},
  };
  for (bool esc : {true, false}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name + (esc ? ", Esc" : ""));
      temp_.Write("out.prn", "the other run's listing");
      Holder other(c.lock);
      TurnWatch watch;
      watch.on_ask = [&](int asked) {
        if (asked < 3) return;
        EXPECT_EQ(temp_.Read("out.prn"), "the other run's listing");
        if (esc) {
          watch.abandon = true;
        } else {
          other.Release();
        }
      };
      if (!esc && c.kind == &kSocketTarget) network.Serve("");
      auto port = Open(*c.kind, c.address, 1, &watch);
      const Written written = WriteTo(*port, "mine");
      EXPECT_EQ(watch.waits, 1);
      EXPECT_GE(watch.asked, 3);
      if (esc) {
        EXPECT_EQ(written.fault, Fault::kAbandoned);
        port->Abort();
        EXPECT_EQ(temp_.Read("out.prn"), "the other run's listing");
        continue;
      }
      EXPECT_EQ(written.fault, Fault::kNone);
      EXPECT_EQ(written.taken, 4u);
      // While the port has the printer nobody else gets it, though the other run removed its
      // lock file as it let go.
      const int probe = c.lock.starts_with(SharedLockFolder())
                            ? OpenLockFile(c.lock)
                            : ::open(c.lock.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      EXPECT_EQ(TryExclusiveLock(probe), EWOULDBLOCK);
      ::close(probe);
      if (c.kind == &kSocketTarget) {
        EXPECT_EQ(port->Close(), Fault::kNone);
        EXPECT_EQ(network.Received(), "mine");
      } else {
        // Read what a device took before it is closed, so that nothing waits to go out.
        char got[16] = {};
        const int reader = c.address == pty ? master : c.address == fifo ? fifo_reader : -1;
        if (reader >= 0) {
          EXPECT_EQ(::read(reader, got, sizeof got), 4);
        }
        EXPECT_EQ(port->Close(), Fault::kNone);
        if (c.address == file) {
          EXPECT_EQ(temp_.Read("out.prn"), "mine");
        }
      }
      // The printer is free for the next run.
      Holder next(c.lock);
    }
  }
  ::close(fifo_reader);
  ::close(master);
}

// A name server that answers nothing until the test ends; then that it knows no such name.
class SilentNameServer : public HostLookup {
 public:
  ~SilentNameServer() override {
    std::unique_lock<std::mutex> hold(mutex_);
    released_ = true;
    changed_.notify_all();
    // The look-ups given up still run on their threads: they must be over before this goes.
    changed_.wait(hold, [this] { return asked_ == 0; });
  }
  HostLookupResult Find(const std::string&, const std::string&) override {
    std::unique_lock<std::mutex> hold(mutex_);
    ++asked_;
    changed_.wait(hold, [this] { return released_; });
    --asked_;
    changed_.notify_all();
    return {EAI_NONAME, 0, {}};
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  int asked_ = 0;
};

// The look-up of a network printer's name is bounded by the wait and by Esc, whatever the name
// server does.
TEST_F(PosixPrinterDevicesTest, NameServerThatNeverAnswers) {
  SilentNameServer name_server;
  struct Case {
    std::string name;
    int abandon_at;  // 0: never
    Fault fault;
    std::chrono::milliseconds at_least;
    std::chrono::milliseconds below;
  };
  using std::chrono::milliseconds;
  const Case kCases[] = {
      {"the wait of one second passes", 0, Fault::kDeviceUnavailable, milliseconds(900),
       milliseconds(3000)},
      {"Esc at once", 2, Fault::kAbandoned, milliseconds(0), milliseconds(1000)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CountingWatch watch(c.abandon_at > 0 ? c.abandon_at : 1 << 30);
    auto port = Open(kSocketTarget, "printer.example:9100", 1, &watch, &name_server);
    const auto start = std::chrono::steady_clock::now();
    const Written written = WriteTo(*port, "x");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(written.fault, c.fault);
    EXPECT_EQ(written.taken, 0u);
    EXPECT_GE(took, c.at_least);
    EXPECT_LT(took, c.below);
    if (c.fault == Fault::kDeviceUnavailable) {
      EXPECT_EQ(port->FaultCause(), "Temporary failure in name resolution");
    }
  }
}

TEST_F(PosixPrinterDevicesTest, SocketPortMustBeANumberFrom1To65535) {
  struct Case {
    std::string port;
    Fault fault;
  };
  const Case kCases[] = {
      {"0", Fault::kDeviceUnavailable},
      // Nobody listens there: the printer does not answer, but it is the port asked for.
      {"65535", Fault::kNoAnswer},
      {"65536", Fault::kDeviceUnavailable},
      // Cut to 16 bits, this would be port 34463.
      {"99999", Fault::kDeviceUnavailable},
      {"ipp", Fault::kDeviceUnavailable},
      {"91OO", Fault::kDeviceUnavailable},
      {"", Fault::kDeviceUnavailable},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("port \"" + c.port + "\"");
    auto port = OpenSocket("127.0.0.1", c.port);
    Written written = WriteTo(*port, "x");
    EXPECT_EQ(written.fault, c.fault);
    EXPECT_EQ(written.taken, 0u);
  }
}

}  // namespace
}  // namespace zul
