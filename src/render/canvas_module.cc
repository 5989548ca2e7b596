#include "render/canvas_module.h"

#include "platform/program_module_posix.h"

namespace zul {

CanvasModule CanvasModule::Load() {
  CanvasModule module;
  module.entry_ = reinterpret_cast<Entry>(
      LoadProgramModule("zulprint-render.so", kCanvasModuleEntry, &module.error_));
  return module;
}

std::unique_ptr<PageCanvas> CanvasModule::Make(PageFormat format, Paper paper) const {
  if (entry_ == nullptr) return nullptr;
  return std::unique_ptr<PageCanvas>(entry_(static_cast<int>(format), static_cast<int>(paper)));
}

// fontconfig, which the module brings, keeps what it loads until the process ends, which leak
// checkers report; it is no leak of ours. (Weak: programs that link the drawing themselves have
// the same hooks from it.)
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// Without this the leak checker adds its suppression count to standard error, which the log of a
// headless run must not carry.
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}

}  // namespace zul
