#include "printer/printer_profile.h"

#include <algorithm>
#include <memory>

#include "printer/output_device.h"
#include "util/text_number.h"

namespace zul {
namespace {

constexpr std::string_view kSignature = "ZULPRT";
constexpr int kMaxNumber = 99;  // two decimal characters

// Reads a file's bytes from a position that may run past its end, where every byte is 0.
class ProfileReader {
 public:
  explicit ProfileReader(std::string_view file) : file_(file) {}

  std::string Take(size_t count) {
    std::string bytes(count, '\0');
    if (position_ < file_.size()) {
      file_.copy(bytes.data(), count, position_);
    }
    position_ += count;
    return bytes;
  }
  void Skip(size_t count) { position_ += count; }
  void Rewind() { position_ = 0; }

  // A two-character decimal number, never outside 0..99: a negative length or count stands for
  // nothing to read.
  size_t Number() {
    int value = TextToInt16(Take(2));
    return static_cast<size_t>(std::clamp(value, 0, kMaxNumber));
  }

  void SkipEntry() { Skip(Number()); }

 private:
  std::string_view file_;
  size_t position_ = 0;
};

}  // namespace

int16_t PrinterKey(char device_code) {
  return static_cast<int16_t>(DeviceCodeValue(device_code) + (device_code == 'I' ? 1 : 0));
}

PrinterProfile ParsePrinterProfile(std::string_view file, char device_code) {
  ProfileReader reader(file.substr(0, std::min(file.size(), kPrinterProfileReach)));
  if (reader.Take(kSignature.size()) == kSignature) {
    size_t blocks = reader.Number();
    size_t entries = reader.Number();
    size_t wanted = static_cast<size_t>(DeviceCodeValue(device_code));
    if (device_code != 'I' && wanted >= 1 && wanted <= blocks) {
      for (size_t block = 1; block < wanted; ++block) {
        reader.Skip(2);
        for (size_t entry = 0; entry < entries; ++entry) reader.SkipEntry();
      }
    }
    reader.Skip(2);  // block head
  } else {
    reader.Rewind();
  }
  PrinterProfile profile;
  for (std::string& sequence : profile) sequence = reader.Take(reader.Number());
  return profile;
}

PrinterProfile LoadPrinterProfile(FileSystem& files, const std::string& path, char device_code) {
  std::unique_ptr<BinaryFile> file = files.OpenBinary(path);
  if (!file) {
    // Opening for writing too is only there to create a missing file; a file that may only be
    // read is still read.
    std::string bytes;
    if (!files.ReadPrefix(path, kPrinterProfileReach, &bytes)) return PrinterProfile();
    return ParsePrinterProfile(bytes, device_code);
  }
  int64_t size = file->Size();
  std::string bytes(size > 0 ? std::min(static_cast<size_t>(size), kPrinterProfileReach) : 0, '\0');
  bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
  return ParsePrinterProfile(bytes, device_code);
}

std::string ResetSequence(const PrinterProfile& profile) {
  std::string sequence;
  for (const PrinterMode& mode : kPrinterModes) {
    if (mode.resets) sequence += profile[mode.slot];
  }
  return sequence;
}

}  // namespace zul
