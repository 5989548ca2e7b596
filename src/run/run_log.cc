/*
 * Builds the operator's log lines. Printer lines share a prefix from DevicePart, which names the
 * device and, when known, its target; the other lines name the e-mail sender or the print command
 * file. Every line starts with the same "zulprint: " text and has no line end. MailSenderLogLine
 * returns an empty string when there is nothing to report.
 */
#include "run/run_log.h"

namespace zul {
namespace {

constexpr char kPrefix[] = "zulprint: ";

// "lpt5" with "|lp -o raw" gives "zulprint: lpt5 -> |lp -o raw: "; an empty target drops the arrow
// part.
std::string DevicePart(const std::string& device, const std::string& target) {
  std::string part = kPrefix + device;
  if (!target.empty()) part += " -> " + target;
  return part + ": ";
}

// Only exactly 1 takes the singular, so 0 gives "0 pages".
std::string Counted(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string FaultLogLine(const FaultRecord& record) {
  std::string line = DevicePart(record.device, record.target) + record.message;
  // The system text comes first, then the printer's words, joined with "; ". The parentheses
  // appear only when at least one of them is set.
  std::string causes = record.system_text;
  if (!record.printer_words.empty()) {
    if (!causes.empty()) causes += "; ";
    causes += record.printer_words;
  }
  if (!causes.empty()) line += " (" + causes + ")";
  switch (record.next) {
    case NextStep::kRetry:
      return line + " - trying again";
    case NextStep::kAbandon:
      return line + " - abandoned";
    case NextStep::kAskUser:
      return line + " - a key tries again, Esc abandons";
    case NextStep::kAbandonHungUp:
      return line + " - abandoned: the terminal has hung up";
  }
  // Reached only for a value outside the four steps: the line then has no ending.
  return line;
}

std::string AnswerLogLine(const std::string& device, const std::string& target, bool retry) {
  return DevicePart(device, target) + (retry ? "trying again" : "abandoned");
}

std::string WaitingLogLine(const std::string& device, const std::string& target) {
  return DevicePart(device, target) + "waiting for the printer, busy with another listing";
}

std::string SummaryLogLine(const RunSummary& summary) {
  const std::string start = DevicePart(summary.device, summary.target);
  // An abandoned run reports only where it stopped. The counts and the printed and confirmation
  // flags are not shown.
  if (summary.abandoned) {
    return start + "listing abandoned at page " + std::to_string(summary.page_at) + ", line " +
           std::to_string(summary.line_at);
  }
  // For example, 3 pages, 1 line, not printed and confirmed gives "...: 3 pages, 1 line sent".
  return start + Counted(summary.pages, "page", "pages") + ", " +
         Counted(summary.lines, "line", "lines") + (summary.printed ? " printed" : " sent") +
         (summary.not_confirmed ? ", not confirmed by the printer" : "");
}

std::string JobQueuedLine(const std::string& device, const std::string& target, int job_id) {
  return DevicePart(device, target) + "queued as job " + std::to_string(job_id);
}

std::string MailSenderLogLine(const std::string& path, const ProcessEnd& end) {
  // The parentheses make the right side a std::string before kPrefix, a char array, is added to
  // it. The other lines below are built the same way.
  const std::string start = kPrefix + ("e-mail sender " + path);
  switch (end.kind) {
    case ProcessEnd::kNotStarted:
      return start + " cannot be started (" + end.system_text + ")";
    case ProcessEnd::kExited:
      // An exit with status 0 gives the empty line that callers skip.
      if (end.number == 0) return {};
      return start + " ended with status " + std::to_string(end.number);
    case ProcessEnd::kKilled:
      return start + " was ended by signal " + std::to_string(end.number) + " (" + end.system_text +
             ")";
  }
  // A kind outside the three also yields nothing to log.
  return {};
}

std::string MissingCommandFileLine(const std::string& path) {
  return kPrefix + ("no print command file " + path) + "; nothing printed";
}

std::string UnreadableCommandFileLine(const std::string& path, const std::string& system_text) {
  return kPrefix + ("print command file " + path) + " cannot be read (" + system_text +
         "); nothing printed";
}

std::string MissingSessionFolderLine(const std::string& folder) {
  return kPrefix + ("no session folder " + folder) + "; nothing printed";
}

std::string NotAFileCommandFileLine(const std::string& path, const std::string& what) {
  return kPrefix + ("print command file " + path) + " is " + what + ", not a file; nothing printed";
}

std::string ChangedCommandFileLine(const std::string& path) {
  return kPrefix + ("print command file " + path) + " changed while it was printed";
}

// The count is widened to int64_t for Counted: 2 and 4096 give "2 lines longer than 4096 bytes,
// cut there".
std::string CutLinesLine(const std::string& path, size_t count, size_t bound) {
  return kPrefix + ("print command file " + path) + ": " +
         Counted(static_cast<int64_t>(count), "line", "lines") + " longer than " +
         std::to_string(bound) + " bytes, cut there";
}

}  // namespace zul
