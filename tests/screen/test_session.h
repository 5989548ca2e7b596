#ifndef ZUL_TESTS_SCREEN_TEST_SESSION_H_
#define ZUL_TESTS_SCREEN_TEST_SESSION_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files_memory.h"
#include "platform/printer_port.h"
#include "platform/process.h"
#include "screen/screen_buffer.h"
#include "session/session.h"
#include "settings/session_settings.h"

namespace zul::testing {

// A screen model that also keeps the messages reported to the user.
class RecordingScreen : public ScreenBuffer {
 public:
  void ReportMessage(std::string_view text) override { reports.emplace_back(text); }
  std::vector<std::string> reports;
};

// A session on a 25 x 80 screen model with the default palette. Files go to `files` when given,
// else to an in-memory file system.
struct TestSession {
  explicit TestSession(FileSystem* files = nullptr, std::string temp_dir = "/session/tmp/")
      : session({env, files ? *files : memory_files, processes, clock, console, printers}) {
    session.settings.Palette = ParsePalette(kDefaultPalette);
    session.settings.TempDir = std::move(temp_dir);
  }

  std::string WindowFile() const { return session.settings.TempDir + "WinPush.tmp"; }

  MemoryEnvironment env;
  MemoryFileSystem memory_files;
  RecordingProcessRunner processes;
  ManualClock clock;
  RecordingScreen console;
  MemoryPrinterDevices printers;
  Session session;  // built last, on the members above
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_SCREEN_TEST_SESSION_H_
