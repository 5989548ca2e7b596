#ifndef ZUL_POPUPS_USER_FORMATS_H_
#define ZUL_POPUPS_USER_FORMATS_H_

#include <string>
#include <string_view>

#include "locale/date_text.h"
#include "locale/number_mask.h"
#include "session/session.h"

namespace zul {

// Numbers and dates with the session user's characters and language.
inline std::string UserNumber(Session&, std::string_view mask, double value) {
  return FormatNumber(mask, value, '\'', '.');
}
inline std::string UserDate(Session& session, std::string_view date, int16_t style,
                            std::string_view fields) {
  return FormatDate(date, style, fields, session.settings.Language, '/', "DMA");
}

}  // namespace zul

#endif  // ZUL_POPUPS_USER_FORMATS_H_
