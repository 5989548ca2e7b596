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

}  // namespace zul
