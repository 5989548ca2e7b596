/*
 * Finds a module by name relative to the folder of the running program, which comes from
 * /proc/self/exe. It loads the first candidate path that exists and looks up one entry function in
 * it.
 */
#include "platform/program_module_posix.h"

#include <dlfcn.h>
#include <unistd.h>

namespace zul {
namespace {

// The folder of the running program, "" when the system does not say.
std::string ProgramFolder() {
  char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink does not add a terminating zero, and a result that fills the buffer may be cut short,
  // so it counts as unknown.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return "";
  std::string folder(path, static_cast<size_t>(length));
  // The trailing slash is kept: "/opt/z/bin/zul" gives "/opt/z/bin/".
  return folder.substr(0, folder.rfind('/') + 1);
}

}  // namespace

void* LoadProgramModule(const std::string& name, const char* entry, std::string* error) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    *error = "the program's folder is unknown";
    return nullptr;
  }
  for (const std::string& path : {folder + name, folder + ZUL_MODULE_DIR_FROM_BIN + name}) {
    // Only the first existing path is tried; if it fails to load, the second is not tried.
    if (::access(path.c_str(), F_OK) != 0) continue;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = ::dlerror();
      *error = reason != nullptr ? reason : path + ": cannot be loaded";
      return nullptr;
    }
    void* function = ::dlsym(handle, entry);
    // When the entry is missing, the module stays loaded and null is returned.
    if (function == nullptr) *error = path + ": not a module of this program";
    return function;
  }
  *error = name + " is not installed beside " + folder;
  return nullptr;
}

}  // namespace zul
