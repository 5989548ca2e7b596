#ifndef ZUL_TESTS_SUPPORT_SCREEN_FIXTURE_H_
#define ZUL_TESTS_SUPPORT_SCREEN_FIXTURE_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fakes/memory_file_system.h"
#include "fakes/scripted_console.h"
#include "platform/files.h"
#include "screen/colour_state.h"
#include "screen/screen_context.h"
#include "screen/window_state.h"
#include "settings/session_settings.h"

namespace zul::testing {

// A screen model that also keeps the messages reported to the user.
class RecordingScreen : public ScriptedConsole {
 public:
  void ReportMessage(std::string_view text) override { reports.emplace_back(text); }
  std::vector<std::string> reports;
};

// What the screen operations work on (`screen`): a 25 x 80 screen model, the default palette,
// and the window file's folder `temp_dir`, which exists in the in-memory `files`. The window
// file goes to `other_files` when given.
template <typename ConsoleType = RecordingScreen>
struct BasicScreenFixture {
  explicit BasicScreenFixture(FileSystem* other_files = nullptr,
                              std::string folder = "/session/tmp/")
      : window_files(other_files ? *other_files : files), temp_dir(std::move(folder)) {
    files.AddDirectory(temp_dir);
  }

  std::string WindowFile() const { return temp_dir + "WinPush.tmp"; }

  MemoryFileSystem files;
  FileSystem& window_files;
  ConsoleType console;
  std::string temp_dir;
  ColourPalette palette = ParsePalette(kDefaultPalette);
  ColourState colours;
  WindowState windows;
  ScreenContext screen{console, window_files, temp_dir, palette, colours, windows};
};

using ScreenFixture = BasicScreenFixture<>;

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_SCREEN_FIXTURE_H_
