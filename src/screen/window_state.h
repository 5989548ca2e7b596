#ifndef ZUL_SCREEN_WINDOW_STATE_H_
#define ZUL_SCREEN_WINDOW_STATE_H_

#include <cstdint>
#include <string>
#include <vector>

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
  // Every window this run pushed and has not popped, newest last: its record as the file holds
  // it, and whether it reached the file. What was under a window is known to the run even when
  // the file cannot be written or read, so that the window still comes off the screen.
  struct Kept {
    std::string record;
    bool in_file = false;
  };
  std::vector<Kept> kept{};
};

}  // namespace zul

#endif  // ZUL_SCREEN_WINDOW_STATE_H_
