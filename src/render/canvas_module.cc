#include "render/canvas_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace zul {
namespace {

constexpr char kModuleName[] = "zulprint-render.so";

// The folder of the running program, "" when the system does not say.
std::string ProgramFolder() {
  char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return "";
  std::string folder(path, static_cast<size_t>(length));
  return folder.substr(0, folder.rfind('/') + 1);
}

}  // namespace

CanvasModule CanvasModule::Load() {
  CanvasModule module;
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    module.error_ = "the program's folder is unknown";
    return module;
  }
  for (const std::string& path :
       {folder + kModuleName, folder + std::string(ZUL_RENDER_MODULE_FROM_BIN)}) {
    if (::access(path.c_str(), F_OK) != 0) continue;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* error = ::dlerror();
      module.error_ = error != nullptr ? error : path + ": cannot be loaded";
      return module;
    }
    module.entry_ = reinterpret_cast<Entry>(::dlsym(handle, kCanvasModuleEntry));
    if (module.entry_ == nullptr) module.error_ = path + ": not a drawing module of zulprint";
    return module;
  }
  module.error_ = std::string(kModuleName) + " is not installed beside " + folder;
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
