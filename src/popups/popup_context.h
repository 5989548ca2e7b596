#ifndef ZUL_POPUPS_POPUP_CONTEXT_H_
#define ZUL_POPUPS_POPUP_CONTEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "popups/hot_key_popup.h"
#include "popups/key_state.h"
#include "screen/screen_context.h"
#include "settings/format_characters.h"
#include "settings/session_settings.h"

namespace zul {

// What the pop-up tools work on: the screen, the key wait's state, the environment, files and
// clock, the session settings (folders, working date, language) and the user's format
// characters, read when first needed. References only.
struct PopupContext {
  ScreenContext screen;
  KeyState& keys;
  const Environment& env;
  FileSystem& files;
  Clock& clock;
  const SessionSettings& settings;
  FormatCharacters& formats;
};

// A date (FormatDate) and an amount (FormatNumber) as the user writes them: in the session's
// language, with the user's format characters, which are read when first needed.
std::string UserDate(const PopupContext& context, std::string_view date, int16_t style,
                     std::string_view fields);
std::string UserNumber(const PopupContext& context, std::string_view mask, double value);

// Opening and closing a pop-up tool: while it is open it takes the keys `key_commands` and
// `own_keys` name (see SetKeyTable), draws in the normal colour and hides the cursor; closing
// removes its window (the top one) and gives all of that back.
void EnterPopup(const PopupContext& context, std::string_view key_commands,
                std::string_view own_keys);
void LeavePopup(const PopupContext& context);

// A pop-up tool (Calculator, Calendar) behind its hot key, run on `context`.
class PopupTool : public HotKeyPopup {
 public:
  using Tool = std::string (*)(const PopupContext& context);
  PopupTool(Tool tool, PopupContext context) : tool_(tool), context_(context) {}
  std::string Open() override { return tool_(context_); }

 private:
  Tool tool_;
  PopupContext context_;
};

}  // namespace zul

#endif  // ZUL_POPUPS_POPUP_CONTEXT_H_
