#ifndef ZUL_TESTS_SUPPORT_TEST_SESSION_H_
#define ZUL_TESTS_SUPPORT_TEST_SESSION_H_

#include <string>
#include <vector>

#include "fakes/manual_clock.h"
#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_printer.h"
#include "fakes/recording_process_runner.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "run/session.h"
#include "settings/session_settings.h"
#include "support/screen_fixture.h"

namespace zul::testing {

// A screen model that keeps its rows as they were when the program first read the keyboard,
// that is when it first waited for the user.
class SnapshotConsole : public RecordingScreen {
 public:
  std::string ReadKey() override {
    if (rows_.empty()) {
      for (int row = 1; row <= ScreenBuffer::kRows; ++row) rows_.push_back(screen().RowText(row));
    }
    return ScriptedConsole::ReadKey();
  }
  const std::vector<std::string>& rows() const { return rows_; }

 private:
  std::vector<std::string> rows_;
};

// A session on in-memory platform doubles and a 25 x 80 screen model, with the default palette.
// Files go to `other_files` when given, else to the in-memory `files`, where the temporary
// folder exists.
template <typename ConsoleType = RecordingScreen>
struct BasicTestSession {
  explicit BasicTestSession(FileSystem* other_files = nullptr,
                            std::string temp_dir = "/session/tmp/")
      : session({env, other_files ? *other_files : files, processes, clock, console}, printers) {
    session.settings.Palette = ParsePalette(kDefaultPalette);
    session.settings.TempDir = std::move(temp_dir);
    files.AddDirectory(session.settings.TempDir);
  }

  std::string WindowFile() const { return session.settings.TempDir + "WinPush.tmp"; }

  MemoryEnvironment env;
  MemoryFileSystem files;
  RecordingProcessRunner processes;
  ManualClock clock;
  ConsoleType console;
  MemoryPrinterDevices printers;
  Session session;  // built last, on the members above
};

using TestSession = BasicTestSession<>;

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_TEST_SESSION_H_
