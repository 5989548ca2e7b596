#include "platform/files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/descriptor_posix.h"
#include "platform/ending_signals_posix.h"
#include "platform/errno_faults.h"
#include "platform/fault.h"
#include "platform/io_posix.h"
#include "platform/safe_open_posix.h"
#include "platform/shared_file_posix.h"
#include "platform/source_text_file.h"

namespace zul {
namespace {

// Writes all of `bytes` at `position`.
[[nodiscard]] Fault WriteAllAt(int fd, int64_t position, std::string_view bytes) {
  size_t taken = 0;
  return OutcomeFault(FaultSource::kFile, WriteFully(fd, bytes, &taken, {.position = position}));
}

class DescriptorSource : public ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  size_t Read(char* buffer, size_t size) override {
    size_t got = 0;
    (void)ReadSome(fd_.get(), buffer, size, &got);  // a read error ends the data
    return got;
  }

 private:
  Descriptor fd_;
};

// A regular file's bytes as they stood at the opening: reads stop at its size then, and a change
// since is told by its size and time of last writing.
class SnapshotSource : public ByteSource {
 public:
  SnapshotSource(int fd, const struct stat& opened)
      : fd_(fd), size_(opened.st_size), written_(opened.st_mtim) {}
  size_t Read(char* buffer, size_t size) override {
    const size_t left = offset_ < size_ ? static_cast<size_t>(size_ - offset_) : 0;
    size_t got = 0;
    if (left > 0) (void)ReadSome(fd_.get(), buffer, std::min(size, left), &got);
    offset_ += static_cast<off_t>(got);
    return got;
  }
  bool Rewind() override {
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) return false;
    offset_ = 0;
    return true;
  }
  bool Changed() override {
    struct stat now;
    if (::fstat(fd_.get(), &now) != 0) return true;
    return now.st_size != size_ || now.st_mtim.tv_sec != written_.tv_sec ||
           now.st_mtim.tv_nsec != written_.tv_nsec;
  }

 private:
  Descriptor fd_;
  off_t size_;
  timespec written_;
  off_t offset_ = 0;
};

// What a path names when it is not a regular file, for the user.
std::string KindOfFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

class PosixBinaryFile : public BinaryFile {
 public:
  PosixBinaryFile() = default;
  explicit PosixBinaryFile(int fd) : fd_(fd) {}
  int64_t Size() override {
    struct stat st;
    return ::fstat(fd_.get(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  }
  size_t ReadAt(int64_t position, char* buffer, size_t size) override {
    size_t done = 0;
    size_t got = 0;
    while (done < size && ReadSome(fd_.get(), buffer + done, size - done, &got,
                                   {.position = position + static_cast<int64_t>(done)})
                                  .kind == IoOutcome::kDone) {
      done += got;
    }
    return done;
  }
  Fault WriteAt(int64_t position, std::string_view bytes) override {
    return WriteAllAt(fd_.get(), position, bytes);
  }

 protected:
  Descriptor fd_;
};

// Signals that would end the program wait while the file is locked, so that no run ends with
// the shared file half written.
class LockedBinaryFile : public PosixBinaryFile {
 public:
  // Takes `fd` once the signals are held: it is closed (and unlocked) before they are let go.
  void Take(int fd) { fd_.Reset(fd); }
  ~LockedBinaryFile() override { fd_.Reset(); }

 private:
  EndingSignalsHeld held_;
};

}  // namespace

std::string PosixFileSystem::Resolve(const std::string& path) {
  struct stat st;
  if (path.empty() || ::lstat(path.c_str(), &st) == 0) return path;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return path;
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return path;
  std::string found;
  while (const dirent* entry = ::readdir(listing)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(listing);
  if (found.empty()) return path;
  return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

namespace {

// A folder opens for reading too, and then reads as nothing: it is not a file that can be read.
// Nothing waits in the opening: a FIFO without a writer opens at once (and reads as empty).
int OpenForReading(const std::string& path) {
  int fd = OpenRetrying(path, O_RDONLY | O_NONBLOCK);
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<TextFile> PosixFileSystem::OpenText(const std::string& path) {
  int fd = OpenForReading(Resolve(path));
  if (fd < 0) return nullptr;
  return std::make_unique<SourceTextFile>(std::make_unique<DescriptorSource>(fd));
}

std::unique_ptr<ByteSource> PosixFileSystem::OpenBytes(const std::string& path,
                                                       OpenFailure* failure) {
  Descriptor fd(OpenRetrying(Resolve(path), O_RDONLY | O_NONBLOCK));
  struct stat st;
  const bool known = fd.get() >= 0 && ::fstat(fd.get(), &st) == 0;
  if (known && S_ISREG(st.st_mode)) return std::make_unique<SnapshotSource>(fd.Release(), st);
  if (failure != nullptr) {
    if (known) {
      failure->not_a_file = KindOfFile(st.st_mode);
    } else {
      failure->missing = errno == ENOENT || errno == ENOTDIR;
      failure->system_text = SystemErrorText(errno);
    }
  }
  return nullptr;
}

std::unique_ptr<BinaryFile> PosixFileSystem::OpenBinary(const std::string& path) {
  int fd = OpenForWritingSafely(Resolve(path), O_RDWR | O_CREAT);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixBinaryFile>(fd);
}

std::unique_ptr<BinaryFile> PosixFileSystem::OpenLocked(const std::string& path) {
  // Signals are held only once the lock is ours, so that a run waiting for the lock can still be
  // ended; one that comes in between finds the file as the lock holder left it.
  int fd = OpenSharedFileLocked(Resolve(path));
  if (fd < 0) return nullptr;
  auto file = std::make_unique<LockedBinaryFile>();
  file->Take(fd);
  return file;
}

void PosixFileSystem::RestoreOnEndingSignal(const std::string& path, std::string_view expected,
                                            std::string_view restored) {
  RestoreHeadOnEndingSignal(path.empty() ? path : Resolve(path), expected, restored);
}

bool PosixFileSystem::ReadPrefix(const std::string& path, size_t max_bytes, std::string* contents) {
  contents->clear();
  int fd = OpenForReading(Resolve(path));
  if (fd < 0) return false;
  DescriptorSource source(fd);
  char buffer[64 * 1024];
  while (contents->size() < max_bytes) {
    size_t got = source.Read(buffer, std::min(sizeof buffer, max_bytes - contents->size()));
    if (got == 0) break;
    contents->append(buffer, got);
  }
  return true;
}

Fault PosixFileSystem::WriteAll(const std::string& path, std::string_view contents) {
  int fd = OpenForWritingSafely(Resolve(path), O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return FaultFromErrno(FaultSource::kFile, errno);
  PosixBinaryFile file(fd);
  return file.WriteAt(0, contents);
}

Fault PosixFileSystem::ReplaceFile(const std::string& path, std::string_view contents) {
  const std::string target = Resolve(path);
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = target.substr(dir.size());
  // A fresh name beside the target; O_EXCL and O_NOFOLLOW never open anything already there.
  std::string temp;
  int fd = -1;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir + "." + name + "." + std::to_string(::getpid()) + "-" +
           std::to_string(now.tv_nsec + attempt);
    fd = OpenRetrying(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return FaultFromErrno(FaultSource::kFile, errno);
  Descriptor file(fd);
  Fault fault = WriteAllAt(fd, 0, contents);
  if (fault == Fault::kNone && ::fsync(fd) != 0) fault = FaultFromErrno(FaultSource::kFile, errno);
  if (fault == Fault::kNone) {
    if (const int error = file.Close()) fault = FaultFromErrno(FaultSource::kFile, error);
  }
  if (fault == Fault::kNone && ::rename(temp.c_str(), target.c_str()) != 0)
    fault = FaultFromErrno(FaultSource::kFile, errno);
  if (fault != Fault::kNone) {
    ::unlink(temp.c_str());
    return fault;
  }
  // The rename itself reaches the disk with the folder.
  Descriptor folder(OpenRetrying(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY));
  if (folder.valid()) ::fsync(folder.get());
  return Fault::kNone;
}

bool PosixFileSystem::Remove(const std::string& path) {
  return ::unlink(Resolve(path).c_str()) == 0;
}

bool PosixFileSystem::IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixFileSystem::CanWriteIn(const std::string& path) {
  return IsDirectory(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace zul
