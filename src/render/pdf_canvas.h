#ifndef ZUL_RENDER_PDF_CANVAS_H_
#define ZUL_RENDER_PDF_CANVAS_H_

#include <memory>

#include "render/page_canvas.h"

namespace zul {

// A PDF written straight from the printed runs: each run one text-showing operation in its face
// (DejaVu Sans Mono, the faces' TrueType files embedded with the outlines of the glyphs used and
// a map back to Unicode, so that the text can be found and copied), each page's content
// compressed and handed out as the page ends. It draws the same glyphs at the same places as the
// cairo canvas, at a small part of its cost. Null when the fonts found cannot be embedded as
// they are (not TrueType, or a face the font library would make bold or slant itself).
std::unique_ptr<PageCanvas> MakePdfCanvas(Paper paper);

}  // namespace zul

#endif  // ZUL_RENDER_PDF_CANVAS_H_
