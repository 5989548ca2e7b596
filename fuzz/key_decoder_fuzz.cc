// Arbitrary terminal input, cut at arbitrary points and settled at arbitrary times, never breaks
// the decoder: every input is a valid KeyCode and the pending bytes stay bounded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zul::TerminalCharset charset;
  charset.utf8 = size > 0 && (data[0] & 1) != 0;
  charset.from_unicode = {{0xE7, 135}, {0x20AC, 213}};
  charset.from_byte = {{0xE7, 135}};
  zul::KeyDecoder decoder(charset);
  decoder.SetReleasesReported(size > 0 && (data[0] & 2) != 0);
  int64_t now = 0;
  size_t at = size > 0 ? 1 : 0;
  while (at < size) {
    // A byte of the input chooses how long the next chunk is and how much time passes.
    const size_t length = std::min<size_t>(data[at] % 16 + 1, size - at - 1);
    now += data[at] >> 4 << 4;
    const std::string_view chunk(reinterpret_cast<const char*>(data) + at + 1, length);
    at += length + 1;
    decoder.Feed(chunk, now);
    decoder.Settle(now);
    while (decoder.HasInput()) {
      const zul::DecodedInput input = decoder.TakeInput();
      const size_t n = input.key.size();
      const bool valid = n <= 1 || (n == 2 && input.key[0] == '\0') ||
                         (n == 4 && input.mouse && input.mouse_row >= 1 && input.mouse_row <= 25 &&
                          input.mouse_column >= 1 && input.mouse_column <= 80);
      if (!valid || (n == 1 && input.key[0] == '\0')) std::abort();
    }
  }
  decoder.Finish();
  return 0;
}
