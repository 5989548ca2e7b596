// Printers slower than zulprint, with the real program: a network printer and a print command
// that take a few kilobytes a second. Espera counts from the printer's own progress, and where the
// printer stopped is where the printer stopped, not where the sending got to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/live_program.h"
#include "support/paced_network_printer.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// Pages of `lines_per_page` lines "Page 01 line 01 ...", and the bytes they print as: each page
// starts with ESC @ and ends with a form feed.
struct Listing {
  std::string commands;
  std::string printed;
};
Listing Pages(int pages, int lines_per_page) {
  Listing listing;
  char line[64];
  for (int page = 1; page <= pages; ++page) {
    listing.commands += "PAGE 66\r\n";
    listing.printed += "\x1b@";
    for (int i = 1; i <= lines_per_page; ++i) {
      std::snprintf(line, sizeof line, "Page %02d line %02d ..............................", page,
                    i);
      listing.commands += std::string("1,") + line + ",1\r\n";
      listing.printed += std::string(line) + "\r\n";
    }
    listing.printed += "\f";
  }
  return listing;
}

// Where a printer that took `printed` stopped, as the log tells it: the page it is on, and the
// line of that page, from 1.
std::string StoppedAt(const std::string& printed) {
  const size_t last_page_end = printed.rfind('\f');
  const size_t page = 1 + static_cast<size_t>(std::count(printed.begin(), printed.end(), '\f'));
  size_t lines = 0;
  for (size_t at = last_page_end == std::string::npos ? 0 : last_page_end;
       (at = printed.find("\r\n", at)) != std::string::npos; at += 2) {
    ++lines;
  }
  return "listing abandoned at page " + std::to_string(page) + ", line " +
         std::to_string(lines + 1);
}

class SlowPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }

  // Starts zulprint printing `commands` on lpt1, which leads to `printer`.
  std::unique_ptr<LiveProgram> Start(const std::string& printer, const std::string& commands,
                                     int espera) {
    dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    dir_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=" + printer +
                                   "\r\nEspera=" + std::to_string(espera) + "\r\n");
    dir_.Write("Printer.cfg", std::string(22, '0') + "02\x1b@");
    dir_.Write("zulprint.tmp", commands);
    return std::make_unique<LiveProgram>(SessionRun(ZULPRINT_BIN, dir_.path()));
  }

  std::string Log() const { return dir_.Read("log.txt"); }

  TempDir dir_;
};

// 2 KB a second for about six seconds, with Espera 5: the printer never stops taking bytes
// that long (its small buffer acknowledges in steps of about two seconds), and once its buffers
// hold the whole listing it is waited for as long as it takes. It gets the listing once, whole,
// and nothing is a fault.
TEST_F(SlowPrinterTest, NetworkPrinterTakingTwoKilobytesASecondGetsTheListingOnce) {
  const Listing listing = Pages(5, 50);  // 12.8 KB
  for (bool large_buffers : {false, true}) {
    SCOPED_TRACE(large_buffers ? "buffers that hold the listing" : "a small buffer");
    PacedNetworkPrinter printer(200, 0, large_buffers);
    auto zulprint = Start(printer.uri(), listing.commands, 5);
    zulprint->EndInput();
    const LiveProgram::Ending ending = zulprint->Wait(seconds(120));
    ASSERT_TRUE(ending.exited);
    const std::vector<std::string>& jobs = printer.Stop();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0] == listing.printed) << jobs[0].size() << " of " << listing.printed.size();
    EXPECT_EQ(Log(), "zulprint: lpt1: -> " + printer.uri() + ": 5 pages, 250 lines sent\n");
  }
}

// Esc while a printer whose buffers hold the whole listing prints it: the connection closes
// cleanly, the printer reads on to the end, and the log says the listing was sent but not
// confirmed.
TEST_F(SlowPrinterTest, EscWhileAPrinterHoldsTheWholeListingClosesCleanly) {
  const Listing listing = Pages(5, 50);
  PacedNetworkPrinter printer(200, 0, true);
  auto zulprint = Start(printer.uri(), listing.commands, 5);
  ASSERT_TRUE(WaitFor([&] { return printer.received() >= 2000; }, seconds(60)));
  zulprint->Type("\x1b");
  const LiveProgram::Ending ending = zulprint->Wait(seconds(60));
  ASSERT_TRUE(ending.exited);
  EXPECT_EQ(Log(), "zulprint: lpt1: -> " + printer.uri() +
                       ": 5 pages, 250 lines sent, not confirmed by the printer\n");
  ASSERT_TRUE(WaitFor([&] { return !printer.ending().empty(); }, seconds(60)));
  EXPECT_EQ(printer.ending(), "closed");
  const std::vector<std::string>& jobs = printer.Stop();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0] == listing.printed) << jobs[0].size() << " of " << listing.printed.size();
}

// A printer that stops taking bytes is not answering from then on: the fault comes Espera
// seconds after its last progress, not after the last bytes the system took for it.
TEST_F(SlowPrinterTest, NetworkPrinterThatStopsTakingBytesIsAFaultEsperaSecondsLater) {
  const Listing listing = Pages(10, 50);
  // 10 KB a second: on a connection to the same machine the printer's receive window opens
  // again only when half its small buffer is free, so its progress shows in steps of 0.4 s.
  PacedNetworkPrinter printer(1000, 16000);
  auto zulprint = Start(printer.uri(), listing.commands, 3);
  zulprint->EndInput();
  ASSERT_TRUE(WaitFor([&] { return Log().find("CONNECTEU") != std::string::npos; }, seconds(30)))
      << Log();
  // Not before Espera has passed since the printer last took bytes; the log line may come
  // later on a loaded machine, but never within the printer's own pauses.
  const auto quiet = Clock::now() - printer.last_read();
  EXPECT_GE(quiet, milliseconds(2200));
  EXPECT_TRUE(zulprint->Wait(seconds(20)).exited);
  EXPECT_NE(Log().find("- abandoned"), std::string::npos) << Log();
}

// A print command that reads 2 KB a second, abandoned with Esc on page 3: the log names where
// the command had got to, though the whole listing fitted in the pipe long before.
TEST_F(SlowPrinterTest, AbandonedPrintCommandStoppedWhereItHadRead) {
  const Listing listing = Pages(8, 20);  // 1 KB a page
  const std::string out = dir_.path() + "read.prn";
  const std::string command =
      dir_.Write("bin/slow-printer",
                 "#!/bin/sh\n: > '" + out + "'\nwhile :; do\n  before=$(wc -c < '" + out +
                     "')\n  dd bs=200 count=1 status=none >> '" + out + "'\n  [ $(wc -c < '" + out +
                     "') = $before ] && exit 0\n  sleep 0.1\ndone\n");
  ::chmod(command.c_str(), 0755);
  auto zulprint = Start("|" + command, listing.commands, 30);
  const std::string third_page = listing.printed.substr(0, listing.printed.size() * 5 / 16);
  ASSERT_TRUE(
      WaitFor([&] { return dir_.Read("read.prn").size() >= third_page.size(); }, seconds(30)));
  zulprint->Type("\x1b");
  const LiveProgram::Ending ending = zulprint->Wait(seconds(20));
  ASSERT_TRUE(ending.exited);
  const std::string read = dir_.Read("read.prn");
  ASSERT_LT(read.size(), listing.printed.size());
  EXPECT_TRUE(listing.printed.starts_with(read));
  EXPECT_NE(Log().find(StoppedAt(read)), std::string::npos) << Log() << "\n" << StoppedAt(read);
}

}  // namespace
}  // namespace zul::testing
