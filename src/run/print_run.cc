#include "run/print_run.h"

#include "settings/session_files.h"

namespace zul {

void PrintRun(Session& session) {
  session.settings = LoadSessionSettings(session.platform.env, session.platform.files);
  session.print = LoadPrintSettings(session.platform.files, session.settings.TerminalDir);
  RunCommandFile(session);
  FinishPrintRun(session);
}

std::string MailSenderPath(Session& session) {
  return session.platform.files.Resolve(session.settings.ExeDir + kMailSenderName);
}

void FinishPrintRun(Session& session) {
  if (session.print.PerCorreu != 0) {
    session.platform.processes.RunAndWait(MailSenderPath(session));
  }
}

}  // namespace zul
