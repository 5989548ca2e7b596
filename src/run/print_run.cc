#include "run/print_run.h"

#include "settings/session_files.h"

namespace zul {

void PrintRun(Session& session) {
  session.settings = LoadSessionSettings(session.platform.env, session.platform.files);
  session.print = LoadPrintSettings(session.platform.files, session.settings.TerminalDir);
  RunCommandFile(session);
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
