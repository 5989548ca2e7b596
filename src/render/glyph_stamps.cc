#include "render/glyph_stamps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace zul {
namespace {

// a * b / 255, rounded as cairo's compositing rounds it.
inline uint8_t Multiply(unsigned a, unsigned b) {
  unsigned t = a * b + 0x80;
  return static_cast<uint8_t>(((t >> 8) + t) >> 8);
}

// A pixel's coordinate rounded to the pixel, as cairo places a glyph.
inline int Nearest(double device) { return static_cast<int>(std::floor(device + 0.5)); }

}  // namespace

GlyphStamps::GlyphStamps(cairo_font_face_t* face, const cairo_matrix_t& font_matrix,
                         const cairo_font_options_t* options, double scale)
    : face_(cairo_font_face_reference(face)),
      font_matrix_(font_matrix),
      options_(cairo_font_options_copy(options)),
      scale_(scale) {
  // Room for any glyph around an origin in the middle, however wide the pitch makes it.
  const double extent = std::max(std::fabs(font_matrix.xx), std::fabs(font_matrix.yy)) * scale;
  scratch_size_ = 4 * static_cast<int>(std::ceil(extent)) + 16;
  scratch_ = cairo_image_surface_create(CAIRO_FORMAT_A8, scratch_size_, scratch_size_);
}

GlyphStamps::~GlyphStamps() {
  cairo_surface_destroy(scratch_);
  cairo_font_options_destroy(options_);
  cairo_font_face_destroy(face_);
}

const GlyphStamps::Stamp* GlyphStamps::Find(unsigned long glyph) {
  auto found = stamps_.find(glyph);
  if (found != stamps_.end()) return &found->second;
  if (cairo_surface_status(scratch_) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Drawn alone on a clear image, the glyph leaves exactly its own image there, at an origin on
  // a whole pixel: drawn as the page draws it (the same scale, font and options).
  cairo_surface_flush(scratch_);
  unsigned char* data = cairo_image_surface_get_data(scratch_);
  const int stride = cairo_image_surface_get_stride(scratch_);
  std::memset(data, 0, static_cast<size_t>(stride) * static_cast<size_t>(scratch_size_));
  cairo_surface_mark_dirty(scratch_);
  const int origin = scratch_size_ / 2;
  cairo_t* cr = cairo_create(scratch_);
  cairo_scale(cr, scale_, scale_);
  cairo_set_font_options(cr, options_);
  cairo_set_font_face(cr, face_);
  cairo_set_font_matrix(cr, &font_matrix_);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_glyph_t one = {glyph, origin / scale_, origin / scale_};
  cairo_show_glyphs(cr, &one, 1);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(scratch_);
  if (!drawn) return nullptr;
  int x0 = scratch_size_, y0 = scratch_size_, x1 = 0, y1 = 0;
  for (int y = 0; y < scratch_size_; ++y) {
    const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < scratch_size_; ++x) {
      if (row[x] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y + 1);
    }
  }
  Stamp stamp;
  if (x0 < x1) {
    stamp.left = x0 - origin;
    stamp.top = y0 - origin;
    stamp.width = x1 - x0;
    stamp.height = y1 - y0;
    stamp.pixels.resize(static_cast<size_t>(stamp.width) * static_cast<size_t>(stamp.height));
    for (int y = 0; y < stamp.height; ++y) {
      std::memcpy(stamp.pixels.data() + static_cast<size_t>(y * stamp.width),
                  data + static_cast<ptrdiff_t>(y0 + y) * stride + x0,
                  static_cast<size_t>(stamp.width));
    }
  }
  return &stamps_.emplace(glyph, std::move(stamp)).first->second;
}

bool GlyphStamps::Put(const cairo_glyph_t* glyphs, size_t count, unsigned char* ink, int width,
                      int height, int stride, bool ink_blank) {
  for (size_t i = 0; i < count; ++i) {
    const Stamp* stamp = Find(glyphs[i].index);
    if (stamp == nullptr) return false;
    const int x = Nearest(glyphs[i].x * scale_) + stamp->left;
    const int y = Nearest(glyphs[i].y * scale_) + stamp->top;
    // Cut to the page.
    const int from_x = std::max(0, -x);
    const int to_x = std::min(stamp->width, width - x);
    const int from_y = std::max(0, -y);
    const int to_y = std::min(stamp->height, height - y);
    for (int row = from_y; row < to_y; ++row) {
      const uint8_t* source = stamp->pixels.data() + static_cast<size_t>(row * stamp->width);
      unsigned char* to = ink + static_cast<ptrdiff_t>(y + row) * stride + x;
      if (ink_blank) {
        // Glyphs of one batch add up where their edges meet, as cairo gathers them.
        for (int column = from_x; column < to_x; ++column) {
          const unsigned total = unsigned{to[column]} + source[column];
          to[column] = static_cast<unsigned char>(total > 255 ? 255 : total);
        }
      } else {
        // Laid over the ink already there.
        for (int column = from_x; column < to_x; ++column) {
          const unsigned m = source[column];
          to[column] = static_cast<unsigned char>(m + Multiply(to[column], 255 - m));
        }
      }
    }
  }
  return true;
}

}  // namespace zul
