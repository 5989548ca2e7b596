// The compressed streams read back by a small reader of deflate's fixed-code and stored blocks,
// written here from the format's description, with the zlib checksum checked.

#include "render/deflate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zul {
namespace {

// Reads bits least significant first within each byte, as deflate stores them. A read past the end
// sets `failed` and returns 0, so callers check `failed` after reading.
class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes) {}
  uint32_t Bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++at_) {
      if (at_ / 8 >= bytes_.size()) {
        failed = true;
        return 0;
      }
      value |= static_cast<uint32_t>((static_cast<uint8_t>(bytes_[at_ / 8]) >> (at_ % 8)) & 1) << i;
    }
    return value;
  }
  // A Huffman code: its bits come most significant first.
  uint32_t Code(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 1 | Bits(1);
    return value;
  }
  // Rounds up to the next byte boundary, as stored blocks and the checksum need.
  void Align() { at_ = (at_ + 7) / 8 * 8; }
  size_t byte() const { return at_ / 8; }
  bool failed = false;

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// The fixed literal/length code read from the stream.
int FixedSymbol(BitReader& in) {
  // Fixed codes have 7, 8 or 9 bits. 7-bit codes up to 0x17 are symbols 256–279. 8-bit codes
  // 0x30–0xBF are literals 0–143, and 0xC0–0xC7 are symbols 280–287. Any other code takes a ninth
  // bit, and 0x190 onward are literals 144–255. For example, 'a' (97) is the 8-bit code 0x91.
  uint32_t code = in.Code(7);
  if (code <= 0x17) return static_cast<int>(256 + code);
  code = code << 1 | in.Code(1);
  if (code >= 0x30 && code <= 0xBF) return static_cast<int>(code - 0x30);
  if (code >= 0xC0 && code <= 0xC7) return static_cast<int>(280 + code - 0xC0);
  code = code << 1 | in.Code(1);
  return static_cast<int>(144 + code - 0x190);
}

// The bytes of a zlib stream, or "unreadable".
std::string Inflate(std::string_view zlib) {
  // Base lengths and extra-bit counts for length symbols 257–285, then the same for the 30
  // distance codes.
  const int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  const int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  const int kDistBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                           33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  const int kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  // The stream needs at least the two header bytes and the four checksum bytes, and the header
  // read big-endian must be a multiple of 31.
  if (zlib.size() < 6 || (static_cast<uint8_t>(zlib[0]) * 256 + static_cast<uint8_t>(zlib[1])) % 31)
    return "unreadable";
  // Bit positions count from the first byte after the header.
  BitReader in(zlib.substr(2));
  std::string out;
  bool last = false;
  while (!last && !in.failed) {
    last = in.Bits(1) == 1;
    uint32_t type = in.Bits(2);
    // A stored block: its 16-bit length must equal the complement of the next 16 bits.
    if (type == 0) {
      in.Align();
      uint32_t length = in.Bits(16);
      uint32_t inverse = in.Bits(16);
      if ((length ^ 0xFFFF) != inverse) return "unreadable";
      for (uint32_t i = 0; i < length; ++i) out += static_cast<char>(in.Bits(8));
      continue;
    }
    // Only stored and fixed-code blocks are read. Any other block type makes the stream
    // unreadable.
    if (type != 1) return "unreadable";
    for (;;) {
      int symbol = FixedSymbol(in);
      if (in.failed) return "unreadable";
      if (symbol < 256) {
        out += static_cast<char>(symbol);
        continue;
      }
      if (symbol == 256) break;
      int l = symbol - 257;
      // Symbols 286 and 287 have no length.
      if (l > 28) return "unreadable";
      size_t length = static_cast<size_t>(kLengthBase[l]) + in.Bits(kLengthExtra[l]);
      uint32_t d = in.Code(5);
      if (d > 29) return "unreadable";
      size_t distance = static_cast<size_t>(kDistBase[d]) + in.Bits(kDistExtra[d]);
      if (distance > out.size()) return "unreadable";
      // The copy runs byte by byte, so it may overlap what it writes. Distance 1 with length 5
      // repeats the last byte five times.
      for (size_t i = 0; i < length; ++i) out += out[out.size() - distance];
    }
  }
  if (in.failed) return "unreadable";
  // The checksum follows on the next byte boundary.
  in.Align();
  // Adds back the two header bytes to give an offset into `zlib`. Exactly four checksum bytes must
  // follow.
  const size_t end = in.byte() + 2;
  if (zlib.size() != end + 4) return "unreadable";
  // The Adler-32 sum of the output: `a` sums the bytes from 1 and `b` sums the running `a`, both
  // modulo 65521. The stored value is big-endian b << 16 | a.
  uint32_t a = 1, b = 0;
  for (char c : out) {
    a = (a + static_cast<uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  uint32_t stored = 0;
  for (size_t i = 0; i < 4; ++i) stored = stored << 8 | static_cast<uint8_t>(zlib[end + i]);
  return stored == (b << 16 | a) ? out : "unreadable";
}

// The same seed always gives the same bytes, which lets a case repeat a stretch of noise exactly.
std::string Noise(size_t size, uint32_t seed) {
  std::string s;
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    s += static_cast<char>(seed >> 24);
  }
  return s;
}

TEST(Deflate, EveryStreamReadsBackWhole) {
  std::string page;
  // Lines that differ only in a few numbers and short noise, cycling every 66 lines, so the text
  // holds many repeats.
  for (int line = 0; line < 400; ++line) {
    page += "6.976 0 0 11 9.638 " + std::to_string(807 - 12 * (line % 66)) + " Tm(" +
            Noise(static_cast<size_t>(line % 40), static_cast<uint32_t>(line % 7)) + ")Tj\n";
  }
  const struct {
    const char* name;
    std::string data;
  } kCases[] = {
      {"nothing", ""},
      {"one byte", "x"},
      {"two bytes", "xy"},
      {"a long run", std::string(1000, 'a')},
      {"noise, nothing to repeat", Noise(5000, 1)},
      // Repeats from near and far: the same noise again after 32,000 and after 40,000 bytes,
      // beyond the reach of a copy.
      {"far repeats",
       Noise(1000, 2) + Noise(31000, 3) + Noise(1000, 2) + Noise(40000, 4) + Noise(1000, 2)},
      {"page content", page},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The "kept" prefix shows AppendZlib appends after existing bytes instead of replacing them.
    std::string out = "kept";
    AppendZlib(c.data, &out);
    ASSERT_EQ(out.substr(0, 4), "kept");
    // The stream, without the prefix, must fit within the size deflate::Bound allows for the
    // input.
    EXPECT_LE(out.size() - 4, deflate::Bound(c.data.size()));
    EXPECT_EQ(Inflate(std::string_view(out).substr(4)), c.data);
  }
  std::string compressed;
  AppendZlib(page, &compressed);
  EXPECT_LT(compressed.size(), page.size() / 2) << "the page content hardly shrank";
}

}  // namespace
}  // namespace zul
