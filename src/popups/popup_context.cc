/*
 * Formats dates and amounts with the user's format characters, loading them into the shared
 * FormatCharacters before each use, and sets up and restores the screen and keys around a pop-up
 * tool. EnterPopup and LeavePopup work as a pair: LeavePopup first takes off the top window, then
 * gives back the cursor, the colour and the key table that EnterPopup changed.
 */
#include "popups/popup_context.h"

#include "locale/date_text.h"
#include "locale/number_mask.h"
#include "popups/key_wait.h"
#include "screen/colour_scheme.h"
#include "screen/window_stack.h"

namespace zul {

std::string UserDate(const PopupContext& context, std::string_view date, int16_t style,
                     std::string_view fields) {
  // Fills context.formats before the dereferences below read from it.
  LoadDateCharacters(context.formats, context.env, context.files);
  return FormatDate(date, style, fields, context.settings.Language, *context.formats.DatCaracter,
                    *context.formats.DatOrdre);
}

std::string UserNumber(const PopupContext& context, std::string_view mask, double value) {
  LoadNumberCharacters(context.formats, context.env, context.files);
  return FormatNumber(mask, value, *context.formats.DecCaracter, *context.formats.MilCaracter);
}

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
