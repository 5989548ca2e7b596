#include "render/make_canvas.h"

#include "render/cairo_canvas.h"
#include "render/pdf_canvas.h"

namespace zul {

std::unique_ptr<PageCanvas> MakePageCanvas(PageFormat format, Paper paper) {
  if (format == PageFormat::kPdf) {
    if (std::unique_ptr<PageCanvas> pdf = MakePdfCanvas(paper)) return pdf;
  }
  return MakeCairoCanvas(format, paper);
}

// The entry of the drawing module (see CanvasModule).
extern "C" PageCanvas* zul_make_page_canvas(int format, int paper) {
  return MakePageCanvas(static_cast<PageFormat>(format), static_cast<Paper>(paper)).release();
}

}  // namespace zul
