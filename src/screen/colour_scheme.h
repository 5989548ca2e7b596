#ifndef ZUL_SCREEN_COLOUR_SCHEME_H_
#define ZUL_SCREEN_COLOUR_SCHEME_H_

#include <string_view>

#include "session/session.h"

namespace zul {

// Sets the console colour to a palette entry chosen by an attribute code ("+rn", "-", ...).
void ApplyAttrCode(Session& session, std::string_view code);

// True when every byte of `text` equals `code`, and for the empty text.
bool ConsistsOnlyOf(std::string_view text, unsigned char code);

}  // namespace zul

#endif  // ZUL_SCREEN_COLOUR_SCHEME_H_
