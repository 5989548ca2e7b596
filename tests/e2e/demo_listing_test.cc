// The demo session in examples/demo, printed by the real zulprint and drawn by zulprint-view: the
// printer gets the bytes the package's tests expect, and every page keeps its ink inside the
// printer's 8-inch line.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// The result of ReadGreyPng: width × height pixels on success. A non-empty error means the rest is
// not to be used.
struct GreyImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // rows top to bottom, 0 black, 255 white
  std::string error;
};

// Reads four bytes, most significant first. Each is cast to uint8_t before widening, so a byte
// above 0x7F is not sign-extended. The caller keeps at + 3 inside bytes.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

// PNG's Paeth predictor: of left a, above b and upper-left c, it picks the one nearest a + b − c,
// with ties going to a, then b. Example: a = 10, b = 20, c = 15 gives p = 15 and distances 5, 5,
// 0, so c.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// An 8-bit grey PNG, as zulprint-view writes them: the image data inflated and unfiltered.
GreyImage ReadGreyPng(const std::string& png) {
  GreyImage image;
  if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    image.error = "no PNG signature";
    return image;
  }
  std::string data;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the step of 12
  // + length. A chunk running past the end stops the walk.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BigEndian32(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (at + 12 + length > png.size()) break;
    if (type == "IHDR") {
      image.width = BigEndian32(png, at + 8);
      image.height = BigEndian32(png, at + 12);
      // The byte after the two dimensions is the bit depth, and the next is the colour type. Only
      // depth 8 with type 0, grey, is decoded.
      if (png[at + 16] != 8 || png[at + 17] != 0) {
        image.error = "not 8-bit grey";
        return image;
      }
    } else if (type == "IDAT") {
      // Image data may be split over several IDAT chunks, which form one zlib stream only once
      // joined.
      data += png.substr(at + 8, length);
    }
    at += 12 + length;
  }
  // Each row is one filter byte followed by one byte per pixel.
  const size_t stride = image.width + 1;
  std::vector<uint8_t> raw(stride * image.height);
  uLongf raw_size = raw.size();
  // uncompress must fill the buffer exactly. A zero width is rejected first, and a stream of the
  // wrong length fails the size check.
  if (image.width == 0 ||
      uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(data.data()), data.size()) !=
          Z_OK ||
      raw_size != raw.size()) {
    image.error = "the image data does not inflate to its rows";
    return image;
  }
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  for (uint32_t y = 0; y < image.height; ++y) {
    const uint8_t filter = raw[y * stride];
    for (uint32_t x = 0; x < image.width; ++x) {
      // Neighbours come from rows already reconstructed, and are 0 outside the image. With one
      // byte per pixel, the left neighbour is x − 1.
      const int a = x > 0 ? image.pixels[y * image.width + x - 1] : 0;
      const int b = y > 0 ? image.pixels[(y - 1) * image.width + x] : 0;
      const int c = x > 0 && y > 0 ? image.pixels[(y - 1) * image.width + x - 1] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = Paeth(a, b, c);
          break;
        default:
          image.error = "unknown row filter " + std::to_string(filter);
          return image;
      }
      // The sum wraps modulo 256, as the PNG filters require.
      image.pixels[y * image.width + x] = static_cast<uint8_t>(raw[y * stride + 1 + x] + predicted);
    }
  }
  return image;
}

ProgramResult RunIn(const std::string& program, const std::vector<std::string>& arguments,
                    const TempDir& dir) {
  ProgramRun run;
  run.program = program;
  run.arguments = arguments;
  run.environment = {"ZULTMP=" + dir.path(), "ZULTERM=" + dir.path(), "PATH=/usr/bin:/bin",
                     "TERM=dumb", "LC_ALL=C.UTF-8"};
  // The test run's sanitizer settings are passed on; nothing else of its environment is.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      run.environment.push_back(std::string(name) + "=" + value);
  }
  run.working_dir = dir.path();
  run.stderr_path = dir.path() + "stderr.txt";
  run.timeout_seconds = 60;
  return RunProgram(run);
}

TEST(DemoListing, PrintsTheExpectedBytesAndEveryPageKeepsItsInkInsideTheLine) {
  TempDir dir;
  // The program runs on a copy, so the demo folder stays untouched.
  std::filesystem::copy(ZUL_DEMO_DIR, dir.path());
  const ProgramResult print = RunIn(ZULPRINT_BIN, {}, dir);
  ASSERT_EQ(print.exit_status, 0) << Describe(print) << dir.Read("stderr.txt");
  TempDir expected_dir;
  std::filesystem::copy_file(ZUL_DEMO_LISTING, expected_dir.path() + "listing.prn");
  // After a change to the demo, its new listing.prn goes to tests/package/demo-listing.prn.
  EXPECT_TRUE(dir.Read("listing.prn") == expected_dir.Read("listing.prn"))
      << "the demo's listing differs from " << ZUL_DEMO_LISTING;

  const ProgramResult draw = RunIn(
      ZULPRINT_VIEW_BIN, {"listing.prn", "--profile", "Printer.cfg", "-o", "listing.png"}, dir);
  ASSERT_EQ(draw.exit_status, 0) << Describe(draw) << dir.Read("stderr.txt");
  int pages = 0;
  // Pages are counted by listing-1.png, listing-2.png and so on, up to the first missing number.
  for (int page = 1; dir.Exists("listing-" + std::to_string(page) + ".png"); ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    ++pages;
    const GreyImage image = ReadGreyPng(dir.Read("listing-" + std::to_string(page) + ".png"));
    ASSERT_EQ(image.error, "");
    // 100 dots per inch: the 8-inch line is 800 dots, centred on the sheet; a glyph's smoothed
    // edge may touch the dot beside it.
    const int left = (static_cast<int>(image.width) - 800) / 2 - 1;
    const int right = left + 802;
    int outside = 0;
    std::string first;
    for (uint32_t y = 0; y < image.height; ++y) {
      for (uint32_t x = 0; x < image.width; ++x) {
        const int column = static_cast<int>(x);
        // White dots pass anywhere, while any other dot outside the band counts.
        if ((column >= left && column < right) || image.pixels[y * image.width + x] == 255) {
          continue;
        }
        if (outside++ == 0) first = "x " + std::to_string(x) + ", y " + std::to_string(y);
      }
    }
    EXPECT_EQ(outside, 0) << "ink outside the line from dot " << left << " to " << right
                          << ", first at " << first;
  }
  EXPECT_EQ(pages, 3);
}

}  // namespace
}  // namespace zul::testing
