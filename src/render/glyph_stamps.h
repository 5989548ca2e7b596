#ifndef ZUL_RENDER_GLYPH_STAMPS_H_
#define ZUL_RENDER_GLYPH_STAMPS_H_

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace zul {

// Glyphs put on an image of ink (one byte a pixel, as a cairo A8 surface holds it) the way cairo
// puts them there, from an image of each glyph that cairo draws once: cairo's own drawing costs
// thousands of instructions a glyph, most of it bookkeeping, and a listing page has thousands of
// glyphs. A glyph lands at its origin rounded to the nearest pixel, as cairo places it; on a page
// without ink the glyphs add up (saturating) where their edges meet, otherwise each is laid over
// the ink there with the rounding of cairo's compositing. The page comes out as cairo draws it
// but for a few pixels where glyph edges meet other ink, by a few levels of grey.
class GlyphStamps {
 public:
  // Glyphs of `face` with `font_matrix`, on a page whose user space is `scale` times smaller
  // than its pixels.
  GlyphStamps(cairo_font_face_t* face, const cairo_matrix_t& font_matrix,
              const cairo_font_options_t* options, double scale);
  ~GlyphStamps();
  GlyphStamps(const GlyphStamps&) = delete;
  GlyphStamps& operator=(const GlyphStamps&) = delete;

  // Puts `glyphs` (at user-space positions) on `ink` (`width` x `height`, rows `stride` apart);
  // `ink_blank`: nothing is on the page yet. False when a glyph image could not be drawn.
  bool Put(const cairo_glyph_t* glyphs, size_t count, unsigned char* ink, int width, int height,
           int stride, bool ink_blank);

 private:
  struct Stamp {
    int left = 0;  // of the image, from the glyph's origin in pixels
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows of `width`
  };
  const Stamp* Find(unsigned long glyph);

  cairo_font_face_t* face_;
  cairo_matrix_t font_matrix_;
  cairo_font_options_t* options_;
  double scale_;
  cairo_surface_t* scratch_ = nullptr;  // where each glyph is drawn once
  int scratch_size_ = 0;
  std::map<unsigned long, Stamp> stamps_;
};

}  // namespace zul

#endif  // ZUL_RENDER_GLYPH_STAMPS_H_
