// Golden runs of the real zulprint: each folder under print/ is a session folder (command file and
// profiles) plus the exact bytes the printer must receive. See print/README.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

namespace fs = std::filesystem;

const char kCasesDir[] = ZUL_E2E_CASES "/print";
const char kPrinterFile[] = "printer.out";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(kCasesDir, error)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every device of the session leads to printer.out in the terminal folder. The program reads the
// first section of a name, so the cases' own ZULPRINT.INI files hold no such section.
void MapDevicesToPrinterFile(const TempDir& session) {
  std::string settings = session.Read("ZULPRINT.INI");
  settings += "\r\n[Dispositius]\r\n";
  for (char digit = '1'; digit <= '9'; ++digit) {
    settings += std::string("lpt") + digit + "=" + kPrinterFile + "\r\n";
  }
  session.Write("ZULPRINT.INI", settings);
}

// Runs zulprint in `session` as the suite starts it: the session folder as temporary, terminal
// and program folder, no console input.
void RunZulprint(const TempDir& session) {
  std::string folder = session.path().substr(0, session.path().size() - 1);
  ProgramRun run;
  run.program = ZULPRINT_BIN;
  run.environment = {"ZULTMP=" + folder, "ZULTERM=" + folder, "ZULEXE=" + session.path()};
  // Sanitizer settings change nothing the program does; keep them for sanitizer builds.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      run.environment.push_back(std::string(name) + "=" + value);
  }
  run.working_dir = session.path();
  run.stdout_path = session.path() + "zulprint.stdout";
  run.stderr_path = session.path() + "zulprint.stderr";
  run.timeout_seconds = 60;
  ProgramResult result = RunProgram(run);
  EXPECT_TRUE(result.exited && result.exit_status == 0)
      << "zulprint ended with " << Describe(result) << "\nstderr:\n"
      << session.Read("zulprint.stderr");
}

std::string HexLine(const std::string& bytes, size_t from, size_t to) {
  std::string hex;
  std::string text;
  char cell[4];
  for (size_t i = from; i < to; ++i) {
    if (i >= bytes.size()) {
      hex += "   ";
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    std::snprintf(cell, sizeof cell, "%02x ", byte);
    hex += cell;
    text += std::isprint(byte) ? static_cast<char>(byte) : '.';
  }
  return hex + " |" + text + "|";
}

// Empty when equal; otherwise where the bytes part, with both sides in hex around that offset.
std::string DescribeMismatch(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  std::ostringstream out;
  out << "printer output differs at offset " << at << " (expected " << expected.size()
      << " bytes, got " << actual.size() << ")\n";
  size_t from = at - at % 16;
  from = from >= 32 ? from - 32 : 0;
  for (size_t row = from; row < at + 48; row += 16) {
    if (row >= expected.size() && row >= actual.size()) break;
    char offset[24];
    std::snprintf(offset, sizeof offset, "%08zx", row);
    out << offset << " expected " << HexLine(expected, row, row + 16) << "\n";
    out << offset << " actual   " << HexLine(actual, row, row + 16) << "\n";
    if (at >= row && at < row + 16) out << std::string(18 + 3 * (at - row), ' ') << "^^\n";
  }
  return out.str();
}

class PrintGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(PrintGolden, PrinterReceivesTheExpectedBytes) {
  fs::path case_dir = fs::path(kCasesDir) / GetParam();
  TempDir session;
  for (const fs::directory_entry& entry : fs::directory_iterator(case_dir)) {
    std::string name = entry.path().filename().string();
    if (name == "expected.prn" || name == "expected.absent" || name == "case.txt") continue;
    fs::copy(entry.path(), session.path() + name, fs::copy_options::recursive);
  }
  MapDevicesToPrinterFile(session);

  RunZulprint(session);

  if (fs::exists(case_dir / "expected.prn")) {
    ASSERT_TRUE(session.Exists(kPrinterFile)) << "no printer output was created";
    std::string mismatch =
        DescribeMismatch(ReadFile(case_dir / "expected.prn"), session.Read(kPrinterFile));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
  } else {
    ASSERT_TRUE(fs::exists(case_dir / "expected.absent"))
        << "the case has neither expected.prn nor expected.absent";
    EXPECT_FALSE(session.Exists(kPrinterFile)) << "printer output was created";
  }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintGolden, ::testing::ValuesIn(CaseNames()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PrintGolden);

// A long listing, made here rather than stored: 100,000 lines on pages of 66, sixty to a page.
// Page starts come from Printer.cfg, whose other sequences are empty.
TEST(PrintGoldenListing, HundredThousandLines) {
  constexpr int kLines = 100000;
  constexpr int kPerPage = 60;
  TempDir session;
  session.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
  std::string printer_cfg;
  for (int slot = 1; slot <= 11; ++slot) printer_cfg += "00";
  printer_cfg +=
      "03\x1b"
      "P@";  // PageStart
  session.Write("Printer.cfg", printer_cfg);

  std::string commands;
  std::string expected;
  char line[32];
  for (int n = 1; n <= kLines; ++n) {
    if (n % kPerPage == 1) {
      commands += "PAGE 66\r\n";
      // Every page but the first ends with a form feed when the next PAGE comes.
      if (n > 1) expected += "\f";
      expected += "\x1bP@";
    }
    std::snprintf(line, sizeof line, "LINE %06d", n);
    commands += std::string("1,") + line + ",1\r\n";
    expected += std::string(line) + "\r\n";
  }
  expected += "\f";  // the last page, 40 lines long, ends at the end of the run
  session.Write("zulprint.tmp", commands);
  MapDevicesToPrinterFile(session);

  RunZulprint(session);

  ASSERT_TRUE(session.Exists(kPrinterFile)) << "no printer output was created";
  std::string mismatch = DescribeMismatch(expected, session.Read(kPrinterFile));
  EXPECT_TRUE(mismatch.empty()) << mismatch;
}

}  // namespace
}  // namespace zul::testing
