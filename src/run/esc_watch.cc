#include "run/esc_watch.h"

#include <string>

namespace zul {

bool EscWatch::Abandoned() {
  if (console_.InputEnded()) return false;
  const std::string key = console_.ReadKey();
  // The Esc that an input gives once it has ended was not typed.
  if (key == "\x1b") return !console_.InputEnded();
  if (key.size() == 1) keys_.TypeAhead += key;
  return false;
}

void EscWatch::Waiting() {
  if (!waiting_line_.empty()) console_.ReportMessage(waiting_line_);
}

}  // namespace zul
