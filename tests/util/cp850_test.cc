#include "util/cp850.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace zul {
namespace {

// The C library's own code page 850 (glibc's wchar_t holds the code point).
char32_t LibraryCharacter(iconv_t cd, uint8_t byte) {
  char in = static_cast<char>(byte);
  wchar_t out = 0;
  char* in_ptr = &in;
  char* out_ptr = reinterpret_cast<char*>(&out);
  size_t in_left = 1;
  size_t out_left = sizeof out;
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) return 0;
  return static_cast<char32_t>(out);
}

TEST(Cp850Character, EveryByteAsTheCLibraryReadsIt) {
  iconv_t cd = iconv_open("WCHAR_T", "CP850");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(Cp850Character(static_cast<uint8_t>(b)),
              LibraryCharacter(cd, static_cast<uint8_t>(b)));
  }
  iconv_close(cd);
}

TEST(Cp850Character, TheSuitesOwnLetters) {
  EXPECT_EQ(Cp850Character(0x87), U'\u00E7');  // ç
  EXPECT_EQ(Cp850Character(0xD6), U'\u00CD');  // Í
  EXPECT_EQ(Cp850Character(0xC4), U'\u2500');  // the frame's line
  EXPECT_EQ(Cp850Character(kEuroByte), U'\u0131');
}

TEST(Utf8Of, OneTwoAndThreeBytes) {
  struct Case {
    char32_t c;
    std::string utf8;
  };
  const Case kCases[] = {
      {U'\0', std::string(1, '\0')}, {U'\x7F', "\x7F"},           {U'\u0080', "\xC2\x80"},
      {U'\u00E7', "\xC3\xA7"},       {U'\u07FF', "\xDF\xBF"},     {U'\u0800', "\xE0\xA0\x80"},
      {kEuroSign, "\xE2\x82\xAC"},   {U'\uFFFD', "\xEF\xBF\xBD"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.c));
    EXPECT_EQ(Utf8Of(c.c), c.utf8);
  }
}

TEST(Cp850FromUtf8, EveryByteComesBackFromTheCharacterShown) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string utf8 = Utf8Of(ShownCharacter(static_cast<uint8_t>(b)));
    EXPECT_EQ(Cp850FromUtf8(utf8), std::string(1, static_cast<char>(b)));
  }
}

TEST(Cp850FromUtf8, WhatTheCodePageLacksAndMalformedBytes) {
  struct Case {
    std::string utf8;
    std::string cp850;
  };
  const Case kCases[] = {
      {"Factura 12", "Factura 12"},
      {"\xC3\xA7"
       "a \xE2\x82\xAC",
       "\x87"
       "a \xD5"},                              // ç, the euro sign
      {"\xC4\xB1", "\xD5"},                    // the code page's own dotless i
      {"\xE2\x80\x9Cx\xE2\x80\x9D", "?x?"},    // quotation marks it lacks
      {"\xE6\x97\xA5\xF0\x9F\x96\xA8", "??"},  // beyond the code page, four bytes too
      {"\xC3", "?"},                           // cut short at the end
      {"\xC3(", "?("},                         // a lead byte without its follower
      {"\xA7", "?"},                           // a lone follower
      {"\xC0\xAF", "??"},                      // overlong
      {"\xED\xA0\x80", "???"},                 // a surrogate
      {"\xF4\x90\x80\x80", "????"},            // past U+10FFFF
      {"\xFF", "?"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Cp850FromUtf8(c.utf8), c.cp850);
  }
}

}  // namespace
}  // namespace zul
