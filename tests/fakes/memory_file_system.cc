#include "fakes/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/fault.h"
#include "platform/source_text_file.h"

namespace zul {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
           return lower(x) == lower(y);
         });
}

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string data) : data_(std::move(data)) {}
  size_t Read(char* buffer, size_t size) override {
    size_t n = std::min(size, data_.size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string data_;
  size_t pos_ = 0;
};

class MemoryBinaryFile : public BinaryFile {
 public:
  explicit MemoryBinaryFile(std::string& data) : data_(data) {}
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  size_t ReadAt(int64_t position, char* buffer, size_t size) override {
    if (position < 0 || static_cast<size_t>(position) >= data_.size()) return 0;
    size_t n = std::min(size, data_.size() - static_cast<size_t>(position));
    std::memcpy(buffer, data_.data() + position, n);
    return n;
  }
  int WriteAt(int64_t position, std::string_view bytes) override {
    if (position < 0) return fault::kPathAccess;
    size_t end = static_cast<size_t>(position) + bytes.size();
    if (data_.size() < end) data_.resize(end, '\0');
    data_.replace(static_cast<size_t>(position), bytes.size(), bytes);
    return fault::kNone;
  }

 private:
  std::string& data_;
};

}  // namespace

std::string MemoryFileSystem::Resolve(const std::string& path) {
  if (files_.count(path) || directories_.count(path)) return path;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = path.substr(dir.size());
  for (const auto& [existing, contents] : files_) {
    if (existing.size() == path.size() && existing.compare(0, dir.size(), dir) == 0 &&
        SameIgnoringCase(existing.substr(dir.size()), name)) {
      return existing;
    }
  }
  return path;
}

std::unique_ptr<TextFile> MemoryFileSystem::OpenText(const std::string& path) {
  auto it = files_.find(Resolve(path));
  if (it == files_.end()) return nullptr;
  return std::make_unique<SourceTextFile>(std::make_unique<StringSource>(it->second));
}

std::unique_ptr<ByteSource> MemoryFileSystem::OpenBytes(const std::string& path) {
  auto it = files_.find(Resolve(path));
  if (it == files_.end()) return nullptr;
  return std::make_unique<StringSource>(it->second);
}

std::unique_ptr<BinaryFile> MemoryFileSystem::OpenBinary(const std::string& path) {
  return std::make_unique<MemoryBinaryFile>(files_[Resolve(path)]);
}

bool MemoryFileSystem::ReadPrefix(const std::string& path, size_t max_bytes,
                                  std::string* contents) {
  auto it = files_.find(Resolve(path));
  if (it == files_.end()) {
    contents->clear();
    return false;
  }
  *contents = it->second.substr(0, max_bytes);
  return true;
}

int MemoryFileSystem::WriteAll(const std::string& path, std::string_view contents) {
  files_[Resolve(path)] = std::string(contents);
  return fault::kNone;
}

int MemoryFileSystem::ReplaceFile(const std::string& path, std::string_view contents) {
  return WriteAll(path, contents);
}

bool MemoryFileSystem::Remove(const std::string& path) { return files_.erase(Resolve(path)) > 0; }

bool MemoryFileSystem::IsDirectory(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return directories_.count(path) > 0 || directories_.count(trimmed) > 0;
}

}  // namespace zul
