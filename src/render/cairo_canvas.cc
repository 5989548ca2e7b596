#include "render/cairo_canvas.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <string>
#include <vector>

#include "util/cp850.h"

namespace zul {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kPointsPerUnit = kPointsPerInch / kUnitsPerInch;
constexpr double kLineHeight = kPointsPerInch / kLinesPerInch;
constexpr double kFormHeight = kLinesPerPage * kLineHeight;
constexpr double kPrintWidth = 8 * kPointsPerInch;  // 80 columns at pitch 10
constexpr double kFontHeight = 11;
constexpr double kBaseline = 9;  // below the top of a line
constexpr double kUnderlineDrop = 1.6;
constexpr double kUnderlineThickness = 0.7;
constexpr char kFamily[] = "DejaVu Sans Mono";

struct Sheet {
  double width;
  double height;
};

Sheet SheetOf(Paper paper) {
  return paper == Paper::kLetter ? Sheet{612, 792} : Sheet{595.276, 841.89};
}

// Each code page 850 byte as UTF-8, the euro byte as the euro sign; control bytes never reach
// the canvas.
std::array<std::string, 256> Cp850AsUtf8() {
  std::array<std::string, 256> table;
  for (int b = 32; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    table[byte] = Utf8Of(byte == kEuroByte ? kEuroSign : Cp850Character(byte));
  }
  return table;
}

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// One of the four faces, with the glyph of every code page 850 byte.
struct Face {
  cairo_font_face_t* face = nullptr;
  std::array<unsigned long, 256> glyphs{};
  double advance_per_em = 0.6;
  bool ready = false;
};

class CairoCanvas final : public PageCanvas {
 public:
  CairoCanvas(PageFormat format, Paper paper) : format_(format), sheet_(SheetOf(paper)) {
    if (format_ == PageFormat::kPdf) {
      surface_ =
          cairo_pdf_surface_create_for_stream(AppendTo, &output_, sheet_.width, sheet_.height);
      scale_ = 1;
    } else {
      scale_ = kPngDotsPerInch / kPointsPerInch;
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                            static_cast<int>(sheet_.width * scale_ + 0.5),
                                            static_cast<int>(sheet_.height * scale_ + 0.5));
    }
    cr_ = cairo_create(surface_);
    options_ = cairo_font_options_create();
    // Unhinted outlines keep every glyph where the pitch puts it, at any resolution.
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr_, options_);
    left_ = (sheet_.width - kPrintWidth) / 2;
    top_ = (sheet_.height - kFormHeight) / 2;
    StartPage();
  }

  ~CairoCanvas() override {
    for (Face& face : faces_) {
      if (face.face) cairo_font_face_destroy(face.face);
    }
    cairo_font_options_destroy(options_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  // Glyphs in one face and size are gathered and drawn in one call, at the page end or when
  // the face or size changes: each drawing call costs far more than its glyphs.
  void DrawText(const PrintedText& text) override {
    if (text.text.empty() || !ok()) return;
    Face& face = FaceFor(text.bold, text.italic);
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
      cairo_surface_write_to_png_stream(surface_, AppendTo, &output_);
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
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  }

 private:
  void StartPage() {
    cairo_identity_matrix(cr_);
    if (format_ == PageFormat::kPng) {
      cairo_set_source_rgb(cr_, 1, 1, 1);
      cairo_paint(cr_);
      cairo_scale(cr_, scale_, scale_);
    }
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }

  void DrawPending() {
    if (underlines_) {
      cairo_fill(cr_);
      underlines_ = false;
    }
    if (glyphs_.empty()) return;
    cairo_set_font_face(cr_, pending_face_->face);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, pending_advance_ / pending_face_->advance_per_em, kFontHeight);
    cairo_set_font_matrix(cr_, &matrix);
    cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
    glyphs_.clear();
  }

  Face& FaceFor(bool bold, bool italic) {
    Face& face = faces_[(bold ? 1u : 0u) + (italic ? 2u : 0u)];
    if (face.face == nullptr) Load(face, bold, italic);
    return face;
  }

  void Load(Face& face, bool bold, bool italic) {
    face.face = cairo_toy_font_face_create(
        kFamily, italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t unit;
    cairo_matrix_init_identity(&unit);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face.face, &unit, &identity, options_);
    if (cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS) {
      const std::array<std::string, 256>& utf8 = Utf8();
      for (size_t b = 32; b < 256; ++b) {
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8[b].data(),
                                             static_cast<int>(utf8[b].size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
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

  const std::array<std::string, 256>& Utf8() {
    if (utf8_.empty()) utf8_.push_back(Cp850AsUtf8());
    return utf8_.front();
  }

  PageFormat format_;
  Sheet sheet_;
  double scale_ = 1;
  double left_ = 0;
  double top_ = 0;
  std::string output_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  cairo_font_options_t* options_ = nullptr;
  std::array<Face, 4> faces_;
  std::vector<std::array<std::string, 256>> utf8_;
  std::vector<cairo_glyph_t> glyphs_;
  const Face* pending_face_ = nullptr;
  double pending_advance_ = 0;
  bool underlines_ = false;
  bool finished_ = false;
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
