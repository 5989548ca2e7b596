#ifndef ZUL_RUN_PRINT_RUN_H_
#define ZUL_RUN_PRINT_RUN_H_

#include "run/session.h"

namespace zul {

// One whole run after the console is prepared: session settings, print settings, the print
// command file, the finishing steps. Always completes.
void PrintRun(Session& session);

// Interprets the print command file of the session; the printer is chosen from the profiles as
// `profiles` reads them.
void RunCommandFile(Session& session, FileSystem& profiles);

// The pages a listing has as its PAGE lines begin them, at least 1 (`print` decides which lines
// SEND leaves out).
int32_t CountListingPages(std::string_view commands, const PrintSettings& print);

// Finishing steps: when PerCorreu is on, starts the e-mail sender and waits for it; the log
// tells when it could not be started or did not end well.
void FinishPrintRun(Session& session);

// The e-mail sender's path: ExeDir + its name, or a case-insensitive match of that name.
std::string MailSenderPath(FileSystem& files, const std::string& exe_dir);

}  // namespace zul

#endif  // ZUL_RUN_PRINT_RUN_H_
