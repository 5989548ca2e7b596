#include "render/make_canvas.h"

#include <malloc.h>

#include "render/cairo_canvas.h"
#include "render/pdf_canvas.h"

namespace zul {

std::unique_ptr<PageCanvas> MakePageCanvas(PageFormat format, Paper paper) {
  // A page's buffers (a megabyte of pixels, its PNG file, its PDF content) are made and dropped
  // page after page; by default the C library hands such blocks back to the kernel each time and
  // takes them again, a page fault for every 4 KiB: 70,000 for 500 PNG pages, 1,500 with this.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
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
