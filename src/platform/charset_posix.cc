#include "platform/charset_posix.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "util/cp850.h"

namespace zul {
namespace {

constexpr char kAsciiCodeset[] = "ANSI_X3.4-1968";  // as the C library names it

// The PC's glyphs for the bytes 0..31; byte 0 shows as a blank.
constexpr std::array<uint32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr uint32_t kDeleteGlyph = 0x2302;

// A close ASCII stand-in for a character the terminal cannot show, or 0.
char StandIn(uint32_t c) {
  switch (c) {
    case 0x2500:
    case 0x2550:
    case 0x2194:
    case 0x25AC:
      return '-';
    case 0x2502:
    case 0x2551:
    case 0x2195:
    case 0x21A8:
      return '|';
    case 0x2191:
    case 0x25B2:
      return '^';
    case 0x2193:
    case 0x25BC:
      return 'v';
    case 0x2192:
    case 0x25BA:
      return '>';
    case 0x2190:
    case 0x25C4:
      return '<';
    case 0x221F:
      return 'L';
    case 0x25CB:
    case 0x263A:
    case 0x263B:
      return 'o';
    case 0x00A0:
      return ' ';
    default:
      break;
  }
  if (c >= 0x2500 && c <= 0x257F) return '+';  // corners, tees and crossings
  if ((c >= 0x2580 && c <= 0x259F) || (c >= 0x25A0 && c <= 0x25FF)) return '#';
  if (c >= 0x2000 && c <= 0x2BFF) return '*';  // other symbols
  return 0;
}

// Latin-1 letters and signs (U+00A0..U+00FF) without their accents, as one ASCII character each,
// so that a text stays readable in a character set that lacks them; '?' where nothing is close.
constexpr std::string_view kLatin1StandIns =
    " !cL*Y|S\"ca<--R-o+23'uP.,1o>????"  // A0..BF
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"   // C0..DF
    "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // E0..FF

char LetterStandIn(uint32_t c) {
  if (c >= 0xA0 && c <= 0xFF) {
    const char stand_in = kLatin1StandIns[c - 0xA0];
    return stand_in == '?' ? 0 : stand_in;
  }
  switch (c) {
    case 0x0131:  // dotless i
      return 'i';
    case 0x0192:  // florin
      return 'f';
    default:
      return 0;
  }
}

// An iconv descriptor that closes itself.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole of `in` converted; none when a character cannot be converted, or, unless
  // `approximate`, can only be approximated.
  std::optional<std::string> Convert(std::string_view in, bool approximate = false) {
    if (!ok()) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string input(in);
    char* in_ptr = input.data();
    size_t in_left = input.size();
    std::string buffer(4 * input.size() + 16, '\0');
    char* out_ptr = buffer.data();
    size_t out_left = buffer.size();
    const size_t result = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
    if (result == static_cast<size_t>(-1) || (result > 0 && !approximate)) return std::nullopt;
    if (iconv(cd_, nullptr, nullptr, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    buffer.resize(static_cast<size_t>(out_ptr - buffer.data()));
    return buffer;
  }

 private:
  iconv_t cd_;
};

// The name of a character set in capitals, without dashes and underscores.
std::string PlainName(const std::string& codeset) {
  std::string name;
  for (char c : codeset) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

bool IsUtf8(const std::string& codeset) { return PlainName(codeset) == "UTF8"; }

// ASCII, as the C locale names it and otherwise: nothing beyond 127 converts to it.
bool IsAscii(const std::string& codeset) {
  const std::string name = PlainName(codeset);
  return name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII";
}

// A glyph must take one cell and never act as a control code, C1 controls included.
bool Showable(const std::string& bytes, bool utf8) {
  if (bytes.empty()) return false;
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (b < 0x20 || b == 0x7F || (!utf8 && b >= 0x80 && b < 0xA0)) return false;
  }
  return utf8 || bytes.size() == 1;
}

}  // namespace

std::string LocaleCodeset() {
  // The C locale, which batch jobs often run in, is ASCII: its tables need not be loaded to
  // say so.
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != '\0') break;
  }
  if (name == nullptr || *name == '\0' || std::strcmp(name, "C") == 0 ||
      std::strcmp(name, "POSIX") == 0) {
    return kAsciiCodeset;
  }
  // A private locale object, so the process's own character classification stays "C".
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return kAsciiCodeset;
  std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return codeset;
}

TerminalCharset BuildTerminalCharset(const std::string& codeset) {
  TerminalCharset charset;
  charset.utf8 = IsUtf8(codeset);
  const bool ascii = IsAscii(codeset);
  // UTF-8 needs no conversion, and nothing beyond ASCII converts to ASCII: the converters are
  // opened only for other sets, and for the few characters that need an approximation.
  std::optional<Converter> utf8_to_terminal;
  std::optional<Converter> utf8_to_terminal_approximate;
  auto show = [&](uint32_t c) -> std::optional<std::string> {
    if (charset.utf8) return Utf8Of(c);
    if (ascii) return c < 0x80 ? std::optional<std::string>(Utf8Of(c)) : std::nullopt;
    if (!utf8_to_terminal) utf8_to_terminal.emplace(codeset, "UTF-8");
    return utf8_to_terminal->Convert(Utf8Of(c));
  };

  // Every byte from 0x80 and the euro sign: filled at once, without growing.
  charset.from_unicode.reserve(129);
  for (int b = 0; b < 256; ++b) {
    std::string& glyph = charset.glyphs[static_cast<size_t>(b)];
    if (b >= 0x20 && b < 0x7F) {
      glyph = std::string(1, static_cast<char>(b));
      continue;
    }
    // What the byte stands for, in the order tried: at most the euro sign and its character.
    std::array<uint32_t, 2> tried{};
    size_t count = 0;
    if (b < 0x20) {
      tried[count++] = kControlGlyphs[static_cast<size_t>(b)];
    } else if (b == 0x7F) {
      tried[count++] = kDeleteGlyph;
    } else {
      if (b == kEuroByte) tried[count++] = kEuroSign;
      const uint32_t c = Cp850Character(static_cast<uint8_t>(b));
      tried[count++] = c;
      charset.from_unicode[c] = static_cast<uint8_t>(b);
    }
    const std::span<const uint32_t> candidates(tried.data(), count);
    if (b == kEuroByte) charset.from_unicode[kEuroSign] = kEuroByte;
    for (uint32_t c : candidates) {
      std::optional<std::string> shown = show(c);
      if (shown && Showable(*shown, charset.utf8)) {
        glyph = *shown;
        if (!charset.utf8 && b >= 0x80) {
          charset.from_byte[static_cast<uint8_t>((*shown)[0])] = static_cast<uint8_t>(b);
        }
        break;
      }
    }
    if (!glyph.empty() || candidates.empty()) {
      if (glyph.empty()) glyph = "?";
      continue;
    }
    const uint32_t c = candidates.back();
    if (const char stand_in = StandIn(c)) {
      glyph = std::string(1, stand_in);
      continue;
    }
    // The library's own transliteration depends on the process's locale, which stays "C".
    if (const char stand_in = LetterStandIn(c)) {
      glyph = std::string(1, stand_in);
      continue;
    }
    // The characters left have no single ASCII character that approximates them (the library's
    // own approximations of the fractions take three or four).
    if (ascii) {
      glyph = "?";
      continue;
    }
    if (!utf8_to_terminal_approximate) {
      utf8_to_terminal_approximate.emplace(codeset + "//TRANSLIT", "UTF-8");
    }
    std::optional<std::string> approximate = utf8_to_terminal_approximate->Convert(Utf8Of(c), true);
    glyph = approximate && Showable(*approximate, charset.utf8) && approximate->size() == 1
                ? *approximate
                : "?";
  }
  return charset;
}

}  // namespace zul
