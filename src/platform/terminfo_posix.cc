#include "platform/terminfo_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/io_posix.h"
#include "platform/terminfo.h"

namespace zul {
namespace {

// An entry is at most 32 KiB; anything larger is not one.
constexpr size_t kMaxEntry = 64 * 1024;

// The file's contents, up to kMaxEntry bytes; false when it cannot be opened.
bool ReadEntry(const std::string& path, std::string* contents) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  contents->assign(kMaxEntry, '\0');
  size_t filled = 0;
  size_t got = 0;
  while (filled < kMaxEntry &&
         ReadSome(fd, contents->data() + filled, kMaxEntry - filled, &got, {.wait = false}).kind ==
             IoOutcome::kDone) {
    filled += got;
  }
  ::close(fd);
  contents->resize(filled);
  return true;
}

}  // namespace

bool TerminalCanAddressCursor(const Environment& env) {
  const std::string term = env.Get("TERM");
  for (const std::string& path :
       TerminfoCandidates(term, env.Get("TERMINFO"), env.Get("HOME"), env.Get("TERMINFO_DIRS"))) {
    std::string entry;
    if (ReadEntry(path, &entry)) return TerminfoHasCursorAddress(entry);
  }
  return false;
}

}  // namespace zul
