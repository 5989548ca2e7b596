#include <memory>
#include <optional>

#include "platform/line_reader.h"
#include "run/command_line.h"
#include "run/esc_watch.h"
#include "run/fault_recovery.h"
#include "run/print_run.h"
#include "run/printer_output.h"
#include "run/status_window.h"
#include "settings/profile_reader.h"

namespace zul {
namespace {

// Whether printing goes on after a SEND line: it stops only for an e-mail-only listing that
// names a recipient.
bool PrintsAfterSend(const PrintSettings& settings, std::string_view field) {
  return settings.PrtTambe != 0 || settings.PerCorreu == 0 || field.empty();
}

// A command line other than SEND, while printing is on.
void HandleCommand(const CommandLine& command, PrinterOutput& output, int16_t& last_column) {
  switch (command.kind) {
    case CommandLine::Kind::kPage:
      output.StartPage(command.page_length);
      break;
    case CommandLine::Kind::kAttribute:
      output.AttrCommand(command.letters);
      break;
    case CommandLine::Kind::kJus:
      if (command.sets_fill) output.SetFill(command.fill_width, command.fill_text);
      break;
    case CommandLine::Kind::kData:
      if (command.has_column) last_column = command.column;
      output.PrintText(last_column, command.text, command.count);
      break;
    default:
      break;
  }
}

// Hands every line of the command file to `output`; false when the run must end there (the user
// abandoned, or the listing must start again).
bool PrintCommands(Session& session, PrinterOutput& output, StatusWindow& status) {
  bool print_enabled = true;
  int16_t last_column = 0;
  // Read in large blocks, line by line without a call through the file interface.
  std::unique_ptr<ByteSource> source =
      session.platform.files.OpenBytes(session.settings.TempDir + "zulprint.tmp");
  std::optional<LineReader> commands;
  if (source) commands.emplace(*source, LineReader::Reads::kLargeBlocks);
  std::string_view line;
  uint64_t sendings = output.sendings();
  while (commands && commands->ReadLine(&line)) {
    // Nearly every line is a data line starting with its column: straight to the text.
    if (print_enabled && !line.empty() && static_cast<unsigned char>(line[0] - '0') <= 9) {
      DataLine data = ParseDataLine(line);
      if (data.has_column) last_column = data.column;
      output.PrintText(last_column, data.text, data.count);
    } else {
      CommandLine command = ParseCommandLine(line);
      if (command.kind == CommandLine::Kind::kSend) {
        print_enabled = PrintsAfterSend(session.print, command.send_field);
        continue;
      }
      if (!print_enabled) continue;
      HandleCommand(command, output, last_column);
    }
    // Faults come to light, and the counters change on the screen, only when output is sent:
    // the run ends (or starts again) at the line that sent it.
    if (output.sendings() == sendings) continue;
    sendings = output.sendings();
    if (output.AbandonRequested() || output.RestartNeeded()) return false;
    status.ShowCounters(output.page_state());
  }
  status.ShowCounters(output.page_state());
  return true;
}

}  // namespace

void RunCommandFile(Session& session) {
  PrinterFaultPrompt prompt(session);
  StatusFaultHandler faults(prompt);
  EscWatch watch(session);
  PrinterOutput output(session, faults, &watch);
  output.OpenOutputDevice(ReadProfileString(
      session.platform.files, session.settings.TempDir + "VAROTERM.INI", "Sistema", "Sortida"));
  StatusWindow status(session);
  faults.set_status(&status);
  output.ClearAbandonRequested();
  // A retry that needs a new job hands the printer the whole listing again.
  do {
    if (output.RestartNeeded()) output.Restart();
    PrintCommands(session, output, status);
    // The status window stands until the printer has taken the last byte.
    output.FinishOutput();
  } while (output.RestartNeeded());
  status.Remove();
}

}  // namespace zul
