#ifndef ZUL_RENDER_CAIRO_CANVAS_H_
#define ZUL_RENDER_CAIRO_CANVAS_H_

#include <memory>

#include "render/page_canvas.h"

namespace zul {

// Resolution of PNG pages.
inline constexpr double kPngDotsPerInch = 100;

// A canvas drawn with cairo in DejaVu Sans Mono (regular, bold, oblique, bold oblique, found
// through fontconfig). A PDF keeps its text as text, fonts embedded, and hands out each page's
// bytes as the page ends; a PNG page is one image, white, at kPngDotsPerInch. Code page 850 is
// drawn as Unicode (the euro byte as the euro sign, as on the suite's screens).
std::unique_ptr<PageCanvas> MakeCairoCanvas(PageFormat format, Paper paper);

}  // namespace zul

#endif  // ZUL_RENDER_CAIRO_CANVAS_H_
