// The real zulprint in a pseudo-terminal while it waits for its printer: another run's listing,
// a slow print command, the terminal going away.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "pty_session.h"
#include "support/live_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// A session folder printing `listing` on lpt1, which leads to `printer`, waiting `espera`
// seconds for progress.
void PrepareSession(const TempDir& dir, const std::string& printer, const std::string& listing,
                    int espera = 30) {
  dir.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  dir.Write("ZULPRINT.INI",
            "[Dispositius]\r\nlpt1=" + printer + "\r\nEspera=" + std::to_string(espera) + "\r\n");
  dir.Write("zulprint.tmp", listing);
}

// zulprint in the terminal, in `dir`.
PtySession::Options Zulprint(const TempDir& dir) {
  PtySession::Options options;
  options.argv = {ZULPRINT_BIN};
  options.env = SessionEnvironment(dir.path());
  for (std::string& entry : options.env) {
    if (entry.starts_with("TERM=")) entry = "TERM=xterm";
  }
  return options;
}

// The status window's heading stands on row 23.
bool StatusWindowShows(const PtySession& session) {
  return session.RowText(23, 36, 46) == "  PAG / LIN";
}

TEST(PrinterWait, WaitForABusyPrinterShowsTheStatusWindowAndEscEndsIt) {
  TempDir dir;
  const std::string out = dir.Write("out.prn", "another run's listing");
  PrepareSession(dir, out, "PAGE 66\r\n1,Mine,1\r\n");
  // Another run holds the printer.
  const int other = ::open(out.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  PtySession session(Zulprint(dir));
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return StatusWindowShows(session); })) << session.output();
  session.Send("\x1b");
  // At once: well before the wait for the printer's progress (Espera, 30 s) could end it.
  const int status = session.WaitForExit(20000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Read("out.prn"), "another run's listing");
  ::close(other);
}

// Pages of twenty lines, and the bytes they print as without a printer profile: the lines, and a
// form feed at the end of each page.
struct Listing {
  std::string commands;
  std::string printed;
};
Listing Pages(int pages) {
  Listing listing;
  for (int page = 1; page <= pages; ++page) {
    listing.commands += "PAGE 66\r\n";
    for (int line = 1; line <= 20; ++line) {
      const std::string text = "Page " + std::to_string(page) + " line " + std::to_string(line) +
                               " ...................................";
      listing.commands += "1," + text + ",1\r\n";
      listing.printed += text + "\r\n";
    }
    listing.printed += "\f";
  }
  return listing;
}

// A print command in `dir` that reads 2 KB a second into `read.prn` and ends at the end of its
// input.
std::string SlowCommand(const TempDir& dir) {
  const std::string read = dir.path() + "read.prn";
  const std::string command = dir.Write(
      "slow-printer", "#!/bin/sh\n: > '" + read + "'\nwhile :; do\n  before=$(wc -c < '" + read +
                          "')\n  dd bs=200 count=1 status=none >> '" + read + "'\n  [ $(wc -c < '" +
                          read + "') = $before ] && exit 0\n  sleep 0.1\ndone\n");
  ::chmod(command.c_str(), 0755);
  return "|" + command;
}

// zulprint in the terminal with its standard error going to `log.txt` in `dir`.
PtySession::Options ZulprintLogging(const TempDir& dir) {
  PtySession::Options options = Zulprint(dir);
  options.argv = {"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", ZULPRINT_BIN, dir.path() + "log.txt"};
  return options;
}

// A print command that reads 2 KB a second: the whole listing fits in the pipe at once, but the
// counters follow what the command has read, page after page.
TEST(PrinterWait, CountersFollowASlowPrintCommand) {
  TempDir dir;
  PrepareSession(dir, SlowCommand(dir), Pages(6).commands);
  PtySession session(Zulprint(dir));
  session.Start();
  std::set<std::string> pages;
  session.WaitFor(
      [&] {
        if (StatusWindowShows(session)) pages.insert(session.RowText(24, 36, 40));
        return pages.size() >= 4;
      },
      20000);
  EXPECT_GE(pages.size(), 4u) << ::testing::PrintToString(pages);
  const int status = session.WaitForExit(20000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The terminal closes (an ssh connection drops) while a slow print command has the listing: the
// shell's hang-up reaches zulprint's job, which goes on without a terminal, and the command,
// which is not part of that job, gets the whole listing.
TEST(PrinterWait, HangUpInTheMiddleOfAListingLetsTheCommandTakeItAll) {
  TempDir dir;
  const Listing listing = Pages(6);
  PrepareSession(dir, SlowCommand(dir), listing.commands);
  PtySession::Options options = ZulprintLogging(dir);
  options.job_control = true;
  PtySession session(options);
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] { return dir.Read("read.prn").size() >= 1000; }, 20000));
  session.HangUp();
  ASSERT_TRUE(session.WaitFor(
      [&] { return dir.Read("log.txt").find("lines sent") != std::string::npos; }, 30000))
      << dir.Read("log.txt");
  EXPECT_TRUE(dir.Read("read.prn") == listing.printed) << dir.Read("read.prn").size();
  EXPECT_EQ(dir.Read("log.txt"),
            "zulprint: lpt1: -> " + SlowCommand(dir) + ": 6 pages, 120 lines sent\n");
}

// The terminal closes while the fault prompt waits for a key: the listing is abandoned, and
// standard error tells so, naming the hang-up.
TEST(PrinterWait, HangUpAtTheFaultPromptIsToldOnStandardError) {
  TempDir dir;
  PrepareSession(dir, "/dev/full", Pages(1).commands);
  PtySession session(ZulprintLogging(dir));
  session.Start();
  ASSERT_TRUE(session.WaitFor([&] {
    return session.RowText(22, 17, 63) == "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";
  })) << session.output();
  session.HangUp();
  const int status = session.WaitForExit(10000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Read("log.txt"),
            "zulprint: lpt1: -> /dev/full: IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. (No "
            "space left on device) - abandoned: the terminal has hung up\n"
            "zulprint: lpt1: -> /dev/full: listing abandoned at page 1, line 1\n");
}

}  // namespace
}  // namespace zul::testing
