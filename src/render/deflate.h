#ifndef ZUL_RENDER_DEFLATE_H_
#define ZUL_RENDER_DEFLATE_H_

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

// The start of a block with the fixed codes.
void BeginBlock(BitWriter& bits, bool last);
void Literal(BitWriter& bits, unsigned char byte);
// `count` more copies of the byte just written.
void RepeatLast(BitWriter& bits, size_t count, unsigned char byte);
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
