// The real zulprint in a pseudo-terminal printing through a print scheduler's queue
// (support/print_scheduler.h) whose printer runs out of paper after the first page: the prompt
// shows the printer's words, and after a key the status window stands while the job waits for
// paper, counting the page the printer printed.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "pty_session.h"
#include "support/print_scheduler.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

constexpr char kSide[] = "\xe2\x94\x82";
constexpr char kNoPaper[] = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";
constexpr char kWords[] = "Load paper in tray 1";

// The row of the screen that shows `text` from column `column`, or 0.
int RowShowing(const PtySession& session, const std::string& text, int column) {
  for (int row = 1; row <= 25; ++row) {
    if (session.RowText(row, column, column + static_cast<int>(text.size()) - 1) == text) {
      return row;
    }
  }
  return 0;
}

std::string Screen(const PtySession& session) {
  std::string rows;
  for (int row = 1; row <= 25; ++row) rows += session.RowText(row, 1, 80) + "\n";
  return rows;
}

TEST(PrintQueueFault, OutOfPaperShowsThePrinterWordsAndTheStatusWindowStandsWhileTheJobWaits) {
  PrintScheduler scheduler;
  if (!scheduler.trouble().empty()) GTEST_SKIP() << scheduler.trouble();
  ASSERT_TRUE(scheduler.AddQueue("paper",
                                 "echo 'PAGE: 1 1' >&2\n"
                                 "echo 'INFO: " +
                                     std::string(kWords) + "' >&2\n" +
                                     "echo 'STATE: +media-empty-error' >&2\n"
                                     "while [ ! -e \"$flags/paper\" ]; do sleep 0.1; done\n"
                                     "echo 'STATE: -media-empty-error' >&2\n" +
                                     PrintScheduler::kPassThrough))
      << scheduler.Log();
  TempDir dir;
  dir.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  dir.Write("ZULPRINT.INI",
            "[Dispositius]\r\nlpt1=cups:paper@" + scheduler.server() + "\r\nEspera=20\r\n");
  dir.Write("Printer.cfg", std::string(22, '0') + "02\x1b@");
  dir.Write("zulprint.tmp", "PAGE 66\r\n1,Total,1\r\nPAGE 66\r\n1,Suma,1\r\n");
  const std::string folder = dir.path().substr(0, dir.path().size() - 1);
  PtySession::Options options;
  options.argv = {ZULPRINT_BIN};
  options.env = {"ZULTMP=" + folder, "ZULTERM=" + folder, "PATH=/usr/bin:/bin",
                 "LC_ALL=C.UTF-8",   "TERM=xterm",        "HOME=" + dir.path()};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      options.env.push_back(std::string(name) + "=" + value);
  }
  PtySession session(options);
  session.Start();

  int message_row = 0;
  int words_row = 0;
  ASSERT_TRUE(session.WaitFor(
      [&] {
        message_row = RowShowing(session, kNoPaper, 17);
        words_row = RowShowing(session, kWords, 17);
        return message_row > 0 && words_row > 0;
      },
      30000))
      << Screen(session) << scheduler.Log();
  // The printer's words stand under the message, and the status window under the box.
  EXPECT_GT(words_row, message_row);
  EXPECT_EQ(session.RowText(25, 34, 34), "\xe2\x94\x94") << Screen(session);

  // A key waits on: the box goes, and the status window stands while the job waits.
  session.Send("x");
  ASSERT_TRUE(session.WaitFor([&] { return RowShowing(session, kNoPaper, 17) == 0; }, 10000))
      << Screen(session);
  // zulprint goes on looking at the job, and the screen stays so.
  // (by the job's events, which the scheduler hands out when asked)
  const auto looks_now = [&] { return scheduler.Requests("Get-Notifications"); };
  const int looks = looks_now();
  ASSERT_TRUE(session.WaitFor([&] { return looks_now() >= looks + 2; }, 10000)) << scheduler.Log();
  // The counters show the page the printer reports printed before the paper ran out.
  EXPECT_EQ(session.RowText(24, 34, 48), std::string(kSide) + "     1 /   0 " + kSide)
      << Screen(session);
  EXPECT_EQ(RowShowing(session, kNoPaper, 17), 0) << "the prompt came back for the same fault";

  scheduler.SetFlag("paper");
  const int status = session.WaitForExit(30000);
  ASSERT_TRUE(WIFEXITED(status)) << status << Screen(session);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(scheduler.Output("paper"), "\x1b@Total\r\n\f\x1b@Suma\r\n\f");
}

}  // namespace
}  // namespace zul::testing
