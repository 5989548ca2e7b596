/*
 * Implements the in-memory file system fake: each file is a shared string keyed by path, and the
 * handles it opens read or write those strings. OpenText reads from a copy, so later writes never
 * reach that reader. OpenBytes shares the string with a StringSource that stops at the size seen
 * at opening and can tell whether the file changed. Paths go through Resolve, which matches the
 * last component ignoring ASCII case, and then through Create, which needs the folder to exist.
 * Every write, from any handle, counts on the one shared Writes record, so a failure set with
 * FailWrite lands on the Nth write whoever makes it.
 */
#include "fakes/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/fault.h"
#include "platform/source_text_file.h"
#include "util/ascii_text.h"

namespace zul {
namespace {

// A file's bytes as a regular file on disk gives them: from the file itself, never past its
// size at the opening; what it held then is kept to tell whether it changed.
class StringSource : public ByteSource {
 public:
  // opened_ copies the contents at opening; it is both the reading limit and the reference for
  // Changed.
  explicit StringSource(std::shared_ptr<std::string> file)
      : file_(std::move(file)), opened_(*file_) {}
  // Copies from the current position but never past the smaller of the opening size and the
  // current size. For example, opened at 10 bytes and grown to 15, reads stop at 10; shrunk to 4,
  // they stop at 4.
  size_t Read(char* buffer, size_t size) override {
    const std::string_view rest = Rest();
    const size_t n = std::min(size, rest.size());
    if (n > 0) std::memcpy(buffer, rest.data(), n);
    pos_ += n;
    return n;
  }
  // Hands out the unread rest without copying it and without moving the position.
  bool InMemory(std::string_view* rest) override {
    *rest = Rest();
    return true;
  }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  // Compares the whole contents, so a write that puts back the same bytes does not count as a
  // change.
  bool Changed() override { return *file_ != opened_; }

 private:
  // A position at or past the end yields an empty view rather than a substr out of range.
  std::string_view Rest() const {
    const size_t end = std::min(opened_.size(), file_->size());
    return pos_ < end ? std::string_view(*file_).substr(pos_, end - pos_) : std::string_view();
  }

  std::shared_ptr<std::string> file_;
  std::string opened_;
  size_t pos_ = 0;
};

class MemoryBinaryFile : public BinaryFile {
 public:
  MemoryBinaryFile(std::shared_ptr<std::string> data,
                   std::shared_ptr<MemoryFileSystem::Writes> writes)
      : data_(std::move(data)), writes_(std::move(writes)) {}
  int64_t Size() override { return static_cast<int64_t>(data_->size()); }
  // A negative position or one at or past the end reads nothing.
  size_t ReadAt(int64_t position, char* buffer, size_t size) override {
    if (position < 0 || static_cast<size_t>(position) >= data_->size()) return 0;
    size_t n = std::min(size, data_->size() - static_cast<size_t>(position));
    std::memcpy(buffer, data_->data() + position, n);
    return n;
  }
  // A negative position fails without counting as a write. Otherwise Next decides how many bytes
  // are kept, and a gap past the end fills with zero bytes. For example, 3 bytes written at 6 into
  // a 4-byte file leave it 9 bytes long, with bytes 4 and 5 zero.
  Fault WriteAt(int64_t position, std::string_view bytes) override {
    if (position < 0) return Fault::kPathAccess;
    size_t stored = 0;
    const Fault fault = writes_->Next(bytes.size(), &stored);
    bytes = bytes.substr(0, stored);
    size_t end = static_cast<size_t>(position) + bytes.size();
    if (data_->size() < end) data_->resize(end, '\0');
    data_->replace(static_cast<size_t>(position), bytes.size(), bytes);
    return fault;
  }

 private:
  std::shared_ptr<std::string> data_;
  std::shared_ptr<MemoryFileSystem::Writes> writes_;
};

// The folder part of `path` with its final "/", or "" for a bare name.
std::string FolderOf(const std::string& path) {
  // For example, "a/b.txt" gives "a/" and "x" gives "".
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A lone "/" is kept, so "a//" gives "a" and "/" stays "/".
std::string WithoutFinalSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// The count rises before the test, so the first write is 1. With write_number 3 and times 2,
// writes 3 and 4 fail and write 5 succeeds. A failing write keeps min(size, bytes_taken) bytes.
Fault MemoryFileSystem::Writes::Next(size_t size, size_t* stored) {
  ++count;
  const int first = failure.write_number;
  const bool fails = first > 0 && count >= first &&
                     (failure.times == kEveryWrite || count < first + failure.times);
  *stored = fails ? std::min(size, failure.bytes_taken) : size;
  return fails ? failure.fault : Fault::kNone;
}

// The path is stored as given, not resolved. An existing entry at that exact path gets a new
// string, so handles open on it keep the old bytes.
void MemoryFileSystem::AddFile(const std::string& path, std::string contents) {
  const std::string folder = FolderOf(path);
  if (!folder.empty()) AddDirectory(folder);
  files_[path] = std::make_shared<std::string>(std::move(contents));
}

// Walks up through the parents and stops at "", at "/", or at a folder already present, whose
// parents were added with it. For example, "a/b/c/" inserts "a/b/c", then "a/b", then "a".
void MemoryFileSystem::AddDirectory(const std::string& path) {
  std::string folder = WithoutFinalSlashes(path);
  while (!folder.empty() && folder != "/" && directories_.insert(folder).second) {
    folder = WithoutFinalSlashes(FolderOf(folder));
  }
}

bool MemoryFileSystem::IsDirectory(const std::string& path) {
  const std::string folder = WithoutFinalSlashes(path);
  return folder == "/" || directories_.count(folder) > 0;
}

// An exact file or folder is returned as it stands. Otherwise the first entry with the same folder
// part and a last component equal ignoring ASCII case wins, files before folders. "d/WINPUSH.TMP"
// finds "d/WinPush.tmp" but not "D/WinPush.tmp". With no match, or a path ending in "/", the path
// comes back unchanged.
std::string MemoryFileSystem::Resolve(const std::string& path) {
  if (path.empty() || files_.count(path) || IsDirectory(path)) return path;
  const std::string folder = FolderOf(path);
  const std::string name = path.substr(folder.size());
  if (name.empty()) return path;
  auto entry_of = [&](const std::string& existing) -> std::string {
    if (existing.size() != path.size() || existing.compare(0, folder.size(), folder) != 0) {
      return {};
    }
    return EqualIgnoringAsciiCase(std::string_view(existing).substr(folder.size()), name)
               ? existing
               : std::string();
  };
  for (const auto& entry : files_) {
    if (std::string found = entry_of(entry.first); !found.empty()) return found;
  }
  for (const std::string& directory : directories_) {
    if (std::string found = entry_of(directory); !found.empty()) return found;
  }
  return path;
}

// Returns an existing file shared. It gives null when the folder is missing or the path is a
// folder. A bare name has folder "" and can always be created.
std::shared_ptr<std::string> MemoryFileSystem::Create(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return it->second;
  const std::string folder = FolderOf(path);
  if (!folder.empty() && !IsDirectory(folder)) return nullptr;
  if (IsDirectory(path)) return nullptr;
  return files_[path] = std::make_shared<std::string>();
}

std::unique_ptr<TextFile> MemoryFileSystem::OpenText(const std::string& path) {
  auto it = files_.find(Resolve(path));
  if (it == files_.end()) return nullptr;
  return std::make_unique<SourceTextFile>(
      std::make_unique<StringSource>(std::make_shared<std::string>(*it->second)));
}

// Whether the path is a folder is checked on the path as given, not the resolved one.
std::unique_ptr<ByteSource> MemoryFileSystem::OpenBytes(const std::string& path,
                                                        OpenFailure* failure) {
  auto it = files_.find(Resolve(path));
  if (it == files_.end()) {
    if (failure != nullptr) {
      failure->missing = !IsDirectory(path);
      if (failure->missing) {
        failure->system_text = "No such file or directory";
      } else {
        failure->not_a_file = "a folder";
      }
    }
    return nullptr;
  }
  return std::make_unique<StringSource>(it->second);
}

// Opening a missing file as binary creates it empty.
std::unique_ptr<BinaryFile> MemoryFileSystem::OpenBinary(const std::string& path) {
  std::shared_ptr<std::string> file = Create(Resolve(path));
  if (!file) return nullptr;
  return std::make_unique<MemoryBinaryFile>(std::move(file), writes_);
}

bool MemoryFileSystem::ReadPrefix(const std::string& path, size_t max_bytes,
                                  std::string* contents) {
  auto it = files_.find(Resolve(path));
  if (it == files_.end()) {
    contents->clear();
    return false;
  }
  *contents = it->second->substr(0, max_bytes);
  return true;
}

// Assigns into the existing string, so open binary files and byte sources see the new contents. A
// failing write still truncates the file to the bytes kept.
Fault MemoryFileSystem::WriteAll(const std::string& path, std::string_view contents) {
  const std::string resolved = Resolve(path);
  if (IsDirectory(resolved)) return Fault::kPathAccess;
  std::shared_ptr<std::string> file = Create(resolved);
  if (!file) return Fault::kFileNotFound;  // as the system reports a missing folder
  size_t stored = 0;
  const Fault fault = writes_->Next(contents.size(), &stored);
  file->assign(contents.substr(0, stored));
  return fault;
}

// The write is counted only after Create succeeds. On failure, only a file created by this call is
// erased.
Fault MemoryFileSystem::ReplaceFile(const std::string& path, std::string_view contents) {
  const std::string resolved = Resolve(path);
  if (IsDirectory(resolved)) return Fault::kPathAccess;
  const bool existed = files_.count(resolved) > 0;
  if (!Create(resolved)) return Fault::kFileNotFound;
  size_t stored = 0;
  if (const Fault fault = writes_->Next(contents.size(), &stored); fault != Fault::kNone) {
    // The new file never takes the old one's place, nor is left behind.
    if (!existed) files_.erase(resolved);
    return fault;
  }
  // A new file under the old name: binary files open on the old one keep its bytes.
  files_[resolved] = std::make_shared<std::string>(contents);
  return Fault::kNone;
}

// Open handles hold the shared string, so their bytes outlive the erase. The result is false when
// no file matched.
bool MemoryFileSystem::Remove(const std::string& path) { return files_.erase(Resolve(path)) > 0; }

}  // namespace zul
