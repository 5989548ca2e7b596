#ifndef ZUL_RENDER_TRUETYPE_SUBSET_H_
#define ZUL_RENDER_TRUETYPE_SUBSET_H_

#include <string>
#include <string_view>
#include <vector>

namespace zul {

// What a document needs of a TrueType font: the outlines of the glyphs in `used` (by glyph index,
// with the glyphs they are built from) and the tables that place and hint them; every other
// glyph keeps its index with an empty outline, so glyph indices need no new numbering. Empty
// when `font` is not a TrueType font that can be read.
std::string SubsetTrueType(std::string_view font, const std::vector<bool>& used);

// Figures a document's font description needs, in units of the font's em (`units_per_em`).
struct TrueTypeMetrics {
  int units_per_em = 0;
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  int ascent = 0;
  int descent = 0;
  int cap_height = 0;
  double italic_angle = 0;
  int glyph_count = 0;
};
// False when `font` lacks the tables to tell.
bool ReadTrueTypeMetrics(std::string_view font, TrueTypeMetrics* metrics);

}  // namespace zul

#endif  // ZUL_RENDER_TRUETYPE_SUBSET_H_
