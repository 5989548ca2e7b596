/*
 * Checks BuildTerminalCharset, which turns a codeset name into a TerminalCharset: a utf8 flag, a
 * 256-entry glyphs table holding the terminal text shown for each byte, and the maps from_unicode
 * and from_byte, which turn typed code points or terminal bytes back into bytes. ShowCp850 renders
 * a byte string through that glyphs table, so each test builds a charset first and then reads its
 * tables or output.
 */
#include "platform/charset_posix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zul {
namespace {

TEST(BuildTerminalCharset, Utf8ShowsEveryByteAndReadsCharactersBack) {
  const TerminalCharset charset = BuildTerminalCharset("UTF-8");
  EXPECT_TRUE(charset.utf8);
  struct Case {
    int byte;
    std::string glyph;
  };
  const std::vector<Case> cases = {
      {'A', "A"},
      {0, " "},
      {1, "\xe2\x98\xba"},    // smiling face
      {3, "\xe2\x99\xa5"},    // heart
      {13, "\xe2\x99\xaa"},   // note
      {27, "\xe2\x86\x90"},   // left arrow
      {127, "\xe2\x8c\x82"},  // house
      {128, "\xc3\x87"},      // C cedilla
      {135, "\xc3\xa7"},      // c cedilla
      {164, "\xc3\xb1"},      // n tilde
      {179, "\xe2\x94\x82"},  // light vertical
      {201, "\xe2\x95\x94"},  // double down and right
      {205, "\xe2\x95\x90"},  // double horizontal
      {213, "\xe2\x82\xac"},  // euro sign
      {219, "\xe2\x96\x88"},  // full block
      {255, "\xc2\xa0"},      // no-break space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(charset.glyphs[static_cast<size_t>(c.byte)], c.glyph);
  }
  EXPECT_EQ(charset.from_unicode.at(0xE7), 135);
  EXPECT_EQ(charset.from_unicode.at(0xC7), 128);
  EXPECT_EQ(charset.from_unicode.at(0x20AC), 213);
  EXPECT_EQ(charset.from_unicode.at(0x2550), 205);
  // Control bytes get a glyph on screen, but from_unicode does not lead back to them, so typing
  // that character yields no byte.
  EXPECT_EQ(charset.from_unicode.count(0x263A), 0u);  // typing a glyph of a control byte
}

TEST(BuildTerminalCharset, Latin1UsesStandInsForBoxDrawing) {
  const TerminalCharset charset = BuildTerminalCharset("ISO-8859-1");
  EXPECT_FALSE(charset.utf8);
  struct Case {
    int byte;
    std::string glyph;
  };
  const std::vector<Case> cases = {
      {135, "\xe7"}, {164, "\xf1"}, {20, "\xb6"}, {196, "-"}, {205, "-"}, {179, "|"},
      {186, "|"},    {201, "+"},    {197, "+"},   {176, "#"}, {219, "#"}, {24, "^"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(charset.glyphs[static_cast<size_t>(c.byte)], c.glyph);
  }
  // from_byte maps a byte the terminal sends in its own single-byte set, here 0xE7, to the byte
  // whose glyph it is, 135.
  EXPECT_EQ(charset.from_byte.at(0xE7), 135);
  EXPECT_EQ(charset.from_byte.at(0xF1), 164);
  EXPECT_EQ(charset.from_unicode.at(0xE7), 135);  // text reported as code points
}

TEST(BuildTerminalCharset, NoGlyphIsAControlCode) {
  for (const std::string codeset :
       {"UTF-8", "ISO-8859-1", "ISO-8859-15", "ANSI_X3.4-1968", "no-such-codeset"}) {
    SCOPED_TRACE(codeset);
    const TerminalCharset charset = BuildTerminalCharset(codeset);
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(b);
      const std::string& glyph = charset.glyphs[static_cast<size_t>(b)];
      ASSERT_FALSE(glyph.empty());
      for (char ch : glyph) {
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << static_cast<int>(byte);
        EXPECT_FALSE(!charset.utf8 && byte >= 0x80 && byte < 0xA0);
      }
      // Outside UTF-8, each byte must be shown as exactly one terminal byte.
      EXPECT_TRUE(charset.utf8 || glyph.size() == 1u);
    }
  }
}

// Letters an ASCII set lacks lose their accents rather than becoming "?".
TEST(BuildTerminalCharset, AsciiShowsLettersWithoutAccents) {
  const TerminalCharset charset = BuildTerminalCharset("ANSI_X3.4-1968");
  // Each accented byte comes out as its bare letter, so both \x82 and \x8a become e; \xAC is the
  // only byte here that has no plain letter, and it alone becomes ?.
  EXPECT_EQ(ShowCp850(charset, "Pen\x82\x8as \xD4\x90 \xA4\xA5 \x87\x80 \xE1 \xA6\xA7 \xAC"),
            "Penees EE nN cC s ao ?");
}

TEST(BuildTerminalCharset, EuroWhereTheSetHasIt) {
  const TerminalCharset charset = BuildTerminalCharset("ISO-8859-15");
  EXPECT_EQ(charset.glyphs[213], "\xa4");
  EXPECT_EQ(charset.from_byte.at(0xA4), 213);
}

TEST(ShowCp850, ConvertsEachByte) {
  const TerminalCharset charset = BuildTerminalCharset("UTF-8");
  // The newline byte 10 is not passed through as a line break; it is shown by its glyph, the last
  // three UTF-8 bytes.
  EXPECT_EQ(ShowCp850(charset, "Fa\x87\x61\n"),
            "Fa\xc3\xa7"
            "a\xe2\x97\x99");
}

}  // namespace
}  // namespace zul
