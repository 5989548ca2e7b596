/*
 * Compresses bytes into a zlib stream of one fixed-code deflate block, and computes the Adler-32
 * and CRC-32 checksums. AppendZlib makes room for the worst case and writes the header. For each
 * place it hashes the next three bytes and looks up where that hash was last seen. A match of
 * three bytes or more within the window becomes a Copy, and anything else a Literal. It then
 * writes the end code, flushes to a byte, and appends the Adler-32 most significant byte first.
 */
#include "render/deflate.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zul {
namespace deflate {
using tables::Code;
using tables::Group;
using tables::kFixedCodes;
using tables::kLengths;
using tables::Reversed;

namespace {

// The distance codes: the first distance of each, its extra bits, and the code of each
// distance - 1, looked up directly below 256 and by its bits from the eighth up above.
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Distances from 257 up begin at multiples of 128, so each bucket of d >> 7 falls inside one code.
// The top distance, 32768, gives d = 32767 and index 256 + 255 = 511, the last entry.
constexpr std::array<uint8_t, 512> kDistanceCodes = [] {
  std::array<uint8_t, 512> codes{};
  for (int code = 0; code < 30; ++code) {
    for (int d = kDistanceBase[code] - 1; d < kDistanceBase[code] - 1 + (1 << kDistanceExtra[code]);
         ++d) {
      if (d < 256) codes[static_cast<size_t>(d)] = static_cast<uint8_t>(code);
      codes[static_cast<size_t>(256 + (d >> 7))] = static_cast<uint8_t>(code);
    }
  }
  return codes;
}();

constexpr std::array<uint16_t, 30> kDistanceBits = [] {
  std::array<uint16_t, 30> bits{};
  for (int code = 0; code < 30; ++code) {
    // Distance codes are all 5 bits long. They are reversed because BitWriter sends the least
    // significant bit first, while a code is read most significant bit first.
    bits[static_cast<size_t>(code)] = Reversed(static_cast<uint16_t>(code), 5);
  }
  return bits;
}();

Group DistanceGroup(size_t distance) {
  size_t d = distance - 1;
  // Example: distance 300 gives d = 299, so the index is 256 + (299 >> 7) = 258, which holds code
  // 16 (base 257, 7 extra bits). The extra value is 300 - 257 = 43, and the group is 5 + 7 = 12
  // bits.
  size_t code = kDistanceCodes[d < 256 ? d : 256 + (d >> 7)];
  uint32_t extra = static_cast<uint32_t>(distance - static_cast<size_t>(kDistanceBase[code]));
  // The extra bits go above the 5 code bits, because they follow the code in the stream.
  return {uint32_t{kDistanceBits[code]} | extra << 5,
          static_cast<uint8_t>(5 + kDistanceExtra[code])};
}

constexpr std::array<std::array<uint32_t, 256>, 8> kCrcTables = [] {
  std::array<std::array<uint32_t, 256>, 8> tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (size_t t = 1; t < 8; ++t) {
    for (size_t n = 0; n < 256; ++n) {
      // tables[t][n] carries byte n on through t more zero bytes. This lets Crc32 fold eight input
      // bytes in one step.
      tables[t][n] = (tables[t - 1][n] >> 8) ^ tables[0][tables[t - 1][n] & 0xFF];
    }
  }
  return tables;
}();

}  // namespace

void BeginBlock(BitWriter& bits, bool last) {
  bits.Put(last ? 1 : 0, 1);
  bits.Put(1, 2);  // the fixed codes
}

void Copy(BitWriter& bits, size_t length, size_t distance) {
  const Group& l = kLengths[length];
  bits.Put(l.bits, l.length);
  Group d = DistanceGroup(distance);
  bits.Put(d.bits, d.length);
}

void EndBlock(BitWriter& bits) {
  const Code& end = kFixedCodes[256];
  bits.Put(end.bits, end.length);
}

unsigned char* EndBlockAligned(BitWriter& bits) {
  EndBlock(bits);
  // After the flush, the four bytes are the stored block's length and its complement, for zero
  // bytes.
  bits.Put(0, 3);  // a stored block, not the last, of no bytes
  unsigned char* aligned = bits.Flush();
  const unsigned char kEmpty[4] = {0x00, 0x00, 0xFF, 0xFF};
  std::memcpy(aligned, kEmpty, 4);
  return aligned + 4;
}

uint32_t Adler32(uint32_t adler, std::string_view data) {
  uint32_t a = adler & 0xFFFF;
  uint32_t b = adler >> 16;
  size_t i = 0;
  while (i < data.size()) {
    // 5552 bytes keep b below 2^32 between reductions.
    size_t end = std::min(data.size(), i + 5552);
    for (; i < end; ++i) {
      a += static_cast<unsigned char>(data[i]);
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return b << 16 | a;
}

uint32_t Crc32(const unsigned char* data, size_t size) {
  const auto& t = kCrcTables;
  uint32_t c = 0xFFFFFFFFu;
  for (; size >= 8; data += 8, size -= 8) {
    // Only the first four bytes meet the running CRC. The last four enter the tables fresh.
    uint32_t low = c ^ (uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                        uint32_t{data[3]} << 24);
    c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
        t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
  }
  for (; size > 0; ++data, --size) c = t[0][(c ^ *data) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace deflate

void AppendZlib(std::string_view data, std::string* out) {
  using namespace deflate;
  constexpr size_t kWindow = 32768;
  constexpr int kHashBits = 13;
  const size_t at = out->size();
  // Bound covers up to 9 bits per literal plus headers. Room past the end is also needed because
  // BitWriter stores four bytes at a time.
  out->resize(at + Bound(data.size()));
  unsigned char* start = reinterpret_cast<unsigned char*>(out->data());
  start[at] = 0x78;  // deflate with a 32 KiB window, no dictionary
  start[at + 1] = 0x01;
  BitWriter bits(start + at + 2);
  BeginBlock(bits, true);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
  const size_t size = data.size();
  // Where each hash of three bytes was last seen, plus one (0: never).
  std::vector<uint32_t> last(size_t{1} << kHashBits, 0);
  auto hash = [p](size_t i) {
    uint32_t v = uint32_t{p[i]} | uint32_t{p[i + 1]} << 8 | uint32_t{p[i + 2]} << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
  };
  size_t i = 0;
  while (i < size) {
    if (i + 3 <= size) {
      uint32_t h = hash(i);
      size_t seen = last[h];
      last[h] = static_cast<uint32_t>(i + 1);
      // seen - 1 is the earlier place. A hash collision passes this test but then matches fewer
      // than three bytes, and so becomes a literal.
      if (seen > 0 && i - (seen - 1) <= kWindow) {
        const unsigned char* from = p + seen - 1;
        // Deflate copies at most 258 bytes, and a copy never reads past the input's end.
        size_t most = std::min<size_t>(258, size - i);
        size_t length = 0;
        while (length < most && from[length] == p[i + length]) ++length;
        if (length >= 3) {
          Copy(bits, length, i - (seen - 1));
          // The places inside the copy are remembered too, so that the next repeat is found.
          size_t end = i + length;
          // This loop stops where fewer than three bytes remain to hash. The next line still skips
          // the whole copy.
          for (++i; i < end && i + 3 <= size; ++i) last[hash(i)] = static_cast<uint32_t>(i + 1);
          i = end;
          continue;
        }
      }
    }
    Literal(bits, p[i]);
    ++i;
  }
  EndBlock(bits);
  unsigned char* end = bits.Flush();
  uint32_t adler = Adler32(1, data);
  for (int shift = 24; shift >= 0; shift -= 8) *end++ = static_cast<unsigned char>(adler >> shift);
  // This trims the room reserved by Bound down to the bytes actually written.
  out->resize(static_cast<size_t>(end - start));
}

}  // namespace zul
