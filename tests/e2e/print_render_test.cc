// The real zulprint printing to "pdf:" and "png:" printers, headless.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/pdf_check.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zul::testing {
namespace {

using namespace std::string_literals;

class PrintRenderTest : public ::testing::Test {
 protected:
  void PrepareSession(const std::string& printer) {
    dir_.Write("VaroTerm.ini", "[Sistema]\r\nSortida=1\r\n");
    dir_.Write("ZULPRINT.INI", "[Dispositius]\r\nlpt1=" + printer + "\r\n");
    // Bold through the printer profile, so that the sequences are interpreted, not printed.
    dir_.Write(
        "Printer.cfg",
        "ZULPRT 112EP 3\x12\x1bP 3\x12\x1bM 3\x1bP\x0f 3\x1bW\x01 3\x1bW\0 3\x1b-\x01 3\x1b-\0"
        " 2\x1b"
        "E 2\x1b"
        "F 2\x1b"
        "4 2\x1b"
        "5 2\x1b"
        "2"s);
    dir_.Write("zulprint.tmp",
               "PAGE 66\r\n*B\r\n1,Registre de factures,1\r\n*B\r\n5,F-2026/1001,0\r\n"
               "30,1.234,56,1\r\nPAGE 66\r\n1,Suma i segueix,1\r\n");
  }

  ProgramResult Run(const std::vector<std::string>& environment = {},
                    const std::string& input = "/dev/null") {
    ProgramRun run;
    run.stdin_path = input;
    run.program = ZULPRINT_BIN;
    run.environment = {"ZULTMP=" + dir_.path(), "ZULTERM=" + dir_.path(), "PATH=/usr/bin:/bin",
                       "TERM=dumb", "LC_ALL=C.UTF-8"};
    run.environment.insert(run.environment.end(), environment.begin(), environment.end());
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name))
        run.environment.push_back(std::string(name) + "=" + value);
    }
    run.working_dir = dir_.path();
    run.stderr_path = dir_.path() + "stderr.txt";
    run.timeout_seconds = 30;
    return RunProgram(run);
  }

  // The text of a PDF that a strict reader takes without a warning.
  std::string PdfText(const std::string& name) {
    EXPECT_EQ(StrictPdfFaults(dir_.path() + name), "");
    const std::string text = dir_.path() + "text.txt";
    std::string command = "pdftotext -layout '" + dir_.path() + name + "' '" + text + "'";
    if (std::system(command.c_str()) != 0) return "";
    return dir_.Read("text.txt");
  }

  TempDir dir_;
};

TEST_F(PrintRenderTest, PrintsToAPdf) {
  PrepareSession("pdf:out.pdf");
  const ProgramResult result = Run();
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir_.Read("stderr.txt"),
            "zulprint: lpt1: -> pdf:" + dir_.path() + "out.pdf: 2 pages, 3 lines sent\n");
  ASSERT_TRUE(dir_.Read("out.pdf").starts_with("%PDF-"));
  const std::string text = PdfText("out.pdf");
  // Two pages, each ended by a form feed; the sequences before the first text leave no trace.
  const size_t break_at = text.find('\f');
  ASSERT_NE(break_at, std::string::npos) << text;
  EXPECT_EQ(text.find_first_not_of(" \n"), text.find("Registre de factures")) << text;
  EXPECT_NE(text.find("F-2026/1001"), std::string::npos) << text;
  EXPECT_LT(text.find("1.234,56"), break_at) << text;
  EXPECT_GT(text.find("Suma i segueix"), break_at) << text;
}

// What the dynamic loader tells of a run: every shared object it loaded, at start-up or later.
TEST_F(PrintRenderTest, OnlyADrawnListingLoadsCairoAndOnlyAQueueLibcups) {
  const struct {
    const char* printer;
    bool draws;
  } kCases[] = {{"printer.out", false}, {"|cat >piped.out", false}, {"pdf:out.pdf", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.printer);
    PrepareSession(c.printer);
    const std::string log = dir_.path() + "loader-" + std::to_string(&c - kCases);
    const ProgramResult result = Run({"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + log});
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exit_status, 0);
    // The loader writes LOG.PID.
    std::string loaded;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.path().string().starts_with(log + ".")) {
        std::ifstream in(entry.path());
        loaded.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
    ASSERT_NE(loaded.find("libc.so"), std::string::npos) << "the loader wrote no log";
    EXPECT_EQ(loaded.find("libcairo.so") != std::string::npos, c.draws);
    // Nor is libcups loaded without a queue or an IPP printer.
    EXPECT_EQ(loaded.find("libcups.so"), std::string::npos);
  }
}

// A PDF on a full disk is the printer's fault 61 with the system's words, drawn by the module
// like any file's; a key tries again (the document from its start), Esc abandons.
TEST_F(PrintRenderTest, APdfOnAFullDiskIsAFaultAndARetryDrawsItAgain) {
  PrepareSession("pdf:/dev/full");
  const std::string keys = dir_.Write("keys", "x");
  const ProgramResult result = Run({}, keys);
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  const std::string target = "zulprint: lpt1: -> pdf:/dev/full: ";
  const std::string fault =
      target + "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA. (No space left on device)";
  EXPECT_EQ(dir_.Read("stderr.txt"), fault + " - a key tries again, Esc abandons\n" + target +
                                         "trying again\n" + fault + " - abandoned\n" + target +
                                         "listing abandoned at page 1, line 1\n");
}

TEST_F(PrintRenderTest, PrintsOnePngPerPage) {
  PrepareSession("png:pages/listing.png");
  dir_.Write("pages/.keep", "");
  const ProgramResult result = Run();
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(dir_.Read("pages/listing-1.png").starts_with("\x89PNG\r\n"));
  EXPECT_TRUE(dir_.Read("pages/listing-2.png").starts_with("\x89PNG\r\n"));
  EXPECT_FALSE(dir_.Exists("pages/listing-3.png"));
}

// PNG pages (about 150 KB each) on a small disk that fills up: the abandon line names the last
// page whole on disk, however far the drawing got.
TEST_F(PrintRenderTest, PngPagesOnAFullDiskStopAtTheLastPageOnDisk) {
  const std::string pages = dir_.path() + "pages";
  std::filesystem::create_directories(pages);
  if (::mount("tmpfs", pages.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{pages};
  PrepareSession("png:pages/listing.png");
  std::string commands;
  for (int page = 1; page <= 200; ++page) {
    commands += "PAGE 66\r\n";
    for (int line = 1; line <= 40; ++line) {
      commands += "1,Page " + std::to_string(page) + " line " + std::to_string(line) +
                  " of a listing that fills a small disk,1\r\n";
    }
  }
  dir_.Write("zulprint.tmp", commands);
  const ProgramResult result = Run();  // standard input at its end: the prompt gets Esc
  ASSERT_TRUE(result.exited) << Describe(result);
  const std::string log = dir_.Read("stderr.txt");
  const std::string abandoned = "listing abandoned at page ";
  const size_t at = log.find(abandoned);
  ASSERT_NE(at, std::string::npos) << log;
  const int page = std::atoi(log.c_str() + at + abandoned.size());
  // A page is whole when its PNG ends with the image's end chunk.
  const auto whole = [&](int number) {
    return dir_.Read("pages/listing-" + std::to_string(number) + ".png")
        .ends_with("IEND\xae\x42\x60\x82");
  };
  ASSERT_GT(page, 1) << log;
  for (int number = 1; number <= page; ++number) EXPECT_TRUE(whole(number)) << number;
  EXPECT_FALSE(whole(page + 1)) << log;
}

TEST_F(PrintRenderTest, APdfInAMissingFolderIsAPrinterFault) {
  PrepareSession("pdf:missing/out.pdf");
  const ProgramResult result = Run();  // standard input at its end: the prompt gets Esc
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exit_status, 0);
  const std::string message = dir_.Read("stderr.txt");
  const std::string target = "zulprint: lpt1: -> pdf:" + dir_.path() + "missing/out.pdf: ";
  EXPECT_TRUE(message.starts_with(target + "ERROR INDETERMINAT 76. ")) << message;
  EXPECT_NE(message.find(target + "listing abandoned at page 1, line 1\n"), std::string::npos)
      << message;
  EXPECT_FALSE(dir_.Exists("missing"));
}

}  // namespace
}  // namespace zul::testing
