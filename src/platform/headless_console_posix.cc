#include "platform/headless_console_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zul {

HeadlessConsole::HeadlessConsole(Clock& clock, TerminalCharset charset, int input_fd,
                                 int message_fd)
    : charset_(std::move(charset)),
      input_(clock, charset_, UsableInput(input_fd)),
      message_fd_(message_fd) {}

int HeadlessConsole::UsableInput(int fd) {
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) return -1;
  const bool usable =
      S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode) || S_ISSOCK(status.st_mode);
  return usable ? fd : -1;
}

bool HeadlessConsole::WaitForInput(int timeout_millis) {
  return input_.WaitForInput(timeout_millis, [] {});
}

void HeadlessConsole::ReportMessage(std::string_view text) {
  const std::string line = ShowCp850(charset_, text) + "\n";
  std::string_view left = line;
  while (!left.empty()) {
    const ssize_t done = write(message_fd_, left.data(), left.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    left.remove_prefix(static_cast<size_t>(done));
  }
}

}  // namespace zul
