#ifndef ZUL_RENDER_DEFLATE_H_
#define ZUL_RENDER_DEFLATE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zul {

// Deflate blocks with the fixed codes, written for speed rather than size: what the renderer
// compresses (text runs of a page, pixel rows of ink on white) needs no code tables of its own
// to shrink several times.
namespace deflate {

// Writes codes least significant bit first into room made beforehand: no code group is longer
// than 32 bits, and each Put needs at most four bytes more.
class BitWriter {
 public:
  explicit BitWriter(unsigned char* out) : out_(out) {}
  void Put(uint32_t bits, int count) {
    buffer_ |= static_cast<uint64_t>(bits) << filled_;
    filled_ += count;
    if (filled_ >= 32) {
      uint32_t word = static_cast<uint32_t>(buffer_);
      unsigned char bytes[4] = {
          static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
          static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
      std::memcpy(out_, bytes, 4);
      out_ += 4;
      buffer_ >>= 32;
      filled_ -= 32;
    }
  }
  // Writes the bits still held, the last byte filled with zero bits; returns the end of what was
  // written.
  unsigned char* Flush() {
    while (filled_ > 0) {
      *out_++ = static_cast<unsigned char>(buffer_);
      buffer_ >>= 8;
      filled_ -= 8;
    }
    filled_ = 0;
    return out_;
  }

 private:
  unsigned char* out_;
  uint64_t buffer_ = 0;
  int filled_ = 0;
};

// The most bytes a compressed `size` bytes can take with the writers below, headers included.
constexpr size_t Bound(size_t size) { return size + size / 8 + 64; }

// The fixed codes, their bits reversed for writing, and the lengths' codes with their extra bits.
namespace tables {
struct Code {
  uint16_t bits = 0;
  uint8_t length = 0;
};

constexpr uint16_t Reversed(uint16_t code, int length) {
  uint16_t r = 0;
  for (int i = 0; i < length; ++i) r = static_cast<uint16_t>(r << 1 | ((code >> i) & 1));
  return r;
}

// The fixed literal/length codes, their bits reversed for writing.
inline constexpr std::array<Code, 288> kFixedCodes = [] {
  std::array<Code, 288> codes{};
  for (int s = 0; s < 288; ++s) {
    int code = 0;
    int length = 0;
    if (s < 144) {
      code = 0x30 + s, length = 8;
    } else if (s < 256) {
      code = 0x190 + s - 144, length = 9;
    } else if (s < 280) {
      code = s - 256, length = 7;
    } else {
      code = 0xC0 + s - 280, length = 8;
    }
    codes[static_cast<size_t>(s)] = {Reversed(static_cast<uint16_t>(code), length),
                                     static_cast<uint8_t>(length)};
  }
  return codes;
}();

// A length's code and extra bits in one group of bits.
struct Group {
  uint32_t bits = 0;
  uint8_t length = 0;
};

inline constexpr std::array<Group, 259> kLengths = [] {
  constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  std::array<Group, 259> groups{};
  for (int n = 3; n <= 258; ++n) {
    int i = 28;
    while (kBase[i] > n) --i;
    const Code& code = kFixedCodes[static_cast<size_t>(257 + i)];
    groups[static_cast<size_t>(n)] = {code.bits | static_cast<uint32_t>(n - kBase[i])
                                                      << code.length,
                                      static_cast<uint8_t>(code.length + kExtra[i])};
  }
  return groups;
}();

}  // namespace tables

// The start of a block with the fixed codes.
void BeginBlock(BitWriter& bits, bool last);

// Inline: these run for every pixel run of a PNG page.
inline void Literal(BitWriter& bits, unsigned char byte) {
  const tables::Code& code = tables::kFixedCodes[byte];
  bits.Put(code.bits, code.length);
}

// `count` more copies of the byte just written.
inline void RepeatLast(BitWriter& bits, size_t count, unsigned char byte) {
  while (count >= 3) {
    size_t n = count > 258 ? 258 : count;
    // Leave no tail of 1 or 2 behind a full repeat where a shorter one avoids it.
    if (count > 258 && count - 258 < 3) n = count - 3;
    const tables::Group& length = tables::kLengths[n];
    bits.Put(length.bits, length.length);
    bits.Put(0, 5);  // distance 1
    count -= n;
  }
  while (count-- > 0) Literal(bits, byte);
}

// A copy of `length` (3 to 258) bytes from `distance` (1 to 32768) bytes back.
void Copy(BitWriter& bits, size_t length, size_t distance);
void EndBlock(BitWriter& bits);
// Ends a block that is not the last on a byte boundary (an empty stored block follows it);
// returns the end of what was written.
unsigned char* EndBlockAligned(BitWriter& bits);

// Adler-32 of `data` continuing from `adler` (1 to start).
uint32_t Adler32(uint32_t adler, std::string_view data);
uint32_t Crc32(const unsigned char* data, size_t size);

}  // namespace deflate

// Appends `data` to `out` as a zlib stream (RFC 1950) of one block with the fixed codes, the
// repeats found through a small hash of the last place of each three bytes.
void AppendZlib(std::string_view data, std::string* out);

}  // namespace zul

#endif  // ZUL_RENDER_DEFLATE_H_
