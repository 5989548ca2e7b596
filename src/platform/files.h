#ifndef ZUL_PLATFORM_FILES_H_
#define ZUL_PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fault.h"

namespace zul {

// Where a reader gets the bytes of a file: Read fills up to `size` bytes and returns how many; 0
// means the end of the data (a read error counts as the end too).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual size_t Read(char* buffer, size_t size) = 0;
  // True when the source already holds all its bytes not read yet in memory, for as long as it
  // lives: `rest` then points at them, and a reader may take them there instead of copying them
  // (the source does not move on).
  virtual bool InMemory(std::string_view* /*rest*/) { return false; }
  // Back to the first byte, to read the same bytes again; false when the source cannot.
  [[nodiscard]] virtual bool Rewind() { return false; }
  // True when the file was written since it was opened (rewritten, cut short or grown): what is
  // read from it is no longer the file as it stood then. A file renamed or removed meanwhile,
  // and one put in its place, do not change it.
  virtual bool Changed() { return false; }
};

// A text file open for reading line by line (line ends as LineReader has them).
class TextFile {
 public:
  virtual ~TextFile() = default;
  // Stores the next line in `line`; false at the end of the file or after a read error.
  virtual bool ReadLine(std::string* line) = 0;
  // Points `line` at the next line, valid until the next read; false at the end.
  virtual bool ReadLine(std::string_view* line) = 0;
  virtual bool AtEnd() = 0;
};

// A binary file open for reading and writing at byte positions counted from 0.
class BinaryFile {
 public:
  virtual ~BinaryFile() = default;
  virtual int64_t Size() = 0;
  // Reads up to `size` bytes at `position`; returns how many were read (0 past the end).
  virtual size_t ReadAt(int64_t position, char* buffer, size_t size) = 0;
  // Writes all of `bytes` at `position`, growing the file; Fault::kNone on success.
  [[nodiscard]] virtual Fault WriteAt(int64_t position, std::string_view bytes) = 0;
};

// Why a file could not be opened for reading.
struct OpenFailure {
  bool missing = false;     // there is no such file
  std::string not_a_file;   // or the path names "a FIFO", "a device", "a folder", "a socket"
  std::string system_text;  // otherwise the system's words ("Too many open files")
};

// Files by path. Files that are created or rewritten are never reached through a symbolic link
// that belongs to another user, nor created through a dangling one. Every path is matched without
// regard to the letter case of its last component: when the exact name does not exist, an entry of
// its directory whose name matches it ignoring ASCII case is used. New files are created with the
// name as given.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // nullptr when the file cannot be opened for reading.
  virtual std::unique_ptr<TextFile> OpenText(const std::string& path) = 0;
  // The bytes of a regular file as it stands now, from its start, for readers that split them
  // themselves: never more than its size at the opening (see ByteSource::Changed for a file
  // written meanwhile). nullptr when the file cannot be opened for reading, or the path names
  // anything but a regular file (nothing waits for a FIFO's writer); then `failure` (which may
  // be null) says why.
  virtual std::unique_ptr<ByteSource> OpenBytes(const std::string& path, OpenFailure* failure) = 0;
  // Opens for reading and writing, creating the file empty when it is missing; nullptr on failure.
  virtual std::unique_ptr<BinaryFile> OpenBinary(const std::string& path) = 0;
  // The same for a file that other programs of the session change too: the file is held under
  // an exclusive advisory lock until the object goes, it is the file the path names while the
  // lock is held (a file removed meanwhile is not used), and a signal that would end the
  // program waits until the object goes. Remove the file, when it must go, before closing it.
  virtual std::unique_ptr<BinaryFile> OpenLocked(const std::string& path) {
    return OpenBinary(path);
  }
  // When a catchable signal ends the program, the first bytes of the file at `path` are put
  // back to `restored` if they still read `expected`; an empty `restored` removes the file
  // then. An empty `path` cancels it. Only one file at a time; memory file systems ignore it.
  virtual void RestoreOnEndingSignal(const std::string& /*path*/, std::string_view /*expected*/,
                                     std::string_view /*restored*/) {}
  // At most `max_bytes` from the start of a file, or false when it cannot be read.
  virtual bool ReadPrefix(const std::string& path, size_t max_bytes, std::string* contents) = 0;
  // Whole contents of a file, or false when it cannot be read.
  bool ReadAll(const std::string& path, std::string* contents) {
    return ReadPrefix(path, std::string::npos, contents);
  }
  // Replaces the file's contents; Fault::kNone on success.
  [[nodiscard]] virtual Fault WriteAll(const std::string& path, std::string_view contents) = 0;
  // Replaces the file whole so that it never holds a mix: the contents go to a new file in the
  // same folder, reach the disk, and the new file is renamed over the old name (a symbolic link
  // there is replaced, never followed). On failure the old file stays as it was and no new file
  // is left behind. Fault::kNone on success.
  [[nodiscard]] virtual Fault ReplaceFile(const std::string& path, std::string_view contents) = 0;
  virtual bool Remove(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  // Whether this process may create files in the folder `path`.
  virtual bool CanWriteIn(const std::string& path) { return IsDirectory(path); }
  // The path as it exists on disk after case matching; the path itself when nothing matches.
  virtual std::string Resolve(const std::string& path) = 0;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_FILES_H_
