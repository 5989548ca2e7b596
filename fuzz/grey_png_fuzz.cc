// The PNG writer on images the input describes: two bytes for the width, two for the height, one
// for the stride's spare bytes and the resolution, the rest the ink as runs (a length byte, then
// the ink), taken round again where the image needs more. Each file is read back with zlib, which
// checks the stream and its Adler-32, and must give every pixel's ink as it was.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/grey_png.h"

namespace {

uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  // Narrow but up to a page tall: enough rows for several stripes and a window that reaches
  // across them, few enough pixels to run many inputs a second under the sanitizers.
  const int width = 1 + (data[0] | data[1] << 8) % 96;
  const int height = 1 + (data[2] | data[3] << 8) % 1200;
  const int stride = width + data[4] % 8;
  const double dots_per_inch = data[4] & 0x80 ? 300 : 100;
  std::vector<uint8_t> ink(static_cast<size_t>(stride) * static_cast<size_t>(height), 0xA5);
  const uint8_t* runs = data + 5;
  const size_t runs_size = size - 5;
  size_t at = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      uint8_t length = 255;
      uint8_t value = 0;
      if (runs_size >= 2) {
        length = runs[at % runs_size];
        value = runs[(at + 1) % runs_size];
        at += 2;
      }
      for (int n = 0; n <= length && x < width; ++n, ++x) {
        ink[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] = value;
      }
    }
  }

  static zul::GreyPngWriter writer;
  std::string png;
  Check(writer.Append(ink.data(), width, height, stride, dots_per_inch, &png));
  Check(png.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0);
  std::string types;
  std::string stream;
  uint32_t per_metre = 0;
  for (size_t chunk = 8; chunk < png.size();) {
    Check(png.size() - chunk >= 12);
    const uint32_t length = BigEndian(png, chunk);
    Check(png.size() - chunk - 12 >= length);
    const std::string type = png.substr(chunk + 4, 4);
    const std::string body = png.substr(chunk + 8, length);
    Check(BigEndian(png, chunk + 8 + length) ==
          crc32(0, reinterpret_cast<const Bytef*>(png.data() + chunk + 4), length + 4));
    if (type == "IHDR") {
      Check(length == 13 && BigEndian(body, 0) == static_cast<uint32_t>(width) &&
            BigEndian(body, 4) == static_cast<uint32_t>(height) &&
            body.compare(8, 5, "\x08\x00\x00\x00\x00", 5) == 0);
    } else if (type == "pHYs") {
      Check(length == 9 && BigEndian(body, 0) == BigEndian(body, 4) && body[8] == 1);
      per_metre = BigEndian(body, 0);
    } else if (type == "IDAT") {
      stream += body;
    }
    types += type;
    chunk += 12 + length;
  }
  Check(types.starts_with("IHDRpHYsIDAT") && types.ends_with("IDATIEND"));
  Check(per_metre == (dots_per_inch == 300 ? 11811u : 3937u));

  const size_t row_bytes = static_cast<size_t>(width) + 1;
  std::vector<uint8_t> rows(row_bytes * static_cast<size_t>(height) + 1);
  uLongf rows_size = rows.size();
  Check(uncompress(rows.data(), &rows_size, reinterpret_cast<const Bytef*>(stream.data()),
                   stream.size()) == Z_OK);
  Check(rows_size == row_bytes * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rows.data() + static_cast<size_t>(y) * row_bytes;
    Check(row[0] == 0);  // no filter
    for (int x = 0; x < width; ++x) {
      Check(255 - row[x + 1] ==
            ink[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)]);
    }
  }
  return 0;
}
