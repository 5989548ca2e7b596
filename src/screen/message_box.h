#ifndef ZUL_SCREEN_MESSAGE_BOX_H_
#define ZUL_SCREEN_MESSAGE_BOX_H_

#include <string_view>

#include "screen/screen_context.h"

namespace zul {

// Shows `message` in a framed window centred on the screen near `row`; the window stays pushed
// (the caller pops it). A message too long for the screen shows nothing and pushes nothing.
// A `detail` other than empty stands on lines of its own under the message.
void ShowMessageBox(const ScreenContext& screen, int row, std::string_view message,
                    std::string_view detail = {});

}  // namespace zul

#endif  // ZUL_SCREEN_MESSAGE_BOX_H_
