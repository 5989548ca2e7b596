#include "run/esc_watch.h"

#include <string>

namespace zul {

bool EscWatch::Abandoned() {
  Console& console = session_.platform.console;
  if (console.InputEnded()) return false;
  const std::string key = console.ReadKey();
  // The Esc that an input gives once it has ended was not typed.
  if (key == "\x1b") return !console.InputEnded();
  if (key.size() == 1) session_.keys.TypeAhead += key;
  return false;
}

}  // namespace zul
