// The real zulprint in a pseudo-terminal while it waits for its printer: another run's listing,
// a slow print command, the terminal going away.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pty_session.h"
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
  const std::string folder = dir.path().substr(0, dir.path().size() - 1);
  options.env = {"ZULTMP=" + folder, "ZULTERM=" + folder, "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8",
                 "TERM=xterm"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      options.env.push_back(std::string(name) + "=" + value);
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
  const int status = session.WaitForExit(3000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Read("out.prn"), "another run's listing");
  ::close(other);
}

// A print command that reads 2 KB a second: the whole listing fits in the pipe at once, but the
// counters follow what the command has read, page after page.
TEST(PrinterWait, CountersFollowASlowPrintCommand) {
  TempDir dir;
  std::string listing;
  for (int page = 1; page <= 6; ++page) {
    listing += "PAGE 66\r\n";
    for (int line = 1; line <= 20; ++line) {
      listing += "1,Page " + std::to_string(page) + " line " + std::to_string(line) +
                 " ...................................,1\r\n";
    }
  }
  const std::string read = dir.path() + "read.prn";
  const std::string command = dir.Write(
      "slow-printer", "#!/bin/sh\n: > '" + read + "'\nwhile :; do\n  before=$(wc -c < '" + read +
                          "')\n  dd bs=200 count=1 status=none >> '" + read + "'\n  [ $(wc -c < '" +
                          read + "') = $before ] && exit 0\n  sleep 0.1\ndone\n");
  ::chmod(command.c_str(), 0755);
  PrepareSession(dir, "|" + command, listing);
  PtySession session(Zulprint(dir));
  session.Start();
  std::set<std::string> pages;
  const int status = [&] {
    session.WaitFor(
        [&] {
          if (StatusWindowShows(session)) pages.insert(session.RowText(24, 36, 40));
          return pages.size() >= 4;
        },
        20000);
    return session.WaitForExit(20000);
  }();
  EXPECT_GE(pages.size(), 4u) << ::testing::PrintToString(pages);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace zul::testing
