#include "render/grey_png.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/thread_start.h"
#include "render/zlib_stream.h"

namespace zul {
namespace {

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
  AppendBigEndian(out, static_cast<uint32_t>(crc32(
                           0, reinterpret_cast<const Bytef*>(out.data() + start + 4), length + 4)));
}

// The rows [first, last) as PNG holds them: each the filter byte 0 (none: on text, filters cost
// more time than they save bytes), then grey, 255 minus the ink.
void FilterRows(const unsigned char* ink, int width, int stride, int first, int last,
                std::string& rows) {
  const size_t row_bytes = static_cast<size_t>(width) + 1;
  rows.resize(row_bytes * static_cast<size_t>(last - first));
  unsigned char* out = reinterpret_cast<unsigned char*>(rows.data());
  for (int y = first; y < last; ++y, out += row_bytes) {
    const unsigned char* p = ink + static_cast<ptrdiff_t>(y) * stride;
    out[0] = 0;
    for (int x = 0; x < width; ++x) out[x + 1] = static_cast<unsigned char>(255 - p[x]);
  }
}

}  // namespace

// Rows [first, last) of the image, compressed into an IDAT chunk of their own as deflate blocks
// that end on a byte boundary: the last rows of the image close the stream, so that the stripes'
// chunks one after the other are one zlib stream. Each stripe may repeat the rows before it, so
// that the file is as small as one compressor going through the whole page makes it.
struct GreyPngWriter::Stripe {
  int first = 0;
  int last = 0;
  std::string rows;  // filtered
  std::string bytes;
  unsigned long adler = 0;
  bool ok = false;
  ZlibStream zlib{ZlibStream::Wrapping::kRaw};
};

namespace {

// Rows per stripe below which one thread does it all.
constexpr int kRowsPerStripe = 256;
constexpr unsigned kMostStripes = 4;
constexpr size_t kWindow = 32768;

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
    Stripe& stripe = *stripes_[index];
    FilterRows(ink_, width_, stride_, stripe.first, stripe.last, stripe.rows);
    stripe.adler = adler32(0, Z_NULL, 0);
    stripe.adler = adler32(stripe.adler, reinterpret_cast<const Bytef*>(stripe.rows.data()),
                           static_cast<uInt>(stripe.rows.size()));
    // The rows just before the stripe, as the compressor of the stripe before saw them.
    std::string before;
    if (stripe.first > 0) {
      const int rows = static_cast<int>(std::min<size_t>(
          kWindow / (static_cast<size_t>(width_) + 1) + 1, static_cast<size_t>(stripe.first)));
      FilterRows(ink_, width_, stride_, stripe.first - rows, stripe.first, before);
    }
    std::string& chunk = stripe.bytes;
    chunk.clear();
    const size_t start = OpenChunk(chunk, "IDAT");
    if (stripe.first == 0) chunk.append("\x78\x01", 2);  // deflate, a 32 KiB window, level 1
    stripe.ok = stripe.zlib.Append(stripe.rows, index + 1 == stripes_.size(), &chunk, before);
    CloseChunk(chunk, start);
    std::lock_guard<std::mutex> lock(mutex_);
    if (++finished_ == stripes_.size()) done_.notify_all();
  }
}

bool GreyPngWriter::Append(const unsigned char* ink, int width, int height, int stride,
                           double dots_per_inch, std::string* out) {
  if (width <= 0 || height <= 0) return false;
  std::string& png = *out;
  const size_t at = png.size();
  png.append("\x89PNG\r\n\x1a\n", 8);
  size_t header = OpenChunk(png, "IHDR");
  AppendBigEndian(png, static_cast<uint32_t>(width));
  AppendBigEndian(png, static_cast<uint32_t>(height));
  png.append("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, filters, no interlace
  CloseChunk(png, header);
  size_t physical = OpenChunk(png, "pHYs");
  const auto per_metre = static_cast<uint32_t>(std::lround(dots_per_inch / 0.0254));
  AppendBigEndian(png, per_metre);
  AppendBigEndian(png, per_metre);
  png += '\x01';  // the metre
  CloseChunk(png, physical);

  // Stripes of rows are compressed on several processors. Whoever is free takes the next
  // stripe, this thread too, so that helpers the machine is slow to run only leave it more to do.
  const unsigned count = std::clamp(static_cast<unsigned>(height / kRowsPerStripe), 1u,
                                    static_cast<unsigned>(helpers_.size()) + 1);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    while (stripes_.size() < count) stripes_.push_back(std::make_unique<Stripe>());
    stripes_.resize(count);
    for (unsigned i = 0; i < count; ++i) {
      Stripe& stripe = *stripes_[i];
      stripe.first = static_cast<int>(static_cast<long>(height) * i / count);
      stripe.last = static_cast<int>(static_cast<long>(height) * (i + 1) / count);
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

  unsigned long adler = adler32(0, Z_NULL, 0);
  for (const std::unique_ptr<Stripe>& stripe : stripes_) {
    if (!stripe->ok) {
      png.resize(at);
      return false;
    }
    png.append(stripe->bytes);
    adler = adler32_combine(adler, stripe->adler, static_cast<z_off_t>(stripe->rows.size()));
  }
  size_t checksum = OpenChunk(png, "IDAT");
  AppendBigEndian(png, static_cast<uint32_t>(adler));
  CloseChunk(png, checksum);
  CloseChunk(png, OpenChunk(png, "IEND"));
  return true;
}

bool AppendInkAsGreyPng(const unsigned char* ink, int width, int height, int stride,
                        double dots_per_inch, std::string* out) {
  GreyPngWriter writer;
  return writer.Append(ink, width, height, stride, dots_per_inch, out);
}

}  // namespace zul
