#include "render/cairo_canvas.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/font_faces.h"
#include "render/glyph_stamps.h"
#include "render/grey_png.h"
#include "render/page_geometry.h"

namespace zul {
namespace {

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

class CairoCanvas final : public PageCanvas {
 public:
  CairoCanvas(PageFormat format, Paper paper)
      : format_(format), sheet_(SheetGeometry(paper).sheet) {
    if (format_ == PageFormat::kPdf) {
      surface_ =
          cairo_pdf_surface_create_for_stream(AppendTo, &output_, sheet_.width, sheet_.height);
      scale_ = 1;
    } else {
      scale_ = kPngDotsPerInch / kPointsPerInch;
      // Only how much of each pixel the ink covers: black on white needs no colour, and a quarter
      // of the bytes of a colour page is what makes pages quick to compress.
      surface_ =
          cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(sheet_.width * scale_ + 0.5),
                                     static_cast<int>(sheet_.height * scale_ + 0.5));
    }
    cr_ = cairo_create(surface_);
    cairo_set_font_options(cr_, faces_.options());
    left_ = SheetGeometry(paper).left;
    top_ = SheetGeometry(paper).top;
    StartPage();
  }

  ~CairoCanvas() override {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  // Glyphs in one face and size are gathered and drawn in one call, at the page end or when
  // the face or size changes: each drawing call costs far more than its glyphs.
  void DrawText(const PrintedText& text) override {
    if (text.text.empty() || !ok()) return;
    FontFace& face = faces_.Get(text.bold, text.italic);
    if (!face.ready) return;
    const double advance = text.advance * kPointsPerUnit;
    const double x = left_ + text.x * kPointsPerUnit;
    const double baseline = top_ + text.line * kLineHeight + kBaseline;
    if (&face != pending_face_ || advance != pending_advance_) {
      DrawPending();
      pending_face_ = &face;
      pending_advance_ = advance;
    }
    for (size_t i = 0; i < text.text.size(); ++i) {
      glyphs_.push_back({face.glyphs[static_cast<unsigned char>(text.text[i])],
                         x + static_cast<double>(i) * advance, baseline});
    }
    if (text.underline) {
      cairo_rectangle(cr_, x, baseline + kUnderlineDrop,
                      static_cast<double>(text.text.size()) * advance, kUnderlineThickness);
      underlines_ = true;
    }
  }

  void EndPage() override {
    DrawPending();
    if (!ok()) return;
    if (format_ == PageFormat::kPdf) {
      cairo_show_page(cr_);
    } else {
      cairo_surface_flush(surface_);
      if (!png_writer_.Append(
              cairo_image_surface_get_data(surface_), cairo_image_surface_get_width(surface_),
              cairo_image_surface_get_height(surface_), cairo_image_surface_get_stride(surface_),
              kPngDotsPerInch, &output_)) {
        png_failed_ = true;
        return;
      }
    }
    StartPage();
  }

  void Finish() override {
    if (finished_) return;
    DrawPending();
    finished_ = true;
    cairo_surface_finish(surface_);
  }

  std::string& output() override { return output_; }

  bool ok() const override {
    return !png_failed_ && !drawing_failed_ && cairo_status(cr_) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  }

 private:
  void StartPage() {
    cairo_identity_matrix(cr_);
    if (format_ == PageFormat::kPng) {
      // No ink anywhere: white paper.
      cairo_surface_flush(surface_);
      if (unsigned char* ink = cairo_image_surface_get_data(surface_)) {
        std::memset(ink, 0,
                    static_cast<size_t>(cairo_image_surface_get_stride(surface_)) *
                        static_cast<size_t>(cairo_image_surface_get_height(surface_)));
      }
      cairo_surface_mark_dirty(surface_);
      cairo_scale(cr_, scale_, scale_);
      ink_blank_ = true;
    }
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }

  void DrawPending() {
    if (underlines_) {
      cairo_fill(cr_);
      underlines_ = false;
      ink_blank_ = false;
    }
    if (glyphs_.empty()) return;
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, pending_advance_ / pending_face_->advance_per_em, kFontHeight);
    if (format_ == PageFormat::kPng) {
      StampGlyphs(matrix);
    } else {
      cairo_set_font_face(cr_, pending_face_->face);
      cairo_set_font_matrix(cr_, &matrix);
      cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
    }
    glyphs_.clear();
  }

  // PNG pages: the glyphs are stamped from images cairo drew once (see GlyphStamps).
  void StampGlyphs(const cairo_matrix_t& matrix) {
    std::unique_ptr<GlyphStamps>& stamps = stamps_[{pending_face_, pending_advance_}];
    if (!stamps) {
      stamps = std::make_unique<GlyphStamps>(pending_face_->face, matrix, faces_.options(), scale_);
    }
    cairo_surface_flush(surface_);
    unsigned char* ink = cairo_image_surface_get_data(surface_);
    const int width = cairo_image_surface_get_width(surface_);
    const int height = cairo_image_surface_get_height(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    if (ink == nullptr) return;
    if (!stamps->Put(glyphs_.data(), glyphs_.size(), ink, width, height, stride, ink_blank_)) {
      drawing_failed_ = true;
    }
    cairo_surface_mark_dirty(surface_);
    ink_blank_ = false;
  }

  PageFormat format_;
  Sheet sheet_;
  double scale_ = 1;
  double left_ = 0;
  double top_ = 0;
  std::string output_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  FontFaces faces_;
  std::vector<cairo_glyph_t> glyphs_;
  const FontFace* pending_face_ = nullptr;
  double pending_advance_ = 0;
  bool underlines_ = false;
  bool finished_ = false;
  bool png_failed_ = false;
  // PNG pages: the glyph images of each face and size, and whether the page is still without
  // ink.
  std::map<std::pair<const FontFace*, double>, std::unique_ptr<GlyphStamps>> stamps_;
  GreyPngWriter png_writer_;
  bool ink_blank_ = true;
  bool drawing_failed_ = false;
};

}  // namespace

// fontconfig keeps what it loads until the process ends, which leak checkers report; it is no
// leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Without this the leak checker adds its suppression count to standard error, which the log of a
// headless run must not carry.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

std::unique_ptr<PageCanvas> MakeCairoCanvas(PageFormat format, Paper paper) {
  return std::make_unique<CairoCanvas>(format, paper);
}

}  // namespace zul
