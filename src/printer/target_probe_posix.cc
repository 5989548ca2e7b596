/*
 * Answers whether a printer target can be reached without sending it anything. A path is judged by
 * its file type. A command is searched for but never started. A network address is resolved and
 * connected to, then reset at once. A drawn document's file is checked like any file. Every answer
 * is a TargetReach holding whether the target was reached, the fault and a text for the person
 * asking. ProbeFile serves both path and drawn-file checks, looking either at the existing file or
 * at the folder that would hold it.
 */
#include "printer/target_probe_posix.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/host_lookup_posix.h"
#include "platform/io_posix.h"
#include "printer/command_port_posix.h"

namespace zul {
namespace {

// A check is asked by a person or a script waiting for the answer.
constexpr int kLongestConnectSeconds = 5;

TargetReach Reached(std::string text) { return {true, Fault::kNone, std::move(text)}; }
TargetReach NotReached(Fault fault, std::string text) { return {false, fault, std::move(text)}; }

// The text is `what`, a colon and the system's wording for `error`.
TargetReach FromErrno(FaultSource source, int error, const std::string& what,
                      bool missing_folder = false) {
  return NotReached(FaultFromErrno(source, error, missing_folder),
                    what + ": " + SystemErrorText(error));
}

// Examples: "out.prn" gives ".", "/out.prn" gives "/", and "/var/out.prn" gives "/var".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A file that a run creates or empties.
TargetReach ProbeFile(const std::string& path, const char* created, const char* emptied) {
  struct stat st = {};
  // An existing entry is reached only if it is no folder and access() allows writing it; the text
  // then says what a run does to it.
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return NotReached(Fault::kPathAccess, "a folder, not a file");
    if (::access(path.c_str(), W_OK) != 0) return FromErrno(FaultSource::kFile, errno, "the file");
    return Reached(emptied);
  }
  // Any failure other than absence is reported as it stands.
  if (errno != ENOENT) return FromErrno(FaultSource::kFile, errno, "the file");
  const std::string folder = FolderOf(path);
  struct stat folder_st = {};
  // A file that does not exist yet needs an existing folder to hold it.
  if (::stat(folder.c_str(), &folder_st) != 0 || !S_ISDIR(folder_st.st_mode)) {
    return NotReached(Fault::kPathNotFound, "the folder " + folder + " does not exist");
  }
  // Creating an entry needs both write and search permission on the folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return FromErrno(FaultSource::kFile, errno, "the folder " + folder);
  }
  return Reached(created);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st = {};
  // A folder with execute permission is no program, hence the regular-file test.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

TargetReach ProbePath(const std::string& path) {
  // c_str() would end the path at the zero byte, so stat would look at another path.
  if (path.find('\0') != std::string::npos) {
    return NotReached(Fault::kPathAccess, "the path holds a byte 0");
  }
  struct stat st = {};
  if (::stat(path.c_str(), &st) != 0) {
    // Under /dev/ a missing entry means the device is absent, not a file to create.
    if (errno == ENOENT && path.starts_with("/dev/")) {
      return NotReached(Fault::kDeviceUnavailable,
                        "no such device: no printer is plugged in there");
    }
    if (errno != ENOENT) return FromErrno(FaultSource::kFile, errno, "the path");
    return ProbeFile(path, "a file, created by a run", "a file, emptied by a run");
  }
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    // Opened only to learn whether writing is allowed and nothing is written. O_NONBLOCK keeps the
    // open from waiting on the device, and O_NOCTTY keeps a terminal from becoming the controlling
    // one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
      return FromErrno(FaultSource::kCharacterDevice, errno, "a device that cannot be opened");
    Descriptor device(fd);
    return Reached("a printer device, opens for writing");
  }
  if (S_ISFIFO(st.st_mode)) {
    // A FIFO is only checked for write permission: opening it for writing would wait for a reader,
    // or fail at once without one when not blocking.
    if (::access(path.c_str(), W_OK) != 0) {
      return FromErrno(FaultSource::kCharacterDevice, errno, "a FIFO");
    }
    return Reached("a FIFO that may be written (whether a reader waits is not asked)");
  }
  return ProbeFile(path, "a file, created by a run", "a file, emptied by a run");
}

TargetReach ProbeCommand(const std::string& command_line, const std::string& search_path) {
  const std::vector<std::string> words = SplitCommandWords(command_line);
  // An empty command line, or an empty first word, names no program.
  if (words.empty() || words[0].empty()) return NotReached(Fault::kFileNotFound, "no command");
  const std::string& program = words[0];
  // A program named with a slash is taken as a path and not looked up.
  if (program.find('/') != std::string::npos) {
    if (IsExecutableFile(program)) return Reached("the command " + program + ", not started");
    return NotReached(Fault::kFileNotFound, program + " is no program that can be started");
  }
  // Example: "/usr/bin::/bin" tries /usr/bin/prog, ./prog, then /bin/prog; an empty search path
  // tries ./prog only.
  std::string_view folders = search_path;
  while (true) {
    const size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    // An empty entry of PATH is the current folder.
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
    if (IsExecutableFile(candidate)) return Reached("the command " + candidate + ", not started");
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return NotReached(Fault::kFileNotFound, program + " is not found on PATH");
}

TargetReach ProbeSocket(Clock& clock, const std::string& host, const std::string& port,
                        int timeout_seconds) {
  if (host.find('\0') != std::string::npos || port.find('\0') != std::string::npos) {
    return NotReached(Fault::kDeviceUnavailable, "the address holds a byte 0");
  }
  // The target's wait is held to 1..5 seconds: 30 gives 5, and 0 or less gives 1. The same bound
  // serves the look-up and each connection attempt.
  const int seconds = std::clamp(timeout_seconds, 1, kLongestConnectSeconds);
  // A name server that never answers must not hold the check up longer than a connection may.
  const BoundedLookup lookup =
      LookUpWithin(SystemHostLookup(), host, port, Deadline::Seconds(clock, seconds), {});
  const HostLookupResult& found = lookup.result;
  if (lookup.kind != BoundedLookup::kAnswered || found.code != 0 || found.found.empty()) {
    // A look-up that did not answer in time reads as a temporary failure; a system error is worded
    // from its errno.
    const std::string why = lookup.kind != BoundedLookup::kAnswered ? ::gai_strerror(EAI_AGAIN)
                            : found.code == EAI_SYSTEM ? SystemErrorText(found.system_error)
                            : found.code != 0          ? ::gai_strerror(found.code)
                                                       : std::string("no address");
    return NotReached(FaultFromCondition(FaultSource::kSocket, FaultCondition::kUnknownHost),
                      "the address does not resolve: " + why);
  }
  int error = ECONNREFUSED;
  for (const NetworkAddress& address : found.found) {
    Descriptor socket(::socket(address.family, address.socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                               address.protocol));
    if (!socket.valid()) {
      error = errno;
      continue;
    }
    error = 0;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.address),
                  address.length) != 0) {
      error = errno;
      // A nonblocking connect still in progress is awaited up to the bound, then its outcome is
      // read from SO_ERROR.
      if (error == EINPROGRESS || error == EINTR) {
        Deadline deadline = Deadline::Seconds(clock, seconds);
        if (WaitReady(socket.get(), POLLOUT, &deadline, Readiness::kReady) ==
            Readiness::kDeadlinePassed) {
          error = ETIMEDOUT;
        } else {
          socklen_t size = sizeof error;
          if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        }
      }
    }
    if (error == 0) {
      // A reset, not a close: the printer must not take an empty job.
      linger reset = {1, 0};
      ::setsockopt(socket.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      break;
    }
    // A timeout ends the loop, so at most one address takes the whole wait; refusals and other
    // errors go on to the next address.
    if (error == ETIMEDOUT) break;
  }
  if (error == 0) return Reached("a network printer, takes a connection (reset at once)");
  if (error == ETIMEDOUT) {
    return NotReached(Fault::kNoAnswer, "no answer within " + std::to_string(seconds) + " seconds");
  }
  // When every address failed, the text gives the last address's error.
  return FromErrno(FaultSource::kSocket, error, "the connection");
}

TargetReach ProbeDrawnFile(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    return NotReached(Fault::kPathAccess, "the path holds a byte 0");
  }
  // An existing file here is reported as replaced rather than emptied.
  return ProbeFile(path, "a file, created by a run", "a file, replaced by a run");
}

}  // namespace zul
