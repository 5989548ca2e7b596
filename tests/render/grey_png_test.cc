// Grey PNG files read back by the PNG reader cairo uses: every pixel as it was drawn.

#include "render/grey_png.h"

#include <cairo.h>
#include <gtest/gtest.h>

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

// Checks every chunk's CRC, and that the zlib stream ends with the Adler-32 of the rows (which
// the reader need not look at). Returns the chunk types in order.
std::string CheckChunks(const std::string& png, const std::vector<uint8_t>& ink, int width) {
  std::string types;
  uint32_t last_data = 0;
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t length = BigEndian(png, at);
    EXPECT_EQ(BigEndian(png, at + 8 + length), NaiveCrc(png, at + 4, length + 4));
    types += png.substr(at + 4, 4) + " ";
    if (png.compare(at + 4, 4, "IDAT") == 0 && length >= 4) {
      last_data = BigEndian(png, at + 8 + length - 4);
    }
    at += 12 + length;
  }
  EXPECT_EQ(last_data, NaiveAdler(ink, width));
  return types;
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
    ASSERT_TRUE(AppendInkAsGreyPng(ink.data(), image.width, image.height, image.stride, &png));
    EXPECT_EQ(png.substr(0, 6), "before");
    EXPECT_EQ(ReadInk(png.substr(6), image.width, image.height), expected);
    std::string types = CheckChunks(png.substr(6), expected, image.width);
    EXPECT_TRUE(types.starts_with("IHDR IDAT ") && types.ends_with("IDAT IEND ")) << types;
  }
}

}  // namespace
}  // namespace zul
