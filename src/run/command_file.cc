#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bytes_source.h"
#include "platform/line_reader.h"
#include "printer/output_device.h"
#include "printer/printer_output.h"
#include "run/command_line.h"
#include "run/esc_watch.h"
#include "run/fault_log.h"
#include "run/fault_recovery.h"
#include "run/history_keeper.h"
#include "run/job_report.h"
#include "run/listing_history.h"
#include "run/print_run.h"
#include "run/printer_targets.h"
#include "run/run_log.h"
#include "run/status_window.h"
#include "settings/profile_reader.h"
#include "settings/session_files.h"
#include "settings/session_settings.h"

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

// The log line that tells how the run ended.
std::string Summary(const PrinterOutput& output, const JobReport& report) {
  const bool printed = report.queued();
  RunSummary summary;
  summary.printed = printed;
  summary.device = output.device().name;
  summary.target = DescribeTarget(output.device().target);
  summary.abandoned = output.AbandonRequested();
  summary.not_confirmed = report.not_confirmed();
  summary.pages = output.pages_sent();
  summary.lines = output.lines_sent();
  const PageState& stopped = output.StoppedAt();
  summary.page_at = stopped.page > 0 ? stopped.page : 1;
  summary.line_at = stopped.line + 1;
  return SummaryLogLine(summary);
}

// Hands every line of `commands` to `output`, until the user abandons or the listing must start
// again. A function of its own, so that the loop over the lines is compiled apart from the rest
// of the run, with its values in registers.
// Returns how many lines were cut at the reader's bound.
[[gnu::noinline]] size_t PrintCommands(Session& session, ByteSource& commands_file,
                                       PrinterOutput& output, StatusWindow& status) {
  bool print_enabled = true;
  int16_t last_column = 0;
  // Read in large blocks, line by line without a call through the file interface.
  LineReader commands(commands_file, LineReader::Reads::kLargeBlocks);
  std::string_view line;
  uint64_t sendings = output.sendings();
  while (commands.ReadLine(&line)) {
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
    // the run ends (or starts again) at the line that sent it. The counters are the printer's.
    if (output.sendings() == sendings) continue;
    sendings = output.sendings();
    if (output.AbandonRequested() || output.RestartNeeded()) return commands.cut_lines();
    status.ShowCounters(output.PrinterAt());
  }
  status.ShowCounters(output.PrinterAt());
  return commands.cut_lines();
}

// The files of the session that a printer path must never name: the command file and the
// profiles, as they are found on disk.
std::vector<std::string> SessionFiles(Session& session) {
  const SessionFilePaths paths = PathsOfSessionFiles(session.platform.env, session.settings);
  std::vector<std::string> files;
  for (const std::string* path :
       {&paths.command_file, &paths.session_file, &paths.terminal_file, &paths.user_profile,
        &paths.print_profile, &paths.printer_profile}) {
    files.push_back(session.platform.files.Resolve(*path));
  }
  return files;
}

std::string CommandFilePath(Session& session) {
  return session.platform.files.Resolve(session.settings.TempDir + kCommandFileName);
}

// The command file of the session, or null when there is none; then the log says why.
std::unique_ptr<ByteSource> OpenCommandFile(Session& session) {
  FileSystem& files = session.platform.files;
  const std::string& temp_dir = session.settings.TempDir;
  const std::string path = temp_dir + kCommandFileName;
  OpenFailure failure;
  std::unique_ptr<ByteSource> source = files.OpenBytes(path, &failure);
  if (source) return source;
  std::string line;
  if (!files.IsDirectory(temp_dir.empty() ? "." : temp_dir)) {
    line = MissingSessionFolderLine(temp_dir);
  } else if (!failure.not_a_file.empty()) {
    line = NotAFileCommandFileLine(files.Resolve(path), failure.not_a_file);
  } else if (failure.missing) {
    line = MissingCommandFileLine(files.Resolve(path));
  } else {
    line = UnreadableCommandFileLine(files.Resolve(path), failure.system_text);
  }
  session.platform.console.ReportMessage(line);
  return nullptr;
}

}  // namespace

void RunCommandFile(Session& session, FileSystem& profiles) {
  FileSystem& files = session.platform.files;
  Console& console = session.platform.console;
  const SessionSettings& settings = session.settings;
  const RunChoices& choices = session.choices;
  const TargetKinds kinds = PrinterTargetKinds();
  const OutputDevice device =
      ChooseOutputDevice(choices.device_setting.empty()
                             ? ReadProfileString(profiles, settings.TempDir + TerminalFile::kName,
                                                 TerminalFile::kSistema, TerminalFile::kSortida)
                             : choices.device_setting,
                         profiles, settings.TerminalDir, kinds);
  const std::string target = DescribeTarget(device.target);
  EscWatch watch(console, session.keys, WaitingLogLine(device.name, target));
  // Without a command file nothing reaches the printer, and nothing is opened for it: an output
  // file keeps the last listing.
  std::unique_ptr<ByteSource> listing = OpenCommandFile(session);
  if (!listing) return;
  // The history keeps the bytes as the first reading takes them.
  const HistoryBounds bounds = session.history != nullptr
                                   ? LoadHistoryBounds(profiles, settings.TerminalDir)
                                   : HistoryBounds{0, 0};
  std::optional<CapturingSource> capture;
  if (bounds.listings > 0 && choices.reprint_of == nullptr)
    capture.emplace(*listing, bounds.held());
  ByteSource* commands = capture ? &*capture : listing.get();
  const std::vector<std::string> session_files = SessionFiles(session);
  // A printer fault is answered from the outside in: the status window shows where the printer
  // stopped, the log tells the fault, and the user chooses.
  PrinterFaultPrompt prompt(session.screen, session.keys, settings.Language);
  FaultLogger log(console, settings.Language, device.name, target, prompt);
  StatusWindow status(session.screen, session.platform.clock);
  StatusFaultHandler faults(status, log);
  FaultRecorder recorder(faults);
  JobReport report(console, status, settings.Language, device.name, target);
  const PrinterContext printer{
      files,  session.printers, session.platform.clock, settings.TerminalDir, kinds,
      &watch, &report,          session_files};
  PrinterOutput output(printer, recorder);
  output.SelectPages(choices.pages ? &*choices.pages : nullptr);
  output.OpenOutputDevice(device);
  status.Show();
  output.ClearAbandonRequested();
  // A further set, or a retry that needs a new job, hands the printer the listing again from the
  // same file as it stood when the run began: a file written meanwhile gives up the listing, one
  // put in its place is not read.
  size_t cut_lines = 0;
  const auto changed = [&] {
    if (!listing->Changed()) return false;
    console.ReportMessage(ChangedCommandFileLine(CommandFilePath(session)));
    output.Abandon();
    return true;
  };
  const auto read_again = [&]() -> ByteSource* {
    if (capture) (void)capture->Complete();
    // Checked again before a byte of the next set or job is sent.
    if (changed()) return nullptr;
    if (!listing->Rewind()) {
      output.Abandon();
      return nullptr;
    }
    return listing.get();
  };
  bool gave_up = false;
  for (;;) {
    for (int copy = 1;; ++copy) {
      cut_lines = PrintCommands(session, *commands, output, status);
      if (!output.AbandonRequested() && changed()) {
        gave_up = true;
        break;
      }
      if (copy >= choices.copies || output.AbandonRequested() || output.RestartNeeded()) break;
      output.NextCopy();
      commands = read_again();
      if (commands == nullptr) break;
    }
    if (gave_up) break;
    // The status window stands until the printer has taken the last byte.
    output.FinishOutput();
    if (!output.RestartNeeded() || commands == nullptr) break;
    commands = read_again();
    if (commands == nullptr) break;
    output.Restart();
  }
  status.Remove();
  if (cut_lines > 0) {
    console.ReportMessage(CutLinesLine(CommandFilePath(session), cut_lines, LineReader::kMaxLine));
  }
  console.ReportMessage(Summary(output, report));
  if (bounds.listings <= 0) return;
  ListingEnd end;
  end.device = device.name;
  end.target = target;
  end.abandoned = output.AbandonRequested();
  end.stopped = output.StoppedAt();
  end.pages = output.pages_sent();
  end.lines = output.lines_sent();
  end.printed = report.queued();
  end.jobs = report.jobs();
  end.faults = recorder.faults();
  end.capture = capture ? &*capture : nullptr;
  RecordListing(session, end, bounds);
}

int32_t CountListingPages(std::string_view commands, const PrintSettings& print) {
  BytesSource source(commands);
  LineReader reader(source, LineReader::Reads::kLargeBlocks);
  std::string_view line;
  bool print_enabled = true;
  int32_t pages = 0;
  while (reader.ReadLine(&line)) {
    if (!line.empty() && static_cast<unsigned char>(line[0] - '0') <= 9) continue;
    const CommandLine command = ParseCommandLine(line);
    if (command.kind == CommandLine::Kind::kSend) {
      print_enabled = PrintsAfterSend(print, command.send_field);
    } else if (print_enabled && command.kind == CommandLine::Kind::kPage && pages < INT32_MAX) {
      ++pages;
    }
  }
  return pages > 0 ? pages : 1;
}

}  // namespace zul
