#include "render/font_faces.h"

#include <cairo-ft.h>

#include <string>

#include FT_TRUETYPE_TABLES_H

#include "util/cp850.h"

namespace zul {
namespace {

// Each code page 850 byte as Unicode, the euro byte as the euro sign, as on the suite's
// screens; control bytes never reach a page.
std::array<uint32_t, 256> Cp850CodePoints() {
  std::array<uint32_t, 256> table{};
  for (int b = 32; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    table[byte] = ShownCharacter(byte);
  }
  return table;
}

// A font at one unit per em, for measuring and for reaching the font file.
cairo_scaled_font_t* UnitFont(cairo_font_face_t* face, const cairo_font_options_t* options) {
  cairo_matrix_t unit;
  cairo_matrix_init_identity(&unit);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  return cairo_scaled_font_create(face, &unit, &identity, options);
}

}  // namespace

FontFaces::FontFaces() {
  options_ = cairo_font_options_create();
  // Unhinted outlines keep every glyph where the pitch puts it, at any resolution.
  cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
}

FontFaces::~FontFaces() {
  for (FontFace& face : faces_) {
    if (face.face) cairo_font_face_destroy(face.face);
  }
  cairo_font_options_destroy(options_);
}

FontFace& FontFaces::Get(bool bold, bool italic) {
  FontFace& face = faces_[(bold ? 1u : 0u) + (italic ? 2u : 0u)];
  if (face.face == nullptr) {
    face.bold = bold;
    face.italic = italic;
    Load(face);
  }
  return face;
}

void FontFaces::Load(FontFace& face) {
  face.face = cairo_toy_font_face_create(
      kFontFamily, face.italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
      face.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_scaled_font_t* font = UnitFont(face.face, options_);
  if (cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS) {
    face.code_points = Cp850CodePoints();
    for (size_t b = 32; b < 256; ++b) {
      if (b == 127) continue;
      std::string utf8 = Utf8Of(face.code_points[b]);
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           &glyphs, &count, nullptr, nullptr,
                                           nullptr) == CAIRO_STATUS_SUCCESS &&
          count > 0) {
        face.glyphs[b] = glyphs[0].index;
      }
      cairo_glyph_free(glyphs);
    }
    cairo_text_extents_t extents;
    cairo_glyph_t zero = {face.glyphs['0'], 0, 0};
    cairo_scaled_font_glyph_extents(font, &zero, 1, &extents);
    if (extents.x_advance > 0) face.advance_per_em = extents.x_advance;
    face.ready = true;
  }
  cairo_scaled_font_destroy(font);
}

std::string FontFaces::TrueTypeFile(FontFace& face) {
  std::string file;
  if (!face.ready) return file;
  cairo_scaled_font_t* font = UnitFont(face.face, options_);
  if (cairo_scaled_font_get_type(font) == CAIRO_FONT_TYPE_FT) {
    FT_Face ft = cairo_ft_scaled_font_lock_face(font);
    // The file must be the face asked for, not one the library makes bold or slants itself.
    bool as_asked = ft != nullptr && FT_IS_SFNT(ft) && ft->num_faces == 1 &&
                    ((ft->style_flags & FT_STYLE_FLAG_BOLD) != 0) == face.bold &&
                    ((ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0) == face.italic;
    FT_ULong length = 0;
    if (as_asked && FT_Load_Sfnt_Table(ft, 0, 0, nullptr, &length) == 0 && length > 12) {
      file.resize(length);
      if (FT_Load_Sfnt_Table(ft, 0, 0, reinterpret_cast<FT_Byte*>(file.data()), &length) != 0) {
        file.clear();
      }
    }
    if (ft != nullptr) cairo_ft_scaled_font_unlock_face(font);
  }
  cairo_scaled_font_destroy(font);
  // TrueType outlines only: "\0\1\0\0" or "true".
  if (file.size() < 4 ||
      !(file.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || file.compare(0, 4, "true") == 0)) {
    file.clear();
  }
  return file;
}

}  // namespace zul
