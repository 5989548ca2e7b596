#ifndef ZUL_RENDER_CANVAS_MODULE_H_
#define ZUL_RENDER_CANVAS_MODULE_H_

#include <memory>
#include <string>

#include "printer/paper.h"
#include "render/page_canvas.h"

namespace zul {

// The drawing of pages (cairo, the fonts, PDF and PNG: see MakePageCanvas) as the module
// "zulprint-render.so", loaded when a listing is first drawn: a run that prints to a device, a
// file or a queue never loads cairo and the libraries it brings. The module is looked for beside
// the running program (a build folder), then where an installation puts it (libexec/zulprint).
class CanvasModule {
 public:
  // Loads the module; the loader keeps it for the rest of the process, so a second load costs
  // nothing.
  static CanvasModule Load();

  bool loaded() const { return entry_ != nullptr; }
  // Why the module could not be loaded, in the loader's words.
  const std::string& error() const { return error_; }
  // A canvas from the module; null when it is not loaded.
  std::unique_ptr<PageCanvas> Make(PageFormat format, Paper paper) const;

 private:
  using Entry = PageCanvas* (*)(int format, int paper);
  Entry entry_ = nullptr;
  std::string error_;
};

// The one function the module exports: MakePageCanvas for PageFormat and Paper as numbers.
inline constexpr char kCanvasModuleEntry[] = "zul_make_page_canvas";

}  // namespace zul

#endif  // ZUL_RENDER_CANVAS_MODULE_H_
