// The font reader behind embedding fonts in a PDF, on arbitrary font files: the first byte says
// which glyphs are used (every n-th), the rest is the font. Whatever the bytes, reading stays
// inside them, and a subset it makes reads back with the glyph count of the font it came from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/truetype_subset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t step = data[0] % 16 + 1;
  const std::string_view font(reinterpret_cast<const char*>(data + 1), size - 1);
  zul::TrueTypeMetrics metrics;
  const bool known = zul::ReadTrueTypeMetrics(font, &metrics);
  // Glyph indices are 16-bit; the used list may be shorter or longer than the font's count.
  std::vector<bool> used(known ? static_cast<size_t>(metrics.glyph_count) % 65536 : 300);
  for (size_t glyph = 0; glyph < used.size(); glyph += step) used[glyph] = true;
  const std::string subset = zul::SubsetTrueType(font, used);
  if (!subset.empty() && known) {
    zul::TrueTypeMetrics again;
    if (!zul::ReadTrueTypeMetrics(subset, &again) || again.glyph_count != metrics.glyph_count) {
      __builtin_trap();
    }
  }
  return 0;
}
