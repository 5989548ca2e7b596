/*
 * Checks a printer profile by walking its bytes in the order of its layout. The layout is an
 * optional signature, then either the entries directly or two counts followed by blocks of a
 * two-byte head and entries; each entry is a two-character length and that many bytes. ProfileWalk
 * holds the read position and whether the file has run out. Each Number or Entry call advances it
 * and records any defect with its byte offset, and once it has ended every loop stops.
 * DescribeBytes spells out bytes inside defect texts.
 */
#include "printer/profile_check.h"

#include <algorithm>
#include <array>

#include "printer/output_device.h"
#include "printer/printer_modes.h"
#include "util/text_number.h"

namespace zul {
namespace {

constexpr std::string_view kSignature = "ZULPRT";
constexpr size_t kFieldSize = 2;  // every length and count: two decimal characters
constexpr size_t kHeadSize = 2;   // the block head, not read
constexpr int kMaxNumber = 99;
// At most this many leftover bytes are spelled out in the defect about unread bytes.
constexpr size_t kShownBytes = 16;

// Indexed by byte value, covering 0 through 32.
constexpr std::array<std::string_view, 33> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Two decimal characters, or one digit with a blank before or after it.
bool IsTwoCharacterNumber(std::string_view field) {
  // Accepts "07", " 7" and "7 "; rejects "  ", "7" and "x7".
  if (field.size() != kFieldSize) return false;
  return (IsDigit(field[0]) && IsDigit(field[1])) || (field[0] == ' ' && IsDigit(field[1])) ||
         (IsDigit(field[0]) && field[1] == ' ');
}

// Walks the file as it is laid out, noting every defect on the way.
class ProfileWalk {
 public:
  ProfileWalk(std::string_view file, std::vector<std::string>* defects)
      : file_(file), defects_(defects) {}

  size_t position() const { return position_; }
  bool ended() const { return ended_; }
  void Skip(size_t count) { position_ += count; }

  // A two-character number read as a run reads it (0 to 99); `what` names it in a defect.
  size_t Number(const std::string& what) {
    const size_t at = position_;
    if (at >= file_.size()) {
      Defect(at, "the file ends before " + what);
      ended_ = true;
      return 0;
    }
    std::string_view field = file_.substr(at, kFieldSize);
    position_ += kFieldSize;
    std::string field_bytes(field);
    // A field cut short by the file's end is padded with zero bytes, so a value is still read from
    // it and shown in the defect.
    field_bytes.resize(kFieldSize, '\0');
    // Whatever TextToInt16 gives is held to 0..99, so a length never exceeds 99 bytes.
    const size_t value =
        static_cast<size_t>(std::clamp(static_cast<int>(TextToInt16(field_bytes)), 0, kMaxNumber));
    if (field.size() < kFieldSize) {
      Defect(at, "the file ends inside " + what);
      ended_ = true;
    } else if (!IsTwoCharacterNumber(field)) {
      std::string text = what + ", " + DescribeBytes(field) + ", is not two decimal characters";
      if (field.find_first_of("\r\n") != std::string_view::npos) {
        text +=
            "; a line end stands where a number belongs (entries follow each other with "
            "nothing between them)";
      }
      Defect(at, text + "; read as " + std::to_string(value));
    }
    return value;
  }

  // An entry: its length, then that many bytes.
  void Entry(const std::string& what) {
    const size_t length = Number("the length of " + what);
    // A missing length has already ended the walk; there is nothing to measure.
    if (ended_) return;
    // Example: with 10 bytes in all and the position at 4 after the length "08", 4 + 8 exceeds 10,
    // so "6 of 8 bytes" is reported. Number did not end the walk, so the position is at most the
    // file size here.
    if (position_ + length > file_.size()) {
      const size_t there = file_.size() - position_;
      Defect(position_, "the file ends inside " + what + ": " + std::to_string(there) + " of " +
                            std::to_string(length) + " bytes, the rest read as zero bytes");
      ended_ = true;
    }
    // The position may pass the file's end; ended_ stops every caller's loop.
    position_ += length;
  }

  void Defect(size_t at, const std::string& text) {
    defects_->push_back("byte " + std::to_string(at) + ": " + text);
  }

 private:
  std::string_view file_;
  std::vector<std::string>* defects_;
  size_t position_ = 0;
  bool ended_ = false;
};

// Block 0 stands for a file without the signature and gives "entry 3"; otherwise the name is
// "block 2 entry 3". Entries past kProfileSlots get no slot name.
std::string EntryName(size_t block, size_t entry) {
  std::string name = block > 0 ? "block " + std::to_string(block) + " entry " : "entry ";
  name += std::to_string(entry);
  if (entry >= 1 && entry <= kProfileSlots) {
    name += " (" + std::string(ModeOfSlot(static_cast<ProfileSlot>(entry - 1)).name) + ")";
  }
  return name;
}

}  // namespace

ProfileCheck CheckPrinterProfile(std::string_view file, char device_code) {
  ProfileCheck check;
  // Parsing and walking both see only the first kPrinterProfileReach bytes, so later bytes never
  // count as leftovers.
  file = file.substr(0, std::min(file.size(), kPrinterProfileReach));
  check.profile = ParsePrinterProfile(file, device_code);
  ProfileWalk walk(file, &check.defects);
  check.signature = file.substr(0, kSignature.size()) == kSignature;
  // Without the signature the file is one printer's entries, read from byte 0.
  if (!check.signature) {
    for (size_t entry = 1; entry <= kProfileSlots && !walk.ended(); ++entry) {
      walk.Entry(EntryName(0, entry));
    }
  } else {
    walk.Skip(kSignature.size());
    check.blocks = walk.Number("the number of printer blocks");
    if (!walk.ended()) check.entries = walk.Number("the number of entries in a block");
    const size_t wanted = static_cast<size_t>(DeviceCodeValue(device_code));
    // The 'I' code always reads block 1, as does a code whose value is 0 or beyond the count.
    // Example: two blocks and a DeviceCodeValue of 3 give block 1 and the defect below.
    check.block = device_code != 'I' && wanted >= 1 && wanted <= check.blocks ? wanted : 1;
    // A value of 0 falls back to block 1 without a defect; only a value past the count is
    // reported.
    if (device_code != 'I' && wanted > check.blocks) {
      walk.Defect(kSignature.size(), "printer " + std::string(1, device_code) + " asks for block " +
                                         std::to_string(wanted) + ", but the file holds " +
                                         std::to_string(check.blocks) + ": block 1 is used");
    }
    // Reported at byte 8, the field of the entry count; a count above kProfileSlots raises no
    // defect here.
    if (!walk.ended() && check.entries < kProfileSlots) {
      walk.Defect(kSignature.size() + kFieldSize,
                  "blocks hold " + std::to_string(check.entries) + " entries, not the " +
                      std::to_string(kProfileSlots) +
                      " of a printer: the rest are read from whatever follows");
    }
    // A file of no blocks is still read as if it held one.
    const size_t blocks = std::max<size_t>(check.blocks, 1);
    for (size_t block = 1; block <= blocks && !walk.ended(); ++block) {
      // Running out between blocks stops the loop without ending the walk; the leftover check
      // below then finds nothing left.
      if (walk.position() >= file.size()) {
        walk.Defect(walk.position(), "the file ends before block " + std::to_string(block));
        break;
      }
      // The two head bytes are skipped unread, even when they lie past the file's end.
      walk.Skip(kHeadSize);
      for (size_t entry = 1; entry <= check.entries && !walk.ended(); ++entry) {
        walk.Entry(EntryName(block, entry));
      }
    }
  }
  // Only a walk that did not end reports leftovers. With 20 leftover bytes, the first 16 are shown
  // followed by " ...".
  if (!walk.ended() && walk.position() < file.size()) {
    std::string_view rest = file.substr(walk.position());
    std::string shown = DescribeBytes(rest.substr(0, kShownBytes));
    if (rest.size() > kShownBytes) shown += " ...";
    walk.Defect(walk.position(),
                (rest.size() == 1 ? std::string("1 byte follows")
                                  : std::to_string(rest.size()) + " bytes follow") +
                    " the last entry, never read: " + shown);
  }
  return check;
}

std::string DescribeBytes(std::string_view bytes) {
  if (bytes.empty()) return "empty";
  std::string names;
  std::string values;
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (!names.empty()) {
      names += ' ';
      values += ' ';
    }
    // Bytes 0 to 32 take their names, so the blank shows as SP. 127 is DEL. Above 127 a byte is x
    // and two hex digits, so 200 gives "xC8 (200)". Other bytes stand as themselves.
    if (byte < kControlNames.size()) {
      names += kControlNames[byte];
    } else if (byte == 127) {
      names += "DEL";
    } else if (byte > 127) {
      names += "x";
      names += "0123456789ABCDEF"[byte >> 4];
      names += "0123456789ABCDEF"[byte & 15];
    } else {
      names += c;
    }
    values += std::to_string(byte);
  }
  return names + " (" + values + ")";
}

}  // namespace zul
