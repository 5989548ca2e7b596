/*
 * Checks how session settings are gathered: WithSeparator, ParsePalette and LanguageOfCode
 * directly, and LoadSessionSettings through a fixture holding an in-memory environment and file
 * system. ZULEXE and ZULTMP give the executable and temporary folders. SESSIO.INI in the temporary
 * folder names the terminal folder, with ZULTERM and TERM as fallbacks. VaroTerm.ini in the
 * temporary folder gives the palette, language and working date. The user file under ZULROOT gives
 * the language when the terminal's is blank.
 */
#include "settings/session_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"

namespace zul {
namespace {

TEST(WithSeparator, AppendsASlashToNonEmptyFolders) {
  EXPECT_EQ(WithSeparator("/tmp"), "/tmp/");
  EXPECT_EQ(WithSeparator("/tmp/"), "/tmp/");
  EXPECT_EQ(WithSeparator("rel"), "rel/");
  EXPECT_EQ(WithSeparator(""), "");
}

TEST(ParsePalette, ReadsFourDigitsPerEntry) {
  // Twenty digits make five entries of two two-digit numbers: 1401 is foreground 14 and background
  // 1, 0700 is foreground 7 and background 0, and the last entry, 0007, has background 7.
  ColourPalette palette = ParsePalette("14010700000700070007");
  EXPECT_EQ(palette[0].foreground, 14);
  EXPECT_EQ(palette[0].background, 1);
  EXPECT_EQ(palette[1].foreground, 7);
  EXPECT_EQ(palette[4].background, 7);
  // Entries the text does not reach are zero, not the defaults.
  ColourPalette shortText = ParsePalette("1500");
  EXPECT_EQ(shortText[0].foreground, 15);
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(shortText[i].foreground, 0);
    EXPECT_EQ(shortText[i].background, 0);
  }
}

class SessionSettingsTest : public ::testing::Test {
 protected:
  SessionSettings Load() { return LoadSessionSettings(env_, files_); }
  MemoryEnvironment env_;
  MemoryFileSystem files_;
};

TEST_F(SessionSettingsTest, NothingConfigured) {
  SessionSettings s = Load();
  EXPECT_EQ(s.ExeDir, "");
  EXPECT_EQ(s.TerminalDir, "");
  EXPECT_EQ(s.TempDir, "");
  EXPECT_EQ(s.Palette[0].foreground, 15);
  EXPECT_EQ(s.Palette[2].background, 7);
  EXPECT_EQ(s.SystemDate, "");
  EXPECT_EQ(s.LanguageCode, "   ");
  EXPECT_EQ(s.Language, Language::kCatalan);
}

TEST_F(SessionSettingsTest, FoldersFromEnvironmentAndSessionFile) {
  env_.Set("ZULEXE", "/opt/zul");
  env_.Set("ZULTMP", "/session");
  files_.AddFile("/session/SESSIO.INI", "[Terminal]\nDir=/term\n");
  SessionSettings s = Load();
  EXPECT_EQ(s.ExeDir, "/opt/zul");  // used unchanged
  // The temporary folder gains a slash, and the terminal folder is read from SESSIO.INI inside it.
  EXPECT_EQ(s.TempDir, "/session/");
  EXPECT_EQ(s.TerminalDir, "/term/");
}

TEST_F(SessionSettingsTest, TerminalFolderFallbacks) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string terminal_dir;
    std::string temp_dir;
  };
  // The folder exists in the shared file system, so TERM naming it is taken as a folder, while a
  // terminal type such as xterm-256color is not.
  files_.AddDirectory("/termdir");
  const Case kCases[] = {
      {"ZULTERM when Dir is empty", {{"ZULTERM", "/zt"}, {"TERM", "/termdir"}}, "/zt/", "/zt/"},
      {"TERM naming a folder", {{"TERM", "/termdir"}}, "/termdir/", "/termdir/"},
      {"TERM naming a terminal type", {{"TERM", "xterm-256color"}}, "", ""},
      {"ZULTMP without session file", {{"ZULTMP", "/t"}}, "", "/t/"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryEnvironment env(c.env);
    SessionSettings s = LoadSessionSettings(env, files_);
    EXPECT_EQ(s.TerminalDir, c.terminal_dir);
    // The cases show the temporary folder falling back to the terminal folder when ZULTMP is
    // unset.
    EXPECT_EQ(s.TempDir, c.temp_dir);
  }
}

TEST_F(SessionSettingsTest, PaletteSelection) {
  struct Case {
    std::string terminal_file;
    int fg0;
    int bg0;
  };
  // Seleccio picks the ColN key. A missing key leaves the default first entry 15/0, and no
  // Seleccio means Col0. 2.5 picks Col2 while 3.5 picks Col4, so halves go to the even number. -1
  // keeps Col-1, and 65537 picks Col1, wrapped by 65536.
  const Case kCases[] = {
      {"[Pantalla]\r\nSeleccio=2\r\nCol2=14010700000700070007\r\n", 14, 1},
      {"[Pantalla]\r\nSeleccio=2\r\n", 15, 0},
      {"[Pantalla]\r\nSeleccio=2.5\r\nCol2=01020700000700070007\r\n", 1, 2},
      {"[Pantalla]\r\nSeleccio=3.5\r\nCol4=03040700000700070007\r\n", 3, 4},
      {"[Pantalla]\r\nCol0=05060700000700070007\r\n", 5, 6},
      {"[Pantalla]\r\nSeleccio=-1\r\nCol-1=09010700000700070007\r\n", 9, 1},
      {"[Pantalla]\r\nSeleccio=65537\r\nCol1=10110700000700070007\r\n", 10, 11},
  };
  env_.Set("ZULTMP", "/t/");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.terminal_file);
    files_.AddFile("/t/VaroTerm.ini", c.terminal_file);
    SessionSettings s = Load();
    EXPECT_EQ(s.Palette[0].foreground, c.fg0);
    EXPECT_EQ(s.Palette[0].background, c.bg0);
  }
}

TEST(LanguageOfCode, OnlyTheThreeCodesByteForByte) {
  struct Case {
    std::string code;
    Language language;
  };
  const Case kCases[] = {
      {"SPA", Language::kSpanish}, {"GLG", Language::kGalician}, {"OCI", Language::kAranese},
      {"CAT", Language::kCatalan}, {"   ", Language::kCatalan},  {"spa", Language::kCatalan},
      {"Glg", Language::kCatalan}, {"SP ", Language::kCatalan},  {"SPA ", Language::kCatalan},
      {"", Language::kCatalan},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("'" + c.code + "'");
    EXPECT_EQ(LanguageOfCode(c.code), c.language);
  }
}

TEST_F(SessionSettingsTest, LanguageFromTerminalThenUserProfile) {
  struct Case {
    std::string terminal;
    std::string user;
    std::string code;
    Language language;
  };
  // The code is the value's first three characters: "Spanish" is "Spa", Catalan. A terminal
  // code that is not blank wins, even one that means Catalan.
  const Case kCases[] = {
      {"Spanish", "", "Spa", Language::kCatalan}, {"SPANISH", "", "SPA", Language::kSpanish},
      {"SPA", "GLG", "SPA", Language::kSpanish},  {"", "GLG", "GLG", Language::kGalician},
      {"", "", "   ", Language::kCatalan},        {"ES", "OCI", "ES ", Language::kCatalan},
      {"   ", "OCI", "OCI", Language::kAranese},  {"  ", "OCI", "OCI", Language::kAranese},
  };
  env_.Set("ZULTMP", "/t");
  env_.Set("ZULROOT", "/home/u/");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.terminal + "/" + c.user);
    files_.AddFile("/t/VaroTerm.ini", "[Sistema]\r\nIdioma=" + c.terminal + "\r\n");
    // The user file's name is ZULROOT followed directly by Varo.ini; here ZULROOT ends in a slash.
    files_.AddFile("/home/u/Varo.ini", "[Usuari]\r\nIdioma=" + c.user + "\r\n");
    const SessionSettings settings = Load();
    EXPECT_EQ(settings.LanguageCode, c.code);
    EXPECT_EQ(settings.Language, c.language);
  }
}

TEST_F(SessionSettingsTest, UserProfileNameIsJoinedWithoutSeparator) {
  env_.Set("ZULROOT", "/home/suite");
  // ZULROOT without a trailing slash gives /home/suiteVaro.ini, not a file inside /home/suite.
  files_.AddFile("/home/suiteVaro.ini", "[Usuari]\r\nIdioma=OCI\r\n");
  EXPECT_EQ(Load().Language, Language::kAranese);
}

TEST_F(SessionSettingsTest, WorkingDateIsPackedAsItStands) {
  env_.Set("ZULTMP", "/t");
  files_.AddFile("/t/VaroTerm.ini", "[Sistema]\r\nData=20240315\r\n");
  EXPECT_EQ(Load().SystemDate, "\x94\x98\x83\x8f");
  // A seven-digit Data value is still packed, with no check or padding, and gives different bytes
  // from the eight-digit one.
  files_.AddFile("/t/VaroTerm.ini", "[Sistema]\r\nData=2024315\r\n");
  EXPECT_EQ(Load().SystemDate, "\x94\x98\x9f\xb2");
}

}  // namespace
}  // namespace zul
