// The listing drawn for real: PNG pages against a reviewed image, and the text of a PDF as
// pdftotext finds it.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/memory_file_system.h"
#include "printer/printer_devices_posix.h"
#include "render/cairo_canvas.h"
#include "render/page_interpreter.h"
#include "render/pdf_canvas.h"
#include "render/view_command.h"
#include "support/pdf_check.h"
#include "support/temp_dir.h"
#include "util/cp850.h"

namespace zul {
namespace {

using testing::StrictPdfFaults;
using testing::TempDir;

const std::string kReference = std::string(ZUL_TEST_DATA) + "/render/golden/golden-page1.png";

PrinterProfile DotMatrix() {
  PrinterProfile p;
  p[ProfileSlot::kPitch10] = "\x12\x1bP";
  p[ProfileSlot::kPitch12] = "\x12\x1bM";
  p[ProfileSlot::kPitch17] = "\x1bP\x0f";
  p[ProfileSlot::kDoubleWidthOn] = "\x1bW\x01";
  p[ProfileSlot::kDoubleWidthOff] = std::string("\x1bW\0", 3);
  p[ProfileSlot::kUnderlineOn] = "\x1b-\x01";
  p[ProfileSlot::kUnderlineOff] = std::string("\x1b-\0", 3);
  p[ProfileSlot::kBoldOn] =
      "\x1b"
      "E";
  p[ProfileSlot::kBoldOff] =
      "\x1b"
      "F";
  p[ProfileSlot::kItalicOn] =
      "\x1b"
      "4";
  p[ProfileSlot::kItalicOff] =
      "\x1b"
      "5";
  p[ProfileSlot::kPageStart] =
      "\x1b"
      "2";
  return p;
}

// Every mode, accents and box drawing in code page 850, and a form feed.
std::string SampleStream() {
  std::string s;
  s += "\x1b"
       "2\x12\x1bP";
  s += "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb   Pitch 10: Factura n\xa3m. 7\r\n";
  s += "\xba Caixa \xba   \x12\x1bMPitch 12: P\x85gina, a\x87\x82n, \x8e\x99\x9a\r\n";
  s += "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbc   \x1bP\x0fPitch 17: 0123456789 "
       "\xc4\xc4\xc4\r\n";
  s += "\x12\x1bP\x1bW\x01"
       "Double width";
  s += std::string("\x1bW\0", 3) + " normal\r\n";
  s += "\x1b"
       "EBold\x1b"
       "F \x1b-\x01Underlined text" +
       std::string("\x1b-\0", 3) +
       " \x1b"
       "4Italic\x1b"
       "5 \x1b"
       "E\x1b"
       "4Bold italic\x1b"
       "F\x1b"
       "5\r\n";
  s += "\r\n";
  s += "          Total............ 1.234,56 \xd5\r\n";
  s += "\f";
  s += "\x1b"
       "2P\x85gina 2\r\n\f";
  return s;
}

// A dense page: 66 full lines at pitch 17, 12 and 10 with every style, the way long ledgers fill
// a sheet.
std::string DenseStream() {
  using namespace std::string_literals;
  const std::string kStyles[] = {"", "\033E", "\0334", "\033-\001", "\033W\001"};
  const std::string kEnds[] = {"", "\033F", "\0335", "\033-\0"s, "\033W\0"s};
  const std::string kPitches[] = {"\x1bP\x0f", "\x12\x1bM", "\x12\x1bP"};
  std::string s;
  for (int line = 0; line < 66; ++line) {
    s += kPitches[line % 3];
    for (int field = 0; field < 5; ++field) {
      int style = (line + field) % 5;
      s += kStyles[style] + "F" + std::to_string(100000 + line * 5 + field) +
           " Pag\x85 12.345,6\xd5" + kEnds[style] + " ";
    }
    s += "\r\n";
  }
  return s;
}

Fault Render(const std::string& out, PageFormat format,
             const std::string& stream = SampleStream()) {
  ViewOptions options;
  options.listing = "sample";
  options.output = out;
  options.format = format;
  std::istringstream listing(stream);
  SteadyClock clock;
  PosixPrinterDevices devices;
  MemoryFileSystem files;
  const std::string no_folder;
  return RenderListing(listing, DotMatrix(), options, {clock, devices, files, no_folder});
}

// How many pixels differ by more than `tolerance` in a channel; -1 when the sizes differ or a
// file cannot be read.
long DifferingPixels(const std::string& a, const std::string& b, int tolerance) {
  cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
  long differing = -1;
  cairo_surface_flush(first);
  cairo_surface_flush(second);
  int width = cairo_image_surface_get_width(first);
  int height = cairo_image_surface_get_height(first);
  if (cairo_surface_status(first) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_status(second) == CAIRO_STATUS_SUCCESS &&
      width == cairo_image_surface_get_width(second) &&
      height == cairo_image_surface_get_height(second)) {
    differing = 0;
    for (int y = 0; y < height; ++y) {
      const unsigned char* row_a =
          cairo_image_surface_get_data(first) + y * cairo_image_surface_get_stride(first);
      const unsigned char* row_b =
          cairo_image_surface_get_data(second) + y * cairo_image_surface_get_stride(second);
      for (int x = 0; x < width; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
          if (std::abs(row_a[4 * x + channel] - row_b[4 * x + channel]) > tolerance) {
            ++differing;
            break;
          }
        }
      }
    }
  }
  cairo_surface_destroy(first);
  cairo_surface_destroy(second);
  return differing;
}

TEST(RenderOutput, PngPageMatchesTheReviewedImage) {
  TempDir dir;
  ASSERT_EQ(Render(dir.path() + "sample.png", PageFormat::kPng), Fault::kNone);
  EXPECT_TRUE(dir.Exists("sample-2.png"));
  EXPECT_FALSE(dir.Exists("sample-3.png"));
  if (std::getenv("ZUL_UPDATE_GOLDEN")) {
    std::filesystem::copy_file(dir.path() + "sample-1.png", kReference,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Anti-aliasing may differ between library versions; a missing or misplaced glyph may not.
  EXPECT_EQ(DifferingPixels(dir.path() + "sample-1.png", kReference, 96), 0);
}

// Is the PNG file at `path` 8-bit grey (colour type 0)?
bool IsEightBitGrey(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[26] = {};
  in.read(header, sizeof header);
  return in && header[24] == 8 && header[25] == 0;
}

// The dense page as the colour renderer drew it, reviewed like the golden page.
const std::string kDenseReference = std::string(ZUL_TEST_DATA) + "/render/golden/dense-page1.png";

TEST(RenderOutput, PngPagesAreGreyAndLookAsBefore) {
  TempDir dir;
  ASSERT_EQ(Render(dir.path() + "dense.png", PageFormat::kPng, DenseStream()), Fault::kNone);
  EXPECT_FALSE(dir.Exists("dense-2.png"));
  if (std::getenv("ZUL_UPDATE_GOLDEN")) {
    std::filesystem::copy_file(dir.path() + "dense-1.png", kDenseReference,
                               std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_TRUE(IsEightBitGrey(dir.path() + "dense-1.png"));
  EXPECT_EQ(DifferingPixels(dir.path() + "dense-1.png", kDenseReference, 96), 0);
}

// Each word pdftotext finds, with its page and the line its middle stands on.
struct Word {
  int page;
  int line;
  double x;
  std::string text;
};

std::vector<Word> PdfWords(const std::string& pdf) {
  EXPECT_EQ(StrictPdfFaults(pdf), "");
  std::vector<Word> words;
  std::string command = "pdftotext -bbox '" + pdf + "' - 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return words;
  std::string html;
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) html.append(buffer, got);
  ::pclose(pipe);
  const std::regex tag(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
  const double top = (841.89 - 792) / 2;  // A4, the form of 66 lines centred
  int page = 0;
  for (std::sregex_iterator it(html.begin(), html.end(), tag), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (!m[1].matched) {
      ++page;
      continue;
    }
    double middle = (std::stod(m[2]) + std::stod(m[3])) / 2;
    words.push_back({page, static_cast<int>((middle - top) / 12), std::stod(m[1]), m[4]});
  }
  return words;
}

TEST(RenderOutput, PdfTextIsFoundOnItsPageAndLine) {
  TempDir dir;
  ASSERT_EQ(Render(dir.path() + "sample.pdf", PageFormat::kPdf), Fault::kNone);
  const std::vector<Word> words = PdfWords(dir.path() + "sample.pdf");
  ASSERT_FALSE(words.empty()) << "pdftotext found no text";
  struct Expected {
    int page;
    int line;
    std::string text;
  };
  const Expected kExpected[] = {
      {1, 0, "╔════════╗"}, {1, 0, "Factura"}, {1, 0, "núm."},   {1, 1, "Caixa"},
      {1, 1, "Pàgina,"},    {1, 1, "açén,"},   {1, 1, "ÄÖÜ"},    {1, 2, "╚════════╝"},
      {1, 2, "0123456789"}, {1, 3, "Double"},  {1, 3, "normal"}, {1, 4, "Bold"},
      {1, 4, "Underlined"}, {1, 4, "Italic"},  {1, 4, "italic"}, {1, 6, "1.234,56"},
      {1, 6, "€"},          {2, 0, "Pàgina"},
  };
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.text);
    bool found = false;
    for (const Word& w : words)
      found = found || (w.page == e.page && w.line == e.line && w.text == e.text);
    EXPECT_TRUE(found);
  }
  // Columns at pitch 10: the text at column 14 of the first line starts 13 tenths of an inch in.
  const double left = (595.276 - 576) / 2;
  for (const Word& w : words) {
    if (w.text == "Pitch" && w.line == 0) {
      EXPECT_NEAR(w.x, left + 13 * 7.2, 0.5);
    }
  }
}

// The whole output of a command run through the shell.
std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

// Draws `stream` on `canvas` and writes the document to `path`.
void DrawDocument(const std::string& stream, std::unique_ptr<PageCanvas> canvas,
                  const std::string& path) {
  ASSERT_NE(canvas, nullptr);
  std::string document;
  {
    PageInterpreter interpreter(DotMatrix(), *canvas);
    interpreter.Feed(stream);
    interpreter.Finish();
    canvas->Finish();
    ASSERT_TRUE(canvas->ok());
    document = canvas->output();
  }
  std::ofstream(path, std::ios::binary) << document;
  EXPECT_EQ(StrictPdfFaults(path), "");
}

// The PDF written directly shows the pages cairo draws: both rasterized by poppler, pixel for
// pixel within the tolerance of the reviewed PNG page, on the sample (every style) and a dense
// page.
TEST(RenderOutput, PdfPagesAreTheOnesCairoDraws) {
  TempDir dir;
  const std::string streams[] = {SampleStream(), DenseStream()};
  for (size_t i = 0; i < std::size(streams); ++i) {
    SCOPED_TRACE(i);
    const std::string direct = dir.path() + "direct" + std::to_string(i);
    const std::string cairo = dir.path() + "cairo" + std::to_string(i);
    DrawDocument(streams[i], MakePdfCanvas(Paper::kA4), direct + ".pdf");
    DrawDocument(streams[i], MakeCairoCanvas(PageFormat::kPdf, Paper::kA4), cairo + ".pdf");
    for (const std::string& pdf : {direct, cairo}) {
      ASSERT_EQ(std::system(("pdftoppm -r 100 -f 1 -l 1 -singlefile -png '" + pdf + ".pdf' '" +
                             pdf + "' >/dev/null 2>&1")
                                .c_str()),
                0);
    }
    EXPECT_EQ(DifferingPixels(direct + ".png", cairo + ".png", 96), 0);
  }
}

// Every byte of the code page that prints, in every face, comes back as its character: each is
// drawn through a PDF string, whose delimiters and line ends in the glyph numbers must be
// escaped, in glyph numbers that differ from face to face.
TEST(RenderOutput, PdfStringsCarryEveryByteOfTheCodePage) {
  const std::string kFaces[][2] = {{"", ""},
                                   {"\x1b"
                                    "E",
                                    "\x1b"
                                    "F"},
                                   {"\x1b"
                                    "4",
                                    "\x1b"
                                    "5"},
                                   {"\x1b"
                                    "E\x1b"
                                    "4",
                                    "\x1b"
                                    "F\x1b"
                                    "5"}};
  std::string stream;
  std::string expected;
  for (const auto& face : kFaces) {
    for (int first = 33; first < 256; first += 32) {
      stream += face[0];
      for (int b = first; b < first + 32 && b < 256; ++b) {
        if (b == 127) continue;  // a control code
        // Each byte between two letters, so that the blank one stays put: the no-break space,
        // drawn with the space's glyph, reads back as a space.
        stream += 'x';
        stream += static_cast<char>(b);
        expected += "x" + (b == 255 ? " " : Utf8Of(ShownCharacter(static_cast<uint8_t>(b))));
      }
      stream += "x" + face[1] + "\r\n";
      expected += "x\n";
    }
  }
  TempDir dir;
  const std::string pdf = dir.path() + "bytes.pdf";
  DrawDocument(stream, MakePdfCanvas(Paper::kA4), pdf);
  // Read as the format has it to the letter: qpdf writes the pages' content again from the
  // strings as it reads them (a bare carriage return in a string is a line feed there, where
  // poppler keeps it).
  const std::string strict = dir.path() + "strict.pdf";
  ASSERT_EQ(std::system(("qpdf --qdf --normalize-content=y --object-streams=disable '" + pdf +
                         "' '" + strict + "'")
                            .c_str()),
            0);
  std::string text = CommandOutput("pdftotext -raw -enc UTF-8 '" + strict + "' - 2>&1");
  std::erase(text, '\f');
  EXPECT_EQ(text, expected);
}

// Every face drawn is embedded, with only the glyphs it needs and a map back to Unicode.
TEST(RenderOutput, PdfFontsAreEmbeddedSubsetsWithTheirText) {
  TempDir dir;
  const std::string pdf = dir.path() + "sample.pdf";
  DrawDocument(SampleStream(), MakePdfCanvas(Paper::kA4), pdf);
  const std::string fonts = CommandOutput("pdffonts '" + pdf + "' 2>&1");
  for (const char* face : {"DejaVuSansMono ", "DejaVuSansMono-Bold ", "DejaVuSansMono-Oblique ",
                           "DejaVuSansMono-BoldOblique "}) {
    SCOPED_TRACE(face);
    const std::regex row(std::string(R"re(\+)re") + face +
                         R"re(\s+CID TrueType\s+Identity-H\s+yes yes yes)re");
    EXPECT_TRUE(std::regex_search(fonts, row)) << fonts;
  }
}

}  // namespace
}  // namespace zul
