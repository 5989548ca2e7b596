#ifndef ZUL_TESTS_SUPPORT_PRINT_SCHEDULER_H_
#define ZUL_TESTS_SUPPORT_PRINT_SCHEDULER_H_

#include <memory>
#include <string>
#include <vector>

#include "support/live_program.h"
#include "support/temp_dir.h"

namespace zul::testing {

// A print scheduler of the test's own: cupsd with a private configuration in a temporary folder,
// listening on its own port on 127.0.0.1, without browsing and without anything of the
// machine's own configuration; stopped when the object goes, whatever the test's outcome.
// Its queues have test backends: shell scripts the test writes, each queue its own.
class PrintScheduler {
 public:
  PrintScheduler();
  ~PrintScheduler();
  PrintScheduler(const PrintScheduler&) = delete;
  PrintScheduler& operator=(const PrintScheduler&) = delete;

  // Empty when the scheduler runs; otherwise why it does not (a missing tool: skip the test).
  const std::string& trouble() const { return trouble_; }
  int port() const { return port_; }
  // "127.0.0.1:PORT", as CUPS_SERVER or after "@" in "cups:QUEUE@".
  std::string server() const;

  // Adds the enabled queue `queue`, which takes raw jobs, and whose backend is the shell script
  // `backend`. The script runs with $out the queue's output file (`Output`), $data the job's
  // bytes (a file, or standard input), $flags a folder where it and the test leave files for
  // each other (`Flag`, `SetFlag`). Exit codes are the backend's: 0 printed, 5 job canceled.
  // False when the scheduler refused the queue.
  bool AddQueue(const std::string& queue, const std::string& backend);
  // The usual backend: every job appended to the output file.
  static const char kPassThrough[];

  // Runs an administration tool ("/usr/sbin/cupsdisable", ...) on this scheduler; its exit
  // status, or -1 when it did not exit.
  int Tool(const std::string& program, std::vector<std::string> arguments) const;

  std::string Output(const std::string& queue) const;
  bool Flag(const std::string& name) const;
  // What the backend wrote into the flag file `name`.
  std::string FlagText(const std::string& name) const;
  void SetFlag(const std::string& name) const;
  // How many requests of the IPP `operation` ("Get-Job-Attributes") the scheduler answered.
  int Requests(const std::string& operation) const;
  // How many IPP requests of any kind it answered.
  int Requests() const;
  // The scheduler's error log, for failure messages.
  std::string Log() const;
  // Stops the scheduler now (a scheduler that went away).
  void Stop();

 private:
  TempDir root_;
  std::string trouble_;
  int port_ = 0;
  std::unique_ptr<LiveProgram> cupsd_;
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_PRINT_SCHEDULER_H_
