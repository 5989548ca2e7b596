#ifndef ZUL_RENDER_PAGE_TARGETS_H_
#define ZUL_RENDER_PAGE_TARGETS_H_

#include "printer/printer_target.h"

namespace zul {

// "pdf:PATH" and "png:PATH": the listing drawn as the printer of the run prints it (following
// its block of the printer profile) on the target's paper, into one PDF file, or into one PNG image
// per page (see PngPagePath). A relative path starts in the terminal folder.
extern const TargetKind kPdfTarget;
extern const TargetKind kPngTarget;

}  // namespace zul

#endif  // ZUL_RENDER_PAGE_TARGETS_H_
