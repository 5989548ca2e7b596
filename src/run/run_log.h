#ifndef ZUL_RUN_RUN_LOG_H_
#define ZUL_RUN_RUN_LOG_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/process.h"

namespace zul {

// Lines for the operator's log, written where no terminal shows the screen (a batch job's
// standard error). Each starts with "zulprint: " and is CP850 text without its line end.

// What follows a printer fault.
enum class NextStep {
  kRetry,          // the failed write is made again
  kAbandon,        // the listing is given up
  kAskUser,        // a user at the terminal chooses with a key
  kAbandonHungUp,  // the listing is given up: the terminal has hung up, nobody can answer
};

// One printer fault as the log tells it.
struct FaultRecord {
  std::string message;        // the fault message in the user's language
  std::string device;         // the printer's name: "lpt1:", "lpt5"
  std::string target;         // where that name leads: "/dev/usb/lp0", "|lp -o raw"
  std::string system_text;    // the system's error text behind the fault, or empty
  std::string printer_words;  // what the printer said (a print command's last error line), or empty
  NextStep next = NextStep::kRetry;
};

std::string FaultLogLine(const FaultRecord& record);

// What the key read after a kAskUser line chose: the failed write is made again (`retry`) or the
// listing is given up.
std::string AnswerLogLine(const std::string& device, const std::string& target, bool retry);

// The printer is busy with another listing: the run waits for its turn.
std::string WaitingLogLine(const std::string& device, const std::string& target);

// How a print run ended.
struct RunSummary {
  std::string device;
  std::string target;
  bool abandoned = false;
  int64_t pages = 0;  // pages with lines sent
  int64_t lines = 0;  // line ends sent with printed lines
  int page_at = 0;    // abandoned: the page and line where the printer stopped, from 1
  int line_at = 0;
  bool printed = false;        // the printer confirmed that its job was printed, not only taken
  bool not_confirmed = false;  // the user stopped waiting for the printer's word that it took it
};

std::string SummaryLogLine(const RunSummary& summary);

// How the e-mail sender at `path` ended, when it did not exit with status 0: it could not be
// started, it exited with another status, or a signal ended it. Empty otherwise.
std::string MailSenderLogLine(const std::string& path, const ProcessEnd& end);

// A printer's queue took the listing as its job number `job_id`.
std::string JobQueuedLine(const std::string& device, const std::string& target, int job_id);

// The print command file or the session folder does not exist: nothing is printed.
std::string MissingCommandFileLine(const std::string& path);
// The print command file exists but cannot be read, for the reason the system gives.
std::string UnreadableCommandFileLine(const std::string& path, const std::string& system_text);
std::string MissingSessionFolderLine(const std::string& folder);
// The path of the print command file names `what` ("a FIFO", "a device"), not a file.
std::string NotAFileCommandFileLine(const std::string& path, const std::string& what);
// The print command file was written while the run printed it: the listing is given up.
std::string ChangedCommandFileLine(const std::string& path);
// `count` lines of the print command file were longer than `bound` bytes, and were cut there.
std::string CutLinesLine(const std::string& path, size_t count, size_t bound);

}  // namespace zul

#endif  // ZUL_RUN_RUN_LOG_H_
