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
  // Records of this run on top of the window file, and the next free position the file had
  // before the first of them (the first record position when it held none).
  int records = 0;
  int64_t file_start = 0;
};

}  // namespace zul

#endif  // ZUL_SCREEN_WINDOW_STATE_H_
