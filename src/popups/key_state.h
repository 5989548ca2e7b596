#ifndef ZUL_POPUPS_KEY_STATE_H_
#define ZUL_POPUPS_KEY_STATE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "popups/hot_key_popup.h"

namespace zul {

// Mouse reporting as the key wait sees it.
enum class MouseState : int16_t { kUnchecked = 0, kReporting = 1, kIdle = 2, kAbsent = 3 };

// A pop-up registered for a key number; `open` keeps it from opening inside itself.
struct HotKey {
  int16_t key = 0;
  HotKeyPopup* popup = nullptr;
  bool open = false;
};

// The key wait's process-wide state: type-ahead, hot-key pop-ups, mouse, key table.
struct KeyState {
  std::string TypeAhead;
  std::vector<HotKey> hot_keys;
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
