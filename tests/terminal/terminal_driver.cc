// Drives the real console for the terminal tests: draws a known screen, then logs every key it
// reads, one line each, until it reads "q" or three Esc in a row (the terminal has gone).
//
// Usage: zul_terminal_driver <scenario> <log file> [program]
//   draw     the screen, then keys
//   mouse    the same with mouse reporting on
//   suspend  the screen, then runs <program> with the terminal given back, draws "back", keys
//   counter  the screen, then a counter on row 14 drawn again and again, "t" logged after each
//            frame, until it reads "q"
//   windows  a patterned screen under the known one, then windows pushed, framed, written and
//            popped, with "WinPush.tmp" in <folder>; it pauses after each step (see Pause), then
//            keys
//
// Usage for windows: zul_terminal_driver windows <log file> <folder ending with "/">

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "fakes/memory_printer.h"
#include "platform/clock.h"
#include "platform/console_factory_posix.h"
#include "platform/console_process_runner.h"
#include "platform/environment_posix.h"
#include "platform/files_posix.h"
#include "platform/process_posix.h"
#include "run/session.h"
#include "screen/colour_scheme.h"
#include "screen/message_box.h"
#include "screen/window_stack.h"

namespace {

std::string Describe(const zul::Console& console, const std::string& key) {
  std::string line;
  char hex[4];
  for (char c : key) {
    std::snprintf(hex, sizeof(hex), "%02x ", static_cast<unsigned char>(c));
    line += hex;
  }
  const zul::ModifierState m = console.Modifiers();
  line += "m=";
  if (m.left_alt) line += 'a';
  if (m.right_alt) line += 'A';
  if (m.left_ctrl) line += 'c';
  if (m.right_ctrl) line += 'C';
  if (m.shift) line += 's';
  if (key.size() == 4 && key[0] == '\xff') {
    line += " @" + std::to_string(console.MouseRow()) + "," + std::to_string(console.MouseColumn());
  }
  return line;
}

void DrawScreen(zul::Session& session) {
  zul::Console& console = session.platform.console;
  console.WriteText("Start");  // at the top left: the cursor report has not come yet
  zul::ApplyAttrCode(session.screen, "a");
  console.MoveCursor(2, 3);
  console.WriteText("Hola \x87");
  console.MoveCursor(5, 10);
  console.WriteText("\xc9\xcd\xcd\xbb");
  console.MoveCursor(6, 10);
  console.WriteText("\xba  \xba");
  console.MoveCursor(7, 10);
  console.WriteText("\xc8\xcd\xcd\xbc");

  zul::ApplyAttrCode(session.screen, "r");
  console.MoveCursor(9, 1);
  console.WriteText("\x01\x0d\x7f");
  console.SetColour(14, 12);
  console.MoveCursor(10, 1);
  console.WriteText("Y");
  console.MoveCursor(12, 40);
}

// Every cell of rows 1 to 24 written, so that windows only ever cover cells this program drew:
// a different character in every column of a row, a different colour in every row.
void DrawBackdrop(zul::Console& console) {
  static constexpr char kPattern[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int row = 1; row <= 24; ++row) {
    console.SetColour(row % 16, (row * 3) % 16);
    console.MoveCursor(row, 1);
    std::string line;
    for (int column = 1; column <= 80; ++column) line += kPattern[(row * 7 + column) % 36];
    console.WriteText(line);
  }
  console.MoveCursor(20, 5);
}

// Draws the frame, then tells the test that `stage` is on the screen with a private OSC string
// that the terminal ignores; it follows the frame's last byte on the wire. Then waits for a key.
void Pause(zul::Console& console, const std::string& stage) {
  console.WaitForInput(0);
  const std::string marker = "\x1b]7777;" + stage + "\x07";
  if (write(STDOUT_FILENO, marker.data(), marker.size()) < 0) return;
  while (true) {
    console.WaitForInput(-1);
    if (!console.ReadKey().empty()) return;
  }
}

void DriveWindows(zul::Session& session) {
  zul::Console& console = session.platform.console;
  Pause(console, "drawn");

  zul::ApplyAttrCode(session.screen, "+rn");
  zul::PushWindow(session.screen, 2, 6, 12, 40);
  zul::DrawFrame(session.screen, 1);
  zul::MoveCursorInWindow(session.screen, 0, 2);
  console.WriteText(" Estat ");
  zul::MoveCursorInWindow(session.screen, 1, 2);
  console.WriteText("Finestra \x87");
  Pause(console, "first");

  zul::ApplyAttrCode(session.screen, "+rh");
  zul::PushWindow(session.screen, 6, 20, 10, 60);
  zul::DrawFrame(session.screen, 2);
  zul::MoveCursorInWindow(session.screen, 2, 3);
  console.WriteText("Dins");
  Pause(console, "nested");

  zul::ShowMessageBox(session.screen, 24, "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.");
  Pause(console, "message");

  zul::PopWindow(session.screen);
  Pause(console, "message popped");
  zul::PopWindow(session.screen);
  zul::ApplyAttrCode(session.screen, "-");
  Pause(console, "nested popped");
  zul::PopWindow(session.screen);
  zul::ApplyAttrCode(session.screen, "-");
  Pause(console, "first popped");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::signal(SIGPIPE, SIG_IGN);
  const std::string scenario = argv[1];
  std::FILE* log = std::fopen(argv[2], "w");
  if (log == nullptr) return 2;

  zul::PosixEnvironment env;
  zul::PosixFileSystem files;
  zul::SteadyClock clock;
  std::unique_ptr<zul::SystemConsole> console = zul::MakeConsole(clock, env);
  zul::PosixProcessRunner spawner;
  zul::ConsoleProcessRunner processes(spawner, *console);
  zul::MemoryPrinterDevices printers;
  zul::Session session({env, files, processes, clock, *console}, printers);
  session.settings.Palette = {{{15, 1}, {14, 1}, {0, 7}, {15, 4}, {10, 0}}};

  if (scenario == "windows") {
    if (argc < 4) return 2;
    session.settings.TempDir = argv[3];
    DrawBackdrop(*console);
  }
  DrawScreen(session);
  if (scenario == "windows") DriveWindows(session);
  if (scenario == "mouse") console->SetMouseReporting(true);
  if (scenario == "suspend" && argc > 3) {
    console->WaitForInput(0);  // the screen is drawn before the program runs
    processes.RunAndWait(argv[3]);
    console->MoveCursor(13, 1);
    console->WriteText("back");
    console->MoveCursor(12, 40);
  }
  if (scenario == "counter") {
    for (int tick = 1;; ++tick) {
      console->MoveCursor(14, 1);
      console->WriteText("tick " + std::to_string(tick));
      console->MoveCursor(12, 40);
      if (console->WaitForInput(20) && console->ReadKey() == "q") break;
      std::fprintf(log, "t\n");
      std::fflush(log);
    }
    std::fclose(log);
    return 0;
  }
  int escapes = 0;
  while (true) {
    console->WaitForInput(-1);
    const std::string key = console->ReadKey();
    if (key.empty()) continue;
    std::fprintf(log, "%s\n", Describe(*console, key).c_str());
    std::fflush(log);
    escapes = key == "\x1b" ? escapes + 1 : 0;
    if (key == "q" || escapes == 3) break;
  }
  std::fclose(log);
  return 0;
}
