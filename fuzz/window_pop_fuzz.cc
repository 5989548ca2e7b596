// Arbitrary bytes as the shared window file, then a few pops and a push on a screen model.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fakes/manual_clock.h"
#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_printer.h"
#include "fakes/recording_process_runner.h"
#include "fakes/scripted_console.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "run/session.h"
#include "screen/window_stack.h"
#include "settings/session_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zul::MemoryEnvironment env;
  zul::MemoryFileSystem files;
  zul::RecordingProcessRunner processes;
  zul::ManualClock clock;
  zul::ScriptedConsole console;
  zul::MemoryPrinterDevices printers;
  zul::Session session({env, files, processes, clock, console}, printers);
  session.settings.Palette = zul::ParsePalette(zul::kDefaultPalette);
  session.settings.TempDir = "/tmp/";
  const std::string path = "/tmp/WinPush.tmp";
  files.AddFile(path, std::string(reinterpret_cast<const char*>(data), size));

  for (int i = 0; i < 3; ++i) {
    zul::PopWindow(session.screen);
    // A pop may leave any window current; drawing and placing text must stay on the screen.
    zul::DrawFrame(session.screen, 1);
    zul::MoveCursorInWindow(session.screen, 1, 1);
    console.WriteText("x");
    const std::string contents = files.Contents(path);
    // A pop only ever rewrites bytes 1 to 4.
    if (contents.size() != size && !(contents.empty() && !files.Exists(path))) __builtin_trap();
  }
  zul::PushWindow(session.screen, 2, 3, 10, 40);
  zul::PopWindow(session.screen);
  return 0;
}
