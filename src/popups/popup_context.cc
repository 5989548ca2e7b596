#include "popups/popup_context.h"

#include "popups/key_wait.h"
#include "screen/colour_scheme.h"
#include "screen/window_stack.h"

namespace zul {

void EnterPopup(const PopupContext& context, std::string_view key_commands,
                std::string_view own_keys) {
  SetKeyTable(context.keys, key_commands, own_keys);
  ApplyAttrCode(context.screen, "+n");
  context.screen.console.ShowCursor(false);
}

void LeavePopup(const PopupContext& context) {
  PopWindow(context.screen);
  context.screen.console.ShowCursor(true);
  ApplyAttrCode(context.screen, "-");
  SetKeyTable(context.keys, "-", "");
}

}  // namespace zul
