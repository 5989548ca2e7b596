#include "run/print_run.h"

#include "platform/read_once_files.h"
#include "run/run_log.h"
#include "settings/session_files.h"

namespace zul {

void PrintRun(Session& session) {
  // Start-up takes several values from each profile, and reads each of them once.
  ReadOnceFiles profiles(session.platform.files);
  session.settings = LoadSessionSettings(session.platform.env, profiles);
  session.print = LoadPrintSettings(profiles, session.settings.TerminalDir);
  RunCommandFile(session, profiles);
  // A listing printed again was sent by e-mail, if at all, the first time.
  if (session.choices.reprint_of == nullptr) FinishPrintRun(session);
}

std::string MailSenderPath(FileSystem& files, const std::string& exe_dir) {
  return files.Resolve(exe_dir + kMailSenderName);
}

void FinishPrintRun(Session& session) {
  if (session.print.PerCorreu == 0) return;
  const std::string sender = MailSenderPath(session.platform.files, session.settings.ExeDir);
  // Its status means nothing to the run, which ends with 0 whatever happens; the operator is
  // told when it could not do its work.
  const std::string line = MailSenderLogLine(sender, session.platform.processes.RunAndWait(sender));
  if (!line.empty()) session.platform.console.ReportMessage(line);
}

}  // namespace zul
