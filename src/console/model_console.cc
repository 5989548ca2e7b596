/*
 * Writes go to the screen model after WillWrite is told their cell count; empty text and
 * non-positive counts call nothing.
 */
#include "console/model_console.h"

namespace zul {

void ModelConsole::WriteText(std::string_view text) {
  if (text.empty()) return;
  WillWrite(text.size());
  model_.WriteText(text);
}

void ModelConsole::WriteBlanks(int count) {
  if (count <= 0) return;
  WillWrite(static_cast<size_t>(count));
  model_.WriteBlanks(count);
}

}  // namespace zul
