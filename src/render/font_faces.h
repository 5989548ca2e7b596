#ifndef ZUL_RENDER_FONT_FACES_H_
#define ZUL_RENDER_FONT_FACES_H_

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>

namespace zul {

// The family printed pages are drawn in, found through fontconfig.
inline constexpr char kFontFamily[] = "DejaVu Sans Mono";

// One of the four faces of the family (regular, bold, oblique, bold oblique), with the glyph of
// every printable code page 850 byte.
struct FontFace {
  cairo_font_face_t* face = nullptr;
  std::array<unsigned long, 256> glyphs{};
  std::array<uint32_t, 256> code_points{};  // Unicode of each printable byte; 0 for the others
  double advance_per_em = 0.6;              // the advance of a digit, in ems
  bool bold = false;
  bool italic = false;
  bool ready = false;
};

// The four faces, loaded when first asked for.
class FontFaces {
 public:
  FontFaces();
  ~FontFaces();
  FontFaces(const FontFaces&) = delete;
  FontFaces& operator=(const FontFaces&) = delete;

  FontFace& Get(bool bold, bool italic);
  // The font options glyphs are measured and drawn with: unhinted outlines, grey anti-aliasing.
  const cairo_font_options_t* options() const { return options_; }

  // The whole TrueType font file of `face` when it is one that a document can carry as it is:
  // TrueType outlines, in the weight and slant asked for (not made bold or slanted by the
  // library); empty otherwise.
  std::string TrueTypeFile(FontFace& face);

 private:
  void Load(FontFace& face);
  cairo_font_options_t* options_ = nullptr;
  std::array<FontFace, 4> faces_;
};

}  // namespace zul

#endif  // ZUL_RENDER_FONT_FACES_H_
