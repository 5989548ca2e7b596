#ifndef ZUL_SCREEN_COLOUR_SCHEME_H_
#define ZUL_SCREEN_COLOUR_SCHEME_H_

#include <string_view>

#include "screen/screen_context.h"

namespace zul {

// Sets the console colour to a palette entry chosen by an attribute code ("+rn", "-", ...).
void ApplyAttrCode(const ScreenContext& screen, std::string_view code);

}  // namespace zul

#endif  // ZUL_SCREEN_COLOUR_SCHEME_H_
