#ifndef ZUL_POPUPS_KEY_WAIT_H_
#define ZUL_POPUPS_KEY_WAIT_H_

#include <cstdint>
#include <string_view>

#include "session/session.h"

namespace zul {

struct PolledKey {
  int16_t key = 0;
  int16_t button = 0;
  int16_t row = 0;
  int16_t column = 0;
};

// The KeyNumber of a console key text: its first two bytes as a little-endian signed 16-bit value.
int16_t KeyNumberOf(std::string_view key_code);

// One attempt to read an input without waiting (type-ahead, composition, hot keys, mouse).
PolledKey PollKey(Session& session);
// The next key or mouse release; never 0. Blocks on the console, never spins.
int16_t WaitKey(Session& session);
void SetKeyTable(Session& session, std::string_view commands, std::string_view list);

}  // namespace zul

#endif  // ZUL_POPUPS_KEY_WAIT_H_
