#ifndef ZUL_POPUPS_KEY_STATE_H_
#define ZUL_POPUPS_KEY_STATE_H_

#include <cstdint>
#include <string>

namespace zul {

// Mouse reporting as the key wait sees it.
enum class MouseState : int16_t { kUnchecked = 0, kReporting = 1, kIdle = 2, kAbsent = 3 };

// The key wait's process-wide state: type-ahead, pop-up re-entry flags, mouse, key table.
struct KeyState {
  std::string TypeAhead;
  bool calculator_open = false;
  bool calendar_open = false;
  MouseState mouse = MouseState::kUnchecked;
  std::string FromKeys;
  std::string ToKeys;
  std::string saved_from_keys;
  std::string saved_to_keys;
  int16_t saved_level = 0;
  int16_t table_mode = 0;
};

}  // namespace zul

#endif  // ZUL_POPUPS_KEY_STATE_H_
