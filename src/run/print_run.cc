#include "run/print_run.h"

#include "platform/read_once_files.h"
#include "settings/session_files.h"

namespace zul {

void PrintRun(Session& session) {
  // Start-up takes several values from each profile, and reads each of them once.
  ReadOnceFiles profiles(session.platform.files);
  session.settings = LoadSessionSettings(session.platform.env, profiles);
  session.print = LoadPrintSettings(profiles, session.settings.TerminalDir);
  RunCommandFile(session, profiles);
  FinishPrintRun(session);
}

std::string MailSenderPath(FileSystem& files, const std::string& exe_dir) {
  return files.Resolve(exe_dir + kMailSenderName);
}

void FinishPrintRun(Session& session) {
  if (session.print.PerCorreu != 0) {
    session.platform.processes.RunAndWait(
        MailSenderPath(session.platform.files, session.settings.ExeDir));
  }
}

}  // namespace zul
