#ifndef ZUL_SCREEN_WINDOW_STATE_H_
#define ZUL_SCREEN_WINDOW_STATE_H_

#include <cstdint>

namespace zul {

// The windows this run has pushed and not popped, and the current window's rectangle (frame
// included).
struct WindowState {
  int16_t depth = 0;
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
};

}  // namespace zul

#endif  // ZUL_SCREEN_WINDOW_STATE_H_
