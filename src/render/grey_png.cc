#include "render/grey_png.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/thread_start.h"
#include "render/deflate.h"

namespace zul {
namespace {

// The compressed data is deflate blocks with the fixed codes holding literals and repeats of the
// byte before: white runs shrink to a few bits per 258 pixels, and the encoder does no searching
// at all. General-purpose compressors spend most of a page's time looking for matches that text
// on paper does not have.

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
      out,
      deflate::Crc32(reinterpret_cast<const unsigned char*>(out.data() + start + 4), length + 4));
}

// Compresses rows [first, last) of the image into an IDAT chunk of their own, as whole deflate
// blocks ending on a byte boundary: the last rows of the image close the stream, the others end
// with an empty stored block, so that the next stripe's blocks follow byte for byte. The first
// rows begin with the zlib header; the zlib stream's checksum follows in a chunk of its own.
}  // namespace

struct GreyPngWriter::Stripe {
  int first = 0;
  int last = 0;
  std::string bytes;
  AdlerSums sums;
};

namespace {

void CompressStripe(const unsigned char* ink, int width, int stride, bool final,
                    GreyPngWriter::Stripe& stripe) {
  const size_t row_bytes = static_cast<size_t>(width) + 1;
  std::string& chunk = stripe.bytes;
  OpenChunk(chunk, "IDAT");
  if (stripe.first == 0) chunk.append("\x78\x01", 2);  // deflate, a 32 KiB window, no dictionary
  const size_t at = chunk.size();
  chunk.resize(at + deflate::Bound(row_bytes * static_cast<size_t>(stripe.last - stripe.first)));
  unsigned char* start = reinterpret_cast<unsigned char*>(chunk.data());
  deflate::BitWriter bits(start + at);
  deflate::BeginBlock(bits, final);
  for (int y = stripe.first; y < stripe.last; ++y) {
    const unsigned char* p = ink + static_cast<ptrdiff_t>(y) * stride;
    const unsigned char* end = p + width;
    stripe.sums.AddRow(p, static_cast<size_t>(width));
    deflate::Literal(bits, 0);  // filter: none
    while (p < end) {
      unsigned ink_byte = *p;
      const unsigned char* q = p + 1;
      if (ink_byte == 0) {
        q = p + ZeroRun(p, end);  // white
      } else {
        while (q < end && *q == ink_byte) ++q;
      }
      unsigned char grey = static_cast<unsigned char>(255 - ink_byte);
      deflate::Literal(bits, grey);
      deflate::RepeatLast(bits, static_cast<size_t>(q - p) - 1, grey);
      p = q;
    }
  }
  unsigned char* end =
      final ? (deflate::EndBlock(bits), bits.Flush()) : deflate::EndBlockAligned(bits);
  chunk.resize(static_cast<size_t>(end - start));
  CloseChunk(chunk, 0);
}

// Rows per stripe below which one thread does it all.
constexpr int kRowsPerStripe = 256;
constexpr unsigned kMostStripes = 4;

}  // namespace

GreyPngWriter::GreyPngWriter() {
  const unsigned processors = std::thread::hardware_concurrency();
  const unsigned helpers = processors > 1 ? std::min(processors - 1, kMostStripes - 1) : 0;
  for (unsigned i = 0; i < helpers; ++i) {
    std::thread helper = StartThread([this] { Help(); });
    if (helper.joinable()) helpers_.push_back(std::move(helper));
  }
}

GreyPngWriter::~GreyPngWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void GreyPngWriter::Help() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    Work();
  }
}

void GreyPngWriter::Work() {
  for (;;) {
    size_t index;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (next_ >= stripes_.size()) return;
      index = next_++;
    }
    CompressStripe(ink_, width_, stride_, index + 1 == stripes_.size(), stripes_[index]);
    std::lock_guard<std::mutex> lock(mutex_);
    if (++finished_ == stripes_.size()) done_.notify_all();
  }
}

bool GreyPngWriter::Append(const unsigned char* ink, int width, int height, int stride,
                           std::string* out) {
  if (width <= 0 || height <= 0) return false;
  std::string& png = *out;
  png.append("\x89PNG\r\n\x1a\n", 8);
  size_t header = OpenChunk(png, "IHDR");
  AppendBigEndian(png, static_cast<uint32_t>(width));
  AppendBigEndian(png, static_cast<uint32_t>(height));
  png.append("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, filters, no interlace
  CloseChunk(png, header);

  // Stripes of rows are compressed on several processors; the zlib stream is their blocks one
  // after the other. Whoever is free takes the next stripe, this thread too, so that helpers
  // the machine is slow to run only leave it more to do.
  const unsigned count = std::clamp(static_cast<unsigned>(height / kRowsPerStripe), 1u,
                                    static_cast<unsigned>(helpers_.size()) + 1);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stripes_.resize(count);
    for (unsigned i = 0; i < count; ++i) {
      Stripe& stripe = stripes_[i];
      stripe.first = static_cast<int>(static_cast<long>(height) * i / count);
      stripe.last = static_cast<int>(static_cast<long>(height) * (i + 1) / count);
      stripe.bytes.clear();
      stripe.sums = AdlerSums{};
    }
    ink_ = ink;
    width_ = width;
    stride_ = stride;
    next_ = 0;
    finished_ = 0;
    ++generation_;
  }
  if (count > 1) wake_.notify_all();
  Work();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_ == stripes_.size(); });
  }

  AdlerSums sums{1, 0, 0};  // Adler-32 starts at 1
  for (const Stripe& part : stripes_) {
    png.append(part.bytes);
    sums.Then(part.sums);
  }
  size_t checksum = OpenChunk(png, "IDAT");
  AppendBigEndian(png, static_cast<uint32_t>(sums.b << 16 | sums.a));
  CloseChunk(png, checksum);
  CloseChunk(png, OpenChunk(png, "IEND"));
  return true;
}

bool AppendInkAsGreyPng(const unsigned char* ink, int width, int height, int stride,
                        std::string* out) {
  GreyPngWriter writer;
  return writer.Append(ink, width, height, stride, out);
}

}  // namespace zul
