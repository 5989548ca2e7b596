#ifndef ZUL_PLATFORM_CHARSET_POSIX_H_
#define ZUL_PLATFORM_CHARSET_POSIX_H_

#include <string>

#include "console/terminal_charset.h"

namespace zul {

// The character set of the locale the environment asks for (LC_ALL, LC_CTYPE, LANG), such as
// "UTF-8" or "ISO-8859-1". The process's own locale is left as it is.
std::string LocaleCodeset();

// The tables between CP850 and `codeset`, the terminal's side converted with iconv. A character the
// set lacks is shown by a close ASCII stand-in ("+", "-", "|", "#", ...) or "?"; bytes 0..31 and
// 127 by the PC's glyphs for them, or a stand-in. The euro byte (kEuroByte) shows and is typed as
// the euro sign where the set has one. An unknown `codeset` gives ASCII stand-ins for everything
// beyond ASCII.
TerminalCharset BuildTerminalCharset(const std::string& codeset);

}  // namespace zul

#endif  // ZUL_PLATFORM_CHARSET_POSIX_H_
