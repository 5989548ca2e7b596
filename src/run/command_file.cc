#include <memory>
#include <optional>

#include "platform/line_reader.h"

#include "run/command_line.h"
#include "run/device_map.h"
#include "run/fault_log.h"
#include "run/fault_recovery.h"
#include "run/print_run.h"
#include "run/printer_output.h"
#include "run/run_log.h"
#include "run/status_window.h"
#include "settings/profile_reader.h"

namespace zul {
namespace {

// Whether printing goes on after a SEND line: it stops only for an e-mail-only listing that
// names a recipient.
bool PrintsAfterSend(const PrintSettings& settings, std::string_view field) {
  return settings.PrtTambe != 0 || settings.PerCorreu == 0 || field.empty();
}

// The log line that tells how the run ended.
std::string Summary(const PrinterOutput& output, const FaultLogger& log) {
  RunSummary summary;
  summary.device = log.device();
  summary.target = log.target();
  summary.abandoned = output.AbandonRequested();
  summary.pages = output.pages_sent();
  summary.lines = output.lines_sent();
  summary.page_at = log.position().page > 0 ? log.position().page : 1;
  summary.line_at = log.position().line + 1;
  return SummaryLogLine(summary);
}

}  // namespace

void RunCommandFile(Session& session) {
  FileSystem& files = session.platform.files;
  const std::string& temp_dir = session.settings.TempDir;
  PrinterFaultPrompt prompt(session);
  StatusFaultHandler faults(prompt);
  FaultLogger log(session, faults);
  PrinterOutput output(session, log);
  output.OpenOutputDevice(
      ReadProfileString(files, temp_dir + "VAROTERM.INI", "Sistema", "Sortida"));
  log.set_device(output.device_name(), DescribeTarget(output.device_target()));
  StatusWindow status(session);
  faults.set_status(&status);

  bool print_enabled = true;
  output.ClearAbandonRequested();
  int16_t last_column = 0;
  // Read in large blocks, line by line without a call through the file interface.
  const std::string command_path = temp_dir + "zulprint.tmp";
  std::unique_ptr<ByteSource> source = files.OpenBytes(command_path);
  std::optional<LineReader> commands;
  if (source) {
    commands.emplace(*source, LineReader::Reads::kLargeBlocks);
  } else {
    session.platform.console.ReportMessage(files.IsDirectory(temp_dir.empty() ? "." : temp_dir)
                                               ? MissingCommandFileLine(files.Resolve(command_path))
                                               : MissingSessionFolderLine(temp_dir));
  }
  std::string_view line;
  while (commands && commands->ReadLine(&line)) {
    CommandLine command = ParseCommandLine(line);
    if (command.kind == CommandLine::Kind::kSend) {
      print_enabled = PrintsAfterSend(session.print, command.send_field);
      continue;
    }
    if (!print_enabled) continue;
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
    // The user abandons at a data line, but buffered output may bring the fault to light only at
    // a later data or PAGE line; the run ends there as it would have right after that line.
    if (output.AbandonRequested()) break;
    status.ShowCounters(output.page_state());
  }
  const bool commands_found = source != nullptr;
  commands.reset();
  source.reset();
  // Faults in the last lines are answered while the status window still stands.
  output.SendWaitingOutput();
  status.Remove();
  output.FinishOutput();
  if (commands_found) session.platform.console.ReportMessage(Summary(output, log));
}

}  // namespace zul
