#ifndef ZUL_PLATFORM_SYSTEM_CONSOLE_H_
#define ZUL_PLATFORM_SYSTEM_CONSOLE_H_

#include "console/model_console.h"

namespace zul {

// The console the program runs on: a real terminal or none.
class SystemConsole : public ModelConsole {
 public:
  // Gives the terminal back as it was found, for another program to use it, and takes it again
  // (repainting the screen). Nothing happens without a terminal.
  virtual void Suspend() {}
  virtual void Resume() {}
};

}  // namespace zul

#endif  // ZUL_PLATFORM_SYSTEM_CONSOLE_H_
