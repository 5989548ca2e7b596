#ifndef ZUL_SCREEN_COLOUR_STATE_H_
#define ZUL_SCREEN_COLOUR_STATE_H_

#include <cstdint>
#include <vector>

namespace zul {

// The palette entry in use and the entries saved by "+" attribute codes.
struct ColourState {
  int16_t current = 0;
  std::vector<uint8_t> saved;
};

}  // namespace zul

#endif  // ZUL_SCREEN_COLOUR_STATE_H_
