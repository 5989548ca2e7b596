// Arbitrary bytes as a profile file: any line ends, NUL bytes, Ctrl-Z, huge lines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "settings/profile_reader.h"
#include "settings/session_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zul::MemoryFileSystem files;
  files.AddFile("/t/VaroTerm.ini", std::string(reinterpret_cast<const char*>(data), size));
  zul::ReadProfileString(files, "/t/VaroTerm.ini", "Sistema", "Sortida");
  zul::ReadProfileString(files, "/t/VAROTERM.INI", " pantalla ", "Col0");
  zul::MemoryEnvironment env({{"ZULTMP", "/t"}});
  zul::LoadSessionSettings(env, files);
  return 0;
}
