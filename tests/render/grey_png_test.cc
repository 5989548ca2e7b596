// Grey PNG files read back by the PNG reader cairo uses: every pixel as it was drawn.

#include "render/grey_png.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zul {
namespace {

struct Reading {
  const std::string* bytes;
  size_t at = 0;
};

cairo_status_t ReadFrom(void* closure, unsigned char* data, unsigned int length) {
  Reading& reading = *static_cast<Reading*>(closure);
  if (reading.bytes->size() - reading.at < length) return CAIRO_STATUS_READ_ERROR;
  reading.bytes->copy(reinterpret_cast<char*>(data), length, reading.at);
  reading.at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The ink of each pixel as the file gives it back, row by row; empty when it cannot be read.
std::vector<uint8_t> ReadInk(const std::string& png, int width, int height) {
  Reading reading{&png};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadFrom, &reading);
  std::vector<uint8_t> ink;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(image) == width &&
      cairo_image_surface_get_height(image) == height) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned char* pixel = data + y * stride + 4 * x;
        // Grey comes back as equal red, green and blue.
        EXPECT_TRUE(pixel[0] == pixel[1] && pixel[1] == pixel[2]) << x << "," << y;
        ink.push_back(static_cast<uint8_t>(255 - pixel[0]));
      }
    }
  }
  cairo_surface_destroy(image);
  return ink;
}

uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// The plain definitions, bit by bit and byte by byte.
uint32_t NaiveCrc(const std::string& bytes, size_t at, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = at; i < at + size; ++i) {
    crc ^= static_cast<uint8_t>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
  }
  return ~crc;
}

uint32_t NaiveAdler(const std::vector<uint8_t>& ink, int width) {
  uint32_t a = 1;
  uint32_t b = 0;
  for (size_t i = 0; i < ink.size(); ++i) {
    if (i % static_cast<size_t>(width) == 0) b = (b + a) % 65521;  // the filter byte 0
    a = (a + 255u - ink[i]) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

struct Chunks {
  std::string types;   // in order, each followed by a blank
  std::string stream;  // the IDAT chunks' data, one zlib stream
  uint32_t per_metre_x = 0;
  uint32_t per_metre_y = 0;
  int unit = -1;
};

// Checks every chunk's CRC, and that the zlib stream ends with the Adler-32 of the rows (which
// the reader need not look at).
Chunks CheckChunks(const std::string& png, const std::vector<uint8_t>& ink, int width) {
  Chunks chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t length = BigEndian(png, at);
    EXPECT_EQ(BigEndian(png, at + 8 + length), NaiveCrc(png, at + 4, length + 4));
    chunks.types += png.substr(at + 4, 4) + " ";
    if (png.compare(at + 4, 4, "IDAT") == 0) chunks.stream += png.substr(at + 8, length);
    if (png.compare(at + 4, 4, "pHYs") == 0 && length == 9) {
      chunks.per_metre_x = BigEndian(png, at + 8);
      chunks.per_metre_y = BigEndian(png, at + 12);
      chunks.unit = static_cast<uint8_t>(png[at + 16]);
    }
    at += 12 + length;
  }
  EXPECT_GE(chunks.stream.size(), 6u);
  if (chunks.stream.size() >= 4) {
    EXPECT_EQ(BigEndian(chunks.stream, chunks.stream.size() - 4), NaiveAdler(ink, width));
  }
  return chunks;
}

struct Image {
  const char* name;
  int width;
  int height;
  int stride;
  // The ink at a pixel.
  uint8_t (*ink)(int x, int y);
};

const Image kImages[] = {
    {"one white pixel", 1, 1, 1, [](int, int) -> uint8_t { return 0; }},
    {"one black pixel", 1, 1, 4, [](int, int) -> uint8_t { return 255; }},
    // Runs of 1 to 600 of white and of one grey, across the longest repeat (258) and the
    // lengths that leave 1 or 2 behind it.
    {"runs of every length", 1200, 24, 1200,
     [](int x, int y) -> uint8_t {
       int length = y * 25 + 1;
       return static_cast<uint8_t>((x / length) % 2 == 0 ? 0 : 77);
     }},
    // Tall enough to be compressed in several stripes, none of it repeating.
    {"noise over many rows", 37, 1500, 40,
     [](int x, int y) -> uint8_t {
       uint32_t v = static_cast<uint32_t>(x * 7919 + y * 104729);
       v ^= v >> 13;
       v *= 0x5bd1e995u;
       return static_cast<uint8_t>(v >> 24);
     }},
    {"a page of white", 827, 1169, 828, [](int, int) -> uint8_t { return 0; }},
};

TEST(GreyPng, EveryPixelReadsBackAsDrawn) {
  for (const Image& image : kImages) {
    SCOPED_TRACE(image.name);
    std::vector<uint8_t> ink(static_cast<size_t>(image.stride * image.height), 0xAB);
    std::vector<uint8_t> expected;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        ink[static_cast<size_t>(y * image.stride + x)] = image.ink(x, y);
        expected.push_back(image.ink(x, y));
      }
    }
    std::string png = "before";
    ASSERT_TRUE(AppendInkAsGreyPng(ink.data(), image.width, image.height, image.stride, 100, &png));
    EXPECT_EQ(png.substr(0, 6), "before");
    EXPECT_EQ(ReadInk(png.substr(6), image.width, image.height), expected);
    Chunks chunks = CheckChunks(png.substr(6), expected, image.width);
    EXPECT_TRUE(chunks.types.starts_with("IHDR pHYs IDAT ") && chunks.types.ends_with("IDAT IEND "))
        << chunks.types;
  }
}

TEST(GreyPng, RecordsItsResolutionInDotsPerMetre) {
  const uint8_t ink[1] = {0};
  for (auto [dots_per_inch, per_metre] : {std::pair{100.0, 3937u}, std::pair{300.0, 11811u}}) {
    std::string png;
    ASSERT_TRUE(AppendInkAsGreyPng(ink, 1, 1, 1, dots_per_inch, &png));
    Chunks chunks = CheckChunks(png, {0}, 1);
    EXPECT_EQ(chunks.per_metre_x, per_metre);
    EXPECT_EQ(chunks.per_metre_y, per_metre);
    EXPECT_EQ(chunks.unit, 1);  // the metre
  }
}

// A page of text as the canvas draws it: lines of glyph-like cells of anti-aliased ink, the same
// few shapes over and over, white between the lines.
std::vector<uint8_t> TextPage(int width, int height) {
  std::vector<uint8_t> ink(static_cast<size_t>(width * height), 0);
  for (int y = 0; y < height; ++y) {
    const int in_line = y % 18;
    if (in_line < 3 || in_line > 15) continue;
    for (int x = 0; x < width; ++x) {
      const auto cell = static_cast<uint32_t>(x / 10 + y / 18 * 7);
      const int shape = static_cast<int>((cell * 2654435761u >> 7) % 23);
      const int dx = x % 10;
      const bool stem = dx == 2 + shape % 5 || dx == 7 - shape % 3;
      const bool bar = in_line == 4 + shape % 9;
      ink[static_cast<size_t>(y * width + x)] =
          stem || bar ? static_cast<uint8_t>(255 - (shape * 11 + dx * in_line) % 90) : 0;
    }
  }
  return ink;
}

TEST(GreyPng, NoLargerThanZlibsFastestLevelOnTheSameRows) {
  const int width = 827;
  const int height = 1169;
  const std::vector<uint8_t> ink = TextPage(width, height);
  std::string png;
  ASSERT_TRUE(AppendInkAsGreyPng(ink.data(), width, height, width, 100, &png));
  EXPECT_EQ(ReadInk(png, width, height), ink);
  Chunks chunks = CheckChunks(png, ink, width);

  std::vector<uint8_t> rows;
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < width; ++x)
      rows.push_back(static_cast<uint8_t>(255 - ink[static_cast<size_t>(y * width + x)]));
  }
  std::vector<uint8_t> reference(compressBound(rows.size()));
  uLongf reference_size = reference.size();
  ASSERT_EQ(compress2(reference.data(), &reference_size, rows.data(), rows.size(), 1), Z_OK);
  EXPECT_LE(chunks.stream.size(), reference_size);
}

}  // namespace
}  // namespace zul
