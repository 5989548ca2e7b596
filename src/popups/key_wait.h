#ifndef ZUL_POPUPS_KEY_WAIT_H_
#define ZUL_POPUPS_KEY_WAIT_H_

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "popups/hot_key_popup.h"
#include "popups/key_numbers.h"
#include "popups/key_state.h"

namespace zul {

struct PolledKey {
  int16_t key = 0;
  int16_t button = 0;
  int16_t row = 0;
  int16_t column = 0;
};

// The KeyNumber of a console key text: its first two bytes as a little-endian signed 16-bit value.
int16_t KeyNumberOf(std::string_view key_code);

// The hot keys of the suite's pop-up tools: Alt+X the calculator, Alt+C the calendar.
inline constexpr int16_t kCalculatorHotKey = key_number::Alt('x');
inline constexpr int16_t kCalendarHotKey = key_number::Alt('c');

// From now on the key wait opens `popup` when it reads `key` (replacing any pop-up registered for
// that key). The key itself is still handed to the caller afterwards. `popup` must outlive
// `keys`' use.
void RegisterHotKey(KeyState& keys, int16_t key, HotKeyPopup& popup);

// One attempt to read an input without waiting (type-ahead, composition, hot keys, mouse). Hot
// keys open their pop-ups only on a console that can draw.
PolledKey PollKey(Console& console, KeyState& keys);
// The next key or mouse release; never 0. Blocks on the console, never spins.
int16_t WaitKey(Console& console, KeyState& keys);
void SetKeyTable(KeyState& keys, std::string_view commands, std::string_view list);

}  // namespace zul

#endif  // ZUL_POPUPS_KEY_WAIT_H_
