/*
 * Serves the overlay's reads: each open looks the path up in `fixed_` first, passes a path that is
 * not there to `files_`, treats an entry without bytes as a missing file, and otherwise builds a
 * reader over the stored bytes. OpenBinary hands out a private copy, so writes to it never reach
 * the map and each later open of that path starts from the same bytes.
 */
#include "platform/overlay_files.h"

#include "platform/bytes_source.h"
#include "platform/source_text_file.h"

namespace zul {
namespace {

class CopiedFile : public BinaryFile {
 public:
  explicit CopiedFile(std::string bytes) : bytes_(std::move(bytes)) {}
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
  size_t ReadAt(int64_t position, char* buffer, size_t size) override {
    const auto at = static_cast<size_t>(position);
    if (position < 0 || at >= bytes_.size()) return 0;
    // Reads past the end give 0, and copy stops at the last byte: with 10 bytes, position 8 and
    // size 5, two bytes are read.
    return bytes_.copy(buffer, size, at);
  }
  Fault WriteAt(int64_t position, std::string_view bytes) override {
    if (position < 0) return Fault::kDeviceIo;
    const auto at = static_cast<size_t>(position);
    // A write past the end first grows the string with zero bytes: writing at 12 into 10 bytes
    // leaves zeros at 10 and 11.
    if (bytes_.size() < at + bytes.size()) bytes_.resize(at + bytes.size());
    bytes_.replace(at, bytes.size(), bytes);
    return Fault::kNone;
  }

 private:
  std::string bytes_;
};

}  // namespace

std::unique_ptr<BinaryFile> OverlayFiles::OpenBinary(const std::string& path) {
  const auto found = fixed_.find(path);
  if (found == fixed_.end()) return files_.OpenBinary(path);
  if (!found->second) return nullptr;
  return std::make_unique<CopiedFile>(*found->second);
}

std::unique_ptr<TextFile> OverlayFiles::OpenText(const std::string& path) {
  const auto found = fixed_.find(path);
  if (found == fixed_.end()) return files_.OpenText(path);
  if (!found->second) return nullptr;
  return std::make_unique<SourceTextFile>(std::make_unique<BytesSource>(*found->second));
}

std::unique_ptr<ByteSource> OverlayFiles::OpenBytes(const std::string& path, OpenFailure* failure) {
  const auto found = fixed_.find(path);
  if (found == fixed_.end()) return files_.OpenBytes(path, failure);
  if (!found->second) {
    // `failure` may be null; only `missing` is set, as for a file that does not exist.
    if (failure != nullptr) failure->missing = true;
    return nullptr;
  }
  return std::make_unique<BytesSource>(*found->second);
}

bool OverlayFiles::ReadPrefix(const std::string& path, size_t max_bytes, std::string* contents) {
  const auto found = fixed_.find(path);
  if (found == fixed_.end()) return files_.ReadPrefix(path, max_bytes, contents);
  if (!found->second) return false;
  *contents = found->second->substr(0, max_bytes);
  return true;
}

}  // namespace zul
