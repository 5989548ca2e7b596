#ifndef ZUL_RENDER_MAKE_CANVAS_H_
#define ZUL_RENDER_MAKE_CANVAS_H_

#include <memory>

#include "render/page_canvas.h"

namespace zul {

// The canvas for `format`: PDF written directly where the fonts allow it (see MakePdfCanvas),
// otherwise drawn by cairo; PNG drawn by cairo.
std::unique_ptr<PageCanvas> MakePageCanvas(PageFormat format, Paper paper);

}  // namespace zul

#endif  // ZUL_RENDER_MAKE_CANVAS_H_
