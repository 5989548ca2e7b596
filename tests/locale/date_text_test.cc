/*
 * Tests FormatDate across styles, the four languages, field selections, field orders and
 * separators. Style -1 gives year-month-day with zero padding whatever the fields. Style 0 gives
 * numbers padded to 10 characters, and style 1 gives a three-letter month padded to 11. Style 2
 * spells out the month, joined by words that differ per language and elide before a vowel. Missing
 * and out-of-range dates must still give text of the expected shape.
 */
#include "locale/date_text.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/session_settings.h"

namespace zul {
namespace {

// Same packing as used by the calendar tests: 128 plus century, year within century, month and
// day.
std::string Packed(int year, int month, int day) {
  return {static_cast<char>(128 + year / 100), static_cast<char>(128 + year % 100),
          static_cast<char>(128 + month), static_cast<char>(128 + day)};
}

// One input with the text expected in each of the four languages.
struct Case {
  int16_t style;
  std::string fields;
  std::string catalan, spanish, galician, aranese;
};

void CheckLanguages(const std::string& date, const Case& c) {
  SCOPED_TRACE(testing::Message() << "style " << c.style << " fields " << c.fields);
  // Every language is checked with '/' and order "DMA", so only the language changes the text.
  EXPECT_EQ(FormatDate(date, c.style, c.fields, Language::kCatalan, '/', "DMA"), c.catalan);
  EXPECT_EQ(FormatDate(date, c.style, c.fields, Language::kSpanish, '/', "DMA"), c.spanish);
  EXPECT_EQ(FormatDate(date, c.style, c.fields, Language::kGalician, '/', "DMA"), c.galician);
  EXPECT_EQ(FormatDate(date, c.style, c.fields, Language::kAranese, '/', "DMA"), c.aranese);
}

TEST(FormatDate, StylesInEveryLanguage) {
  // In the first rows, style -1 ignores the fields, even empty ones. "5/4/2024" gets two padding
  // spaces to reach 10 characters, and "5/abr/2024" gets one to reach 11. With "m" or "ma", the
  // day and its joining word are left out.
  const Case kApril[] = {
      {-1, "dma", "2024-04-05", "2024-04-05", "2024-04-05", "2024-04-05"},
      {-1, "", "2024-04-05", "2024-04-05", "2024-04-05", "2024-04-05"},
      {0, "dma", "5/4/2024  ", "5/4/2024  ", "5/4/2024  ", "5/4/2024  "},
      {1, "dma", "5/abr/2024 ", "5/abr/2024 ", "5/abr/2024 ", "5/abr/2024 "},
      {2, "dma", "5 d'abril del 2024", "5 de abril de 2024", "5 de abril do 2024",
       "5 d'abriu deth 2024"},
      {2, "m", "abril", "abril", "abril", "abriu"},
      {2, "ma", "abril del 2024", "abril de 2024", "abril do 2024", "abriu deth 2024"},
  };
  for (const Case& c : kApril) CheckLanguages(Packed(2024, 4, 5), c);
  // The month names here contain bytes outside ASCII, which are compared byte for byte.
  CheckLanguages(Packed(2024, 3, 15), {2, "dma", "15 de mar\x87 del 2024", "15 de marzo de 2024",
                                       "15 de mar\x87o do 2024", "15 de mar\x87 deth 2024"});
  // Catalan and Aranese elide the joining word before October's vowel, while Spanish and Galician
  // do not.
  CheckLanguages(Packed(2024, 10, 5), {2, "dma", "5 d'octubre del 2024", "5 de octubre de 2024",
                                       "5 de outubro do 2024", "5 d'octobre deth 2024"});
}

TEST(FormatDate, MonthNamesAndAbbreviations) {
  struct Row {
    int month;
    std::string language;
    int16_t style;
    std::string text;
  };
  // LanguageOfCode accepts exact upper-case codes only. "spa" and "SP " do not give the Spanish
  // "julio" but "1 de juliol". In Aranese, June and July share the abbreviation "jun". A row with
  // "dm" shows no year and no year joining word.
  const Row kRows[] = {
      {8, "OCI", 2, "1 d'agost"},       {10, "OCI", 2, "1 d'octobre"},
      {4, "OCI", 2, "1 d'abriu"},       {2, "OCI", 2, "1 de hereu\x8ar"},  // H is no vowel
      {1, "OCI", 2, "1 de g\x8ar"},     {6, "OCI", 1, "1/jun "},
      {7, "OCI", 1, "1/jun "},          {5, "OCI", 1, "1/mai "},
      {9, "SPA", 2, "1 de septiembre"}, {12, "CAT", 1, "1/des "},
      {7, "spa", 2, "1 de juliol"},     {7, "SP ", 2, "1 de juliol"},  // exact codes only
      {7, "GLG", 1, "1/jul "},          {2, "GLG", 2, "1 de fevereiro"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(testing::Message() << row.language << " month " << row.month);
    // Style 1 keeps its one trailing pad space even without the year, as "1/jun " shows.
    EXPECT_EQ(FormatDate(Packed(2024, row.month, 1), row.style, "dm", LanguageOfCode(row.language),
                         '/', "DMA"),
              row.text);
  }
}

TEST(FormatDate, OrderSeparatorAndFields) {
  struct Row {
    std::string date;
    int16_t style;
    std::string fields;
    char separator;
    std::string order;
    std::string text;
  };
  // The order string places upper-case D, M and A; lower-case letters select nothing, leaving
  // style 0 blank and style 2 empty. An order without A drops the year but keeps the style 0
  // width. Fields are accepted in either case. Style 0 pads the month to two characters ("3 ") and
  // the year to four digits ("0987"). An all-zero or empty date gives blanks in styles 0 and 1,
  // nothing in style 2, and zeros in style -1.
  const Row kRows[] = {
      {Packed(2024, 4, 5), 2, "dma", '/', "AMD", "2024 d'abril del 5"},
      {Packed(2024, 12, 25), 0, "dma", '-', "AMD", "2024-12-25"},
      {Packed(2024, 12, 25), 1, "dma", '/', "MDA", "des/25/2024"},
      {Packed(2024, 12, 25), 0, "DMA", '/', "DMA", "25/12/2024"},
      {Packed(2024, 12, 25), 0, "dma", '/', "dma", "          "},  // lower case selects nothing
      {Packed(2024, 12, 25), 2, "dma", '/', "dma", ""},
      {Packed(2024, 12, 25), 0, "dma", '/', "DM ", "25/12     "},  // never shows the year
      {Packed(2024, 3, 5), 0, "m", '/', "DMA", "3 "},
      {Packed(2024, 3, 5), 2, "m", '/', "DMA", "mar\x87"},
      {Packed(987, 3, 5), 0, "a", '/', "DMA", "0987"},
      {Packed(987, 3, 5), 2, "da", '/', "DMA", "5 del 0987"},
      {Packed(987, 3, 5), -1, "", '/', "DMA", "0987-03-05"},
      {Packed(0, 0, 0), 0, "dma", '/', "DMA", "          "},  // no date
      {Packed(0, 0, 0), 1, "dma", '/', "DMA", "           "},
      {Packed(0, 0, 0), 2, "dma", '/', "DMA", ""},
      {Packed(0, 0, 0), -1, "dma", '/', "DMA", "0000-00-00"},
      {"", 0, "dma", '/', "DMA", "          "},
      {"", -1, "dma", '/', "DMA", "0000-00-00"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(testing::Message() << "style " << row.style << " fields " << row.fields
                                    << " order " << row.order << " expecting " << row.text);
    EXPECT_EQ(
        FormatDate(row.date, row.style, row.fields, Language::kCatalan, row.separator, row.order),
        row.text);
  }
}

TEST(FormatDate, MonthsOutsideTheYearHaveAnEmptyName) {
  const std::string date = Packed(2024, 13, 5);
  // Month 13 has no name, so styles 1 and 2 leave its place empty or blank, while style 0 prints
  // the number 13.
  EXPECT_EQ(FormatDate(date, 2, "dma", Language::kCatalan, '/', "DMA"), "5 de  del 2024");
  EXPECT_EQ(FormatDate(date, 1, "dma", Language::kAranese, '/', "DMA"), "5/   /2024 ");
  EXPECT_EQ(FormatDate(date, 0, "dma", Language::kAranese, '/', "DMA"), "5/13/2024 ");
  // Even an all-0xff date and a one-byte date must format without failing, in a fixed shape.
  EXPECT_EQ(FormatDate("\xff\xff\xff\xff", 2, "dma", Language::kGalician, '/', "DMA"),
            "27 de  do 2727");
  EXPECT_EQ(FormatDate("\x94", -1, "", Language::kGalician, '/', "DMA"), "0020-00-00");
}

}  // namespace
}  // namespace zul
