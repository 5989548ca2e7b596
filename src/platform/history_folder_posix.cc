/*
 * Keeps history records as files named "<20-digit nanoseconds>-<pid>-<size>.zlh" in one folder.
 * Add writes the bytes to a hidden ".<stem>.new" file, opened exclusively with mode 0600, and
 * renames it to the record name only once every byte is written. List keeps only names that parse
 * as records and sorts them as text, and the zero-padded time makes that order oldest first.
 */
#include "platform/history_folder_posix.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"

namespace zul {
namespace {

// sizeof kSuffix - 1 is its four characters without the terminating NUL.
constexpr char kSuffix[] = ".zlh";

// The size a record's name carries: "<digits>-<digits>-<size>.zlh"; false for other names.
bool SizeOfName(std::string_view name, uint64_t* size) {
  // Names that do not begin with a digit, such as hidden temporaries, are not records.
  if (!name.ends_with(kSuffix) || name.empty() || name[0] < '0' || name[0] > '9') return false;
  name.remove_suffix(sizeof kSuffix - 1);
  const size_t dash = name.rfind('-');
  // "00000000000000000001-42-1234.zlh" trims to "...-42-1234", and its last dash yields size 1234;
  // a name ending in a dash has no size and is rejected.
  if (dash == std::string_view::npos || dash + 1 == name.size()) return false;
  uint64_t value = 0;
  for (char c : name.substr(dash + 1)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  *size = value;
  return true;
}

// Creates `path` and the folders above it that are missing, mode 0700; 0 or the errno.
int MakeFolders(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  // The search starts before the last character, so a trailing slash is skipped: "/a/b/" finds
  // index 2 and recurses on "/a/". Slash 0 is the root and stops the recursion.
  const size_t slash = path.find_last_of('/', path.size() >= 2 ? path.size() - 2 : 0);
  if (slash != std::string::npos && slash > 0) {
    if (const int error = MakeFolders(path.substr(0, slash + 1))) return error;
  }
  // EEXIST counts as success, because another program may create the folder between the stat and
  // the mkdir.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

int WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes nothing would otherwise loop forever, so it is reported as a full disk.
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int64_t NowNanos() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

std::string ZeroPadded(int64_t value, size_t width) {
  std::string text = std::to_string(value);
  // Padding to 20 digits makes names that are compared as text also compare as times.
  return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

}  // namespace

std::vector<HistoryEntry> PosixHistoryFolder::List() {
  std::vector<HistoryEntry> entries;
  if (path_.empty()) return entries;
  DIR* folder = ::opendir(path_.c_str());
  if (folder == nullptr) return entries;
  while (const dirent* entry = ::readdir(folder)) {
    HistoryEntry record{entry->d_name, 0};
    if (SizeOfName(record.name, &record.size)) entries.push_back(std::move(record));
  }
  ::closedir(folder);
  std::sort(entries.begin(), entries.end(),
            [](const HistoryEntry& a, const HistoryEntry& b) { return a.name < b.name; });
  return entries;
}

bool PosixHistoryFolder::Read(const std::string& name, std::string* bytes) {
  bytes->clear();
  if (path_.empty()) return false;
  // With O_NOFOLLOW, a symbolic link that carries a record's name is not read.
  Descriptor file(OpenRetrying(path_ + name, O_RDONLY | O_NOFOLLOW));
  if (!file.valid()) return false;
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes->append(block, static_cast<size_t>(got));
  }
}

std::string PosixHistoryFolder::Add(std::string_view bytes) {
  if (path_.empty()) return "neither XDG_STATE_HOME nor HOME is set";
  if (const int error = MakeFolders(path_)) return SystemErrorText(error);
  const int64_t now = NowNanos();
  // The pid after the time keeps two programs that add in the same nanosecond apart.
  const std::string stem = ZeroPadded(now, 20) + "-" + std::to_string(::getpid());
  const std::string temp = path_ + "." + stem + ".new";
  Descriptor file(OpenRetrying(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
  if (!file.valid()) return SystemErrorText(errno);
  // Not synced to the disk: that cost ten times a one-page job. A record takes its name only once
  // written whole, so no program ever reads a part of one; one cut short by a crash of the
  // machine is known as such by its reader (see ReadHistoryRecord) and skipped.
  int error = WriteWhole(file.get(), bytes);
  // A failed close counts as a failed write, so the record is not renamed into place.
  if (error == 0) error = file.Close();
  // The size in the name lets List report each record's size without opening it.
  const std::string name = path_ + stem + "-" + std::to_string(bytes.size()) + kSuffix;
  if (error == 0 && ::rename(temp.c_str(), name.c_str()) != 0) error = errno;
  // On any failure the temporary is removed, so nothing is added.
  if (error != 0) {
    ::unlink(temp.c_str());
    return SystemErrorText(error);
  }
  return {};
}

void PosixHistoryFolder::Remove(const std::string& name) {
  if (!path_.empty()) ::unlink((path_ + name).c_str());
}

int64_t PosixHistoryFolder::NowSeconds() { return NowNanos() / 1000000000; }

}  // namespace zul
