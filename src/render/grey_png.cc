#include "render/grey_png.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace zul {
namespace {

// The compressed data is one deflate block with the fixed codes, holding literals and repeats of
// the byte before (distance 1): white runs shrink to a few bits per 258 pixels, and the encoder
// does no searching at all. General-purpose compressors spend most of a page's time looking for
// matches that text on paper does not have.

// Eight tables, so that the CRC of the image data takes eight bytes a step.
constexpr std::array<std::array<uint32_t, 256>, 8> kCrcTables = [] {
  std::array<std::array<uint32_t, 256>, 8> tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (size_t t = 1; t < 8; ++t) {
    for (size_t n = 0; n < 256; ++n) {
      tables[t][n] = (tables[t - 1][n] >> 8) ^ tables[0][tables[t - 1][n] & 0xFF];
    }
  }
  return tables;
}();

uint32_t Crc32(const unsigned char* data, size_t size) {
  const auto& t = kCrcTables;
  uint32_t c = 0xFFFFFFFFu;
  for (; size >= 8; data += 8, size -= 8) {
    uint32_t low = c ^ (uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                        uint32_t{data[3]} << 24);
    c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
        t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
  }
  for (; size > 0; ++data, --size) c = t[0][(c ^ *data) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The Adler-32 sums of a stretch of the zlib stream: `a` the sum of its bytes x(1) .. x(n), `b`
// the sum of (n - i + 1) * x(i), which is the sum of the running sums; stretches join with Then.
struct AdlerSums {
  static constexpr uint64_t kBase = 65521;
  uint64_t a = 0;
  uint64_t b = 0;
  uint64_t n = 0;

  // A row: the filter byte 0, then 255 minus each of `width` ink bytes.
  void AddRow(const unsigned char* ink, size_t width) {
    uint64_t sum = 0;
    uint64_t running = 0;
    for (size_t i = 0; i < width; ++i) {
      sum += ink[i];
      running += sum;
    }
    const uint64_t w = width;
    // With x = 255 - ink; the filter byte adds nothing but its place.
    AdlerSums row{(255 * w - sum) % kBase, (255 * (w * (w + 1) / 2) - running) % kBase, w + 1};
    Then(row);
  }
  // The sums of this stretch followed by `next`.
  void Then(const AdlerSums& next) {
    b = (b + (next.n % kBase) * a + next.b) % kBase;
    a = (a + next.a) % kBase;
    n += next.n;
  }
};

// Deflate's codes go out least significant bit first, Huffman codes with their bits reversed.
// The room is made beforehand: no code is longer than 31 bits, so each Put needs at most four
// bytes more.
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
  // Writes the bits still held; returns the end of what was written.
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

struct Code {
  uint16_t bits = 0;
  uint8_t length = 0;
};

constexpr uint16_t Reversed(uint16_t code, int length) {
  uint16_t r = 0;
  for (int i = 0; i < length; ++i) r = static_cast<uint16_t>(r << 1 | ((code >> i) & 1));
  return r;
}

// The fixed literal/length codes, reversed for writing.
constexpr std::array<Code, 288> kFixedCodes = [] {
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

// A repeat of 3 to 258 bytes as its length code and extra bits, then distance 1 (code 0, five
// zero bits), all in one group of bits.
struct Repeat {
  uint32_t bits = 0;
  uint8_t length = 0;
};

constexpr std::array<Repeat, 259> kRepeats = [] {
  constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  std::array<Repeat, 259> repeats{};
  for (int n = 3; n <= 258; ++n) {
    int i = 28;
    while (kBase[i] > n) --i;
    const Code& code = kFixedCodes[static_cast<size_t>(257 + i)];
    uint32_t bits = code.bits;
    int length = code.length;
    bits |= static_cast<uint32_t>(n - kBase[i]) << length;
    length += kExtra[i];
    length += 5;  // distance code 0: distance 1
    repeats[static_cast<size_t>(n)] = {bits, static_cast<uint8_t>(length)};
  }
  return repeats;
}();

void Literal(BitWriter& bits, unsigned char byte) {
  const Code& code = kFixedCodes[byte];
  bits.Put(code.bits, code.length);
}

// `count` more copies of the byte just written.
void RepeatLast(BitWriter& bits, size_t count, unsigned char byte) {
  while (count >= 3) {
    size_t n = count > 258 ? 258 : count;
    // Leave no tail of 1 or 2 behind a full repeat where a shorter one avoids it.
    if (count > 258 && count - 258 < 3) n = count - 3;
    bits.Put(kRepeats[n].bits, kRepeats[n].length);
    count -= n;
  }
  while (count-- > 0) Literal(bits, byte);
}

// How many bytes from `p` on, up to `end`, are 0.
size_t ZeroRun(const unsigned char* p, const unsigned char* end) {
  const unsigned char* start = p;
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if (word != 0) break;
    p += 8;
  }
  while (p < end && *p == 0) ++p;
  return static_cast<size_t>(p - start);
}

void AppendBigEndian(std::string& out, uint32_t value) {
  char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                   static_cast<char>(value >> 8), static_cast<char>(value)};
  out.append(bytes, 4);
}

size_t OpenChunk(std::string& out, const char* type) {
  size_t start = out.size();
  out.append(4, '\0');
  out.append(type, 4);
  return start;
}

// Ends the chunk OpenChunk began at `start`: its data is all that follows in `out`.
void CloseChunk(std::string& out, size_t start) {
  uint32_t length = static_cast<uint32_t>(out.size() - start - 8);
  for (size_t i = 0; i < 4; ++i) out[start + i] = static_cast<char>(length >> (24 - 8 * i));
  AppendBigEndian(
      out, Crc32(reinterpret_cast<const unsigned char*>(out.data() + start + 4), length + 4));
}

// Compresses rows [first, last) of the image into an IDAT chunk of their own, as whole deflate
// blocks ending on a byte boundary: the last rows of the image close the stream, the others end
// with an empty stored block, so that the next stripe's blocks follow byte for byte. The first
// rows begin with the zlib header; the zlib stream's checksum follows in a chunk of its own.
struct Stripe {
  int first = 0;
  int last = 0;
  std::string bytes;
  AdlerSums sums;
};

void CompressStripe(const unsigned char* ink, int width, int stride, bool final, Stripe& stripe) {
  const size_t row_bytes = static_cast<size_t>(width) + 1;
  std::string& chunk = stripe.bytes;
  OpenChunk(chunk, "IDAT");
  if (stripe.first == 0) chunk.append("\x78\x01", 2);  // deflate, a 32 KiB window, no dictionary
  const size_t at = chunk.size();
  // At most 9 bits a byte, and the blocks' starts and ends.
  chunk.resize(at + row_bytes * static_cast<size_t>(stripe.last - stripe.first) * 9 / 8 + 64);
  unsigned char* start = reinterpret_cast<unsigned char*>(chunk.data());
  BitWriter bits(start + at);
  bits.Put(final ? 1 : 0, 1);
  bits.Put(1, 2);  // the fixed codes
  for (int y = stripe.first; y < stripe.last; ++y) {
    const unsigned char* p = ink + static_cast<ptrdiff_t>(y) * stride;
    const unsigned char* end = p + width;
    stripe.sums.AddRow(p, static_cast<size_t>(width));
    Literal(bits, 0);  // filter: none
    while (p < end) {
      unsigned ink_byte = *p;
      const unsigned char* q = p + 1;
      if (ink_byte == 0) {
        q = p + ZeroRun(p, end);  // white
      } else {
        while (q < end && *q == ink_byte) ++q;
      }
      unsigned char grey = static_cast<unsigned char>(255 - ink_byte);
      Literal(bits, grey);
      RepeatLast(bits, static_cast<size_t>(q - p) - 1, grey);
      p = q;
    }
  }
  const Code& end_of_block = kFixedCodes[256];
  bits.Put(end_of_block.bits, end_of_block.length);
  if (!final) {
    bits.Put(0, 3);  // a stored block, not the last, of no bytes
    unsigned char* aligned = bits.Flush();
    const unsigned char kEmpty[4] = {0x00, 0x00, 0xFF, 0xFF};
    std::memcpy(aligned, kEmpty, 4);
    chunk.resize(static_cast<size_t>(aligned + 4 - start));
  } else {
    chunk.resize(static_cast<size_t>(bits.Flush() - start));
  }
  CloseChunk(chunk, 0);
}

// Rows per stripe below which one thread does it all.
constexpr int kRowsPerStripe = 256;
constexpr unsigned kMostStripes = 4;

}  // namespace

bool AppendInkAsGreyPng(const unsigned char* ink, int width, int height, int stride,
                        std::string* out) {
  if (width <= 0 || height <= 0) return false;
  std::string& png = *out;
  png.append("\x89PNG\r\n\x1a\n", 8);
  size_t header = OpenChunk(png, "IHDR");
  AppendBigEndian(png, static_cast<uint32_t>(width));
  AppendBigEndian(png, static_cast<uint32_t>(height));
  png.append("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, filters, no interlace
  CloseChunk(png, header);

  // Stripes of rows are compressed at once on several processors; the zlib stream is their
  // blocks one after the other.
  unsigned stripes = std::clamp(static_cast<unsigned>(height / kRowsPerStripe), 1u,
                                std::clamp(std::thread::hardware_concurrency(), 1u, kMostStripes));
  std::vector<Stripe> parts(stripes);
  for (unsigned i = 0; i < stripes; ++i) {
    parts[i].first = static_cast<int>(static_cast<long>(height) * i / stripes);
    parts[i].last = static_cast<int>(static_cast<long>(height) * (i + 1) / stripes);
  }
  std::vector<std::thread> helpers;
  for (unsigned i = 1; i < stripes; ++i) {
    helpers.emplace_back(CompressStripe, ink, width, stride, i + 1 == stripes, std::ref(parts[i]));
  }
  CompressStripe(ink, width, stride, stripes == 1, parts[0]);
  for (std::thread& helper : helpers) helper.join();

  AdlerSums sums{1, 0, 0};  // Adler-32 starts at 1
  for (const Stripe& part : parts) {
    png.append(part.bytes);
    sums.Then(part.sums);
  }
  size_t checksum = OpenChunk(png, "IDAT");
  AppendBigEndian(png, static_cast<uint32_t>(sums.b << 16 | sums.a));
  CloseChunk(png, checksum);
  CloseChunk(png, OpenChunk(png, "IEND"));
  return true;
}

}  // namespace zul
