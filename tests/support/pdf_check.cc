/*
 * Runs qpdf --check through a shell pipe and reports what qpdf printed whenever it does not end
 * with exit status 0.
 */
#include "support/pdf_check.h"

#include <sys/wait.h>

#include <cstdio>

namespace zul::testing {

std::string StrictPdfFaults(const std::string& path) {
  const std::string command = "qpdf --check '" + path + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "qpdf could not be started";
  std::string out;
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  // A failed check that printed nothing still gets a message, so a failure never reads as the
  // empty "no faults" answer.
  return out.empty() ? "qpdf --check failed" : out;
}

}  // namespace zul::testing
