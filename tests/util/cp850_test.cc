#include "util/cp850.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

namespace zul {
namespace {

// The table says what the C library's converter says, byte for byte.
TEST(Cp850, HighBytesAreTheConvertersCodePoints) {
  iconv_t cd = iconv_open("UTF-32LE", "CP850");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 128; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[4] = {};
    char* in_ptr = &in;
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t in_left = 1;
    size_t out_left = sizeof out;
    ASSERT_NE(iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<size_t>(-1)) << b;
    const uint32_t expected =
        uint32_t{out[0]} | uint32_t{out[1]} << 8 | uint32_t{out[2]} << 16 | uint32_t{out[3]} << 24;
    EXPECT_EQ(kCp850High[static_cast<size_t>(b - 128)], expected) << "byte " << b;
  }
  iconv_close(cd);
}

}  // namespace
}  // namespace zul
