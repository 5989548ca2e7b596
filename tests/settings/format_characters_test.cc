/*
 * Tests that the date separator and field order and the decimal and thousands characters come from
 * the [Usuari] section of Varo.ini under $ZULROOT, with defaults when the profile, the section or
 * a value is missing or blank. A fixture writes the profile into a temporary folder, and two
 * helpers load the characters they need and then format a date or an amount with them. Each group
 * of characters is read from the profile as it stands when that group is first used.
 */
#include "settings/format_characters.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/memory_environment.h"
#include "locale/date_text.h"
#include "locale/number_mask.h"
#include "platform/environment.h"
#include "platform/files_posix.h"
#include "settings/session_settings.h"
#include "support/temp_dir.h"

namespace zul {
namespace {

const std::string kChristmas = "\x94\x98\x8c\x99";  // 2024-12-25

// A user profile on disk under $ZULROOT (which here ends with the folder's "/").
struct UserProfileFixture {
  // A null contents leaves the folder without Varo.ini, for the missing-profile test.
  explicit UserProfileFixture(const std::string* contents) {
    env.Set("ZULROOT", dir.path());
    if (contents) dir.Write("Varo.ini", *contents);
  }
  testing::TempDir dir;
  MemoryEnvironment env;
  PosixFileSystem files;
  FormatCharacters characters;
};

// A date, fields "dma", and an amount written with the characters the profile gives, each
// loaded when first needed.
std::string Date(UserProfileFixture& user, const std::string& date, int16_t style,
                 Language language = Language::kCatalan) {
  // Loads only the date group, which fills DatCaracter and DatOrdre; both are dereferenced on the
  // next line.
  LoadDateCharacters(user.characters, user.env, user.files);
  return FormatDate(date, style, "dma", language, *user.characters.DatCaracter,
                    *user.characters.DatOrdre);
}

std::string Amount(UserProfileFixture& user, const std::string& mask, double value) {
  LoadNumberCharacters(user.characters, user.env, user.files);
  return FormatNumber(mask, value, *user.characters.DecCaracter, *user.characters.MilCaracter);
}

TEST(FormatCharacters, UserSettingsFromVaroIni) {
  struct Case {
    std::string profile;
    std::string short_date;  // style 0, "dma"
    std::string amount;      // 1234.5 through "ZZ,ZZ9.99"
  };
  // The first case shows the defaults: '/' between day, month and year, '.' for thousands and an
  // apostrophe for decimals. Only the first character of a value counts, and a blank or empty
  // value keeps the default. The section name matches in any case, a quoted value gives the
  // character inside the quotes, and keys in another section are ignored.
  const Case kCases[] = {
      {"[Usuari]\r\n", "25/12/2024", " 1.234'50"},
      {"[Usuari]\r\nDatCaracter=-.\r\n", "25-12-2024", " 1.234'50"},
      {"[Usuari]\r\nDatCaracter= \r\n", "25/12/2024", " 1.234'50"},
      {"[Usuari]\r\nDatCaracter=\r\nDatOrdre=\r\n", "25/12/2024", " 1.234'50"},
      {"[Usuari]\r\nDatOrdre=MDA\r\n", "12/25/2024", " 1.234'50"},
      {"[Usuari]\r\nDatOrdre=dma\r\n", "          ", " 1.234'50"},
      {"[Usuari]\r\nDatOrdre=DM\r\n", "25/12     ", " 1.234'50"},
      {"[Usuari]\r\nDatOrdre=AMDX\r\nDatCaracter=.\r\n", "2024.12.25", " 1.234'50"},
      {"[usuari]\r\nDecCaracter=,\r\nMilCaracter=.\r\n", "25/12/2024", " 1.234,50"},
      {"[Usuari]\r\nDecCaracter=.x\r\nMilCaracter=\"'\"\r\n", "25/12/2024", " 1'234.50"},
      {"[Usuari]\r\nDecCaracter= \r\nMilCaracter=\r\n", "25/12/2024", " 1.234'50"},
      {"[Altres]\r\nDatCaracter=-\r\nDecCaracter=,\r\n", "25/12/2024", " 1.234'50"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.profile);
    UserProfileFixture user(&c.profile);
    EXPECT_EQ(Date(user, kChristmas, 0), c.short_date);
    EXPECT_EQ(Amount(user, "ZZ,ZZ9.99", 1234.5), c.amount);
  }
}

TEST(FormatCharacters, DateOrderAndSeparatorInEveryStyle) {
  struct Case {
    std::string profile;
    std::string date;
    int16_t style;
    std::string text;
  };
  const std::string kApril = "\x94\x98\x84\x85";  // 2024-04-05
  // Style 0 is all digits, style 1 uses a short month name, style 2 is written out in the
  // configured order, and style -1 gives year-month-day whatever the order.
  const Case kCases[] = {
      {"[Usuari]\r\nDatOrdre=AMD\r\n", kApril, 2, "2024 d'abril del 5"},
      {"[Usuari]\r\nDatOrdre=AMD\r\nDatCaracter=-\r\n", kChristmas, 0, "2024-12-25"},
      {"[Usuari]\r\nDatOrdre=MDA\r\n", kChristmas, 1, "des/25/2024"},
      {"[Usuari]\r\nDatOrdre=MDA\r\n", kChristmas, -1, "2024-12-25"},
      {"[Usuari]\r\nDatOrdre=dma\r\n", kChristmas, 2, ""},
      {"[Usuari]\r\nDatOrdre=DM\r\n", kChristmas, 2, "25 de desembre"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.profile);
    UserProfileFixture user(&c.profile);
    EXPECT_EQ(Date(user, c.date, c.style), c.text);
  }
}

TEST(FormatCharacters, MissingProfileGivesTheDefaults) {
  UserProfileFixture user(nullptr);
  EXPECT_EQ(Date(user, kChristmas, 1), "25/des/2024");
  EXPECT_EQ(Amount(user, "Z,ZZ9.99", 1200.5), "1.200'50");
}

TEST(FormatCharacters, EachFieldIsReadOnceWhenFirstNeeded) {
  const std::string first = "[Usuari]\r\nDatCaracter=-\r\nDecCaracter=,\r\n";
  UserProfileFixture user(&first);
  // Only the number group is loaded here, from the first profile.
  EXPECT_EQ(Amount(user, "9.9", 1.5), "1,5");
  // The date fields are still unread: they come from the profile as it is now.
  user.dir.Write("Varo.ini", "[Usuari]\r\nDatCaracter=.\r\nDecCaracter=;\r\n");
  EXPECT_EQ(Date(user, kChristmas, 0), "25.12.2024");
  user.dir.Write("Varo.ini", "[Usuari]\r\nDatCaracter=*\r\nDecCaracter=*\r\n");
  // Both groups are loaded by now, so the third profile changes neither.
  EXPECT_EQ(Amount(user, "9.9", 1.5), "1,5");
  EXPECT_EQ(Date(user, kChristmas, 0), "25.12.2024");
}

TEST(FormatCharacters, LongDatesInTheLanguageOfTheUserProfile) {
  struct Case {
    std::string idioma;
    std::string text;
  };
  const Case kCases[] = {
      {"CAT", "5 d'abril del 2024"},  {"SPA", "5 de abril de 2024"}, {"GLG", "5 de abril do 2024"},
      {"OCI", "5 d'abriu deth 2024"}, {"", "5 d'abril del 2024"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.idioma);
    const std::string profile = "[Usuari]\r\nIdioma=" + c.idioma + "\r\n";
    UserProfileFixture user(&profile);
    // The language comes from Idioma through the session settings; an empty value gives the
    // Catalan text.
    const SessionSettings settings = LoadSessionSettings(user.env, user.files);
    EXPECT_EQ(Date(user, "\x94\x98\x84\x85", 2, settings.Language), c.text);
  }
}

}  // namespace
}  // namespace zul
