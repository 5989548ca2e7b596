/*
 * Writes a listing directly as PDF, with each of the four faces as a Type0 font whose TrueType
 * glyphs are embedded as a subset of those drawn. DrawText appends text operators to the page's
 * content, placing each run with a text matrix that stretches the font to the run's pitch and
 * marking every glyph used. EndPage compresses that content into a stream object and writes a page
 * object that names only the faces that page used. Finish writes every face drawn at least once,
 * then the page tree, the catalog, the cross-reference table and the trailer. Every byte passes
 * through Emit, so each object's offset is known for the table.
 */
#include "render/pdf_canvas.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "render/font_faces.h"
#include "render/page_geometry.h"
#include "render/truetype_subset.h"
#include "render/zlib_stream.h"

namespace zul {
namespace {

// Reserved numbers: every page refers to the page tree as "2 0 R" long before Finish writes it,
// and new objects start at 3.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kFirstFree = 3;

// PostScript names of the faces, bold and italic as in FontFaces; each with a subset tag of its
// own, as documents name fonts that carry only some of their glyphs.
constexpr std::array<const char*, 4> kFontNames = {
    "ZULPRA+DejaVuSansMono", "ZULPRB+DejaVuSansMono-Bold", "ZULPRC+DejaVuSansMono-Oblique",
    "ZULPRD+DejaVuSansMono-BoldOblique"};

// Numbers as PDF writes them: at most three decimals, no trailing zeros.
void AppendNumber(std::string& out, double value) {
  char buffer[32];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  // A value too long for the buffer in fixed notation is written as 0.
  if (error != std::errc()) {
    out += '0';
    return;
  }
  // Trailing zeros go, then a bare point: 12.500 becomes 12.5, and 3.000 becomes 3.
  char* last = end;
  while (last > buffer && last[-1] == '0') --last;
  if (last > buffer && last[-1] == '.') --last;
  // Nothing left, or only a sign (as when -0.0004 rounds to -0.000), is written as 0.
  if (last == buffer || (last - buffer == 1 && buffer[0] == '-')) {
    out += '0';
    return;
  }
  out.append(buffer, static_cast<size_t>(last - buffer));
}

void AppendInt(std::string& out, long value) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<size_t>(end - buffer));
}

// The width of every glyph in thousandths of an em, whole: readers may take no fractions here.
long GlyphWidth(const FontFace& face) { return std::lround(face.advance_per_em * 1000); }

// One face with what Finish needs to embed it, indexed 0 regular, 1 bold, 2 italic, 3 both; `used`
// marks the glyphs drawn so far.
struct EmbeddedFace {
  FontFace* face = nullptr;
  std::string file;        // the whole TrueType file
  std::vector<bool> used;  // by glyph index
  int object = 0;          // the Type0 font, 0 until the face is first drawn
};

class PdfCanvas final : public PageCanvas {
 public:
  PdfCanvas(Paper paper, std::unique_ptr<FontFaces> faces, std::array<EmbeddedFace, 4> embedded)
      : geometry_(SheetGeometry(paper)), faces_(std::move(faces)), embedded_(std::move(embedded)) {
    Emit("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
    // Entries for objects 0 to 2: object 0 heads the free list, and 1 and 2 get their offsets only
    // when Finish writes them.
    offsets_.assign(kFirstFree, 0);
  }

  void DrawText(const PrintedText& text) override {
    // Empty runs draw nothing, so a page of blanks names no font; after Finish nothing more is
    // drawn.
    if (text.text.empty() || finished_) return;
    // The same index names the page resource /F0 to /F3 and picks the kFontNames entry.
    const size_t index = (text.bold ? 1u : 0u) + (text.italic ? 2u : 0u);
    EmbeddedFace& embedded = embedded_[index];
    const FontFace& face = *embedded.face;
    // The Type0 font's number is taken at first use so that pages can name it; the object itself
    // is written only in Finish.
    if (embedded.object == 0) embedded.object = NewObject();
    // One bit per face used on this page, read by EndPage for the page's resources.
    page_faces_ |= 1u << index;
    const double advance = text.advance * kPointsPerUnit;
    const double x = geometry_.left + text.x * kPointsPerUnit;
    const double baseline = geometry_.top + text.line * kLineHeight + kBaseline;
    const double y = geometry_.sheet.height - baseline;
    if (!in_text_) {
      content_ += "BT\n";
      in_text_ = true;
    }
    // Tf is written only when the face changes, at size 1, since Tm carries the scale; page_face_
    // is -1 at each page start, so every page sets its font.
    if (static_cast<int>(index) != page_face_) {
      content_ += "/F";
      AppendInt(content_, static_cast<long>(index));
      content_ += " 1 Tf\n";
      page_face_ = static_cast<int>(index);
    }
    // The font is stretched to the pitch: at one unit of font size, a glyph's width as the
    // document gives it times this scale is the advance of the pitch.
    AppendNumber(content_, advance * 1000 / static_cast<double>(GlyphWidth(face)));
    // At pitch 10 the advance is 12 units, or 7.2 points; with a glyph width of 600, the
    // horizontal scale works out to 12.
    content_ += " 0 0 ";
    // The vertical scale is the font height, so glyphs stand 11 points tall whatever the pitch.
    AppendNumber(content_, kFontHeight);
    content_ += ' ';
    AppendNumber(content_, x);
    content_ += ' ';
    AppendNumber(content_, y);
    content_ += " Tm(";
    for (char byte : text.text) {
      // Identity-H takes two bytes per glyph, high byte first, with the glyph index itself as the
      // code.
      unsigned long glyph = face.glyphs[static_cast<unsigned char>(byte)];
      // Only indexes within the font's glyph count are marked for the subset.
      if (glyph < embedded.used.size()) embedded.used[glyph] = true;
      AppendGlyph(static_cast<unsigned char>(glyph >> 8));
      AppendGlyph(static_cast<unsigned char>(glyph));
    }
    content_ += ")Tj\n";
    // Underlines are gathered apart and written after ET, since a rectangle is a path operator and
    // cannot appear inside a text object.
    if (text.underline) {
      AppendNumber(underlines_, x);
      underlines_ += ' ';
      // The bar's top sits kUnderlineDrop below the baseline, and its bottom another
      // kUnderlineThickness below that.
      AppendNumber(underlines_, y - kUnderlineDrop - kUnderlineThickness);
      underlines_ += ' ';
      // The width covers every byte of the run, blanks included.
      AppendNumber(underlines_, static_cast<double>(text.text.size()) * advance);
      underlines_ += ' ';
      AppendNumber(underlines_, kUnderlineThickness);
      // Each filled on its own, as readers fit a lone thin rectangle to the pixels.
      underlines_ += " re f\n";
    }
  }

  void EndPage() override {
    if (finished_) return;
    // A page with nothing drawn gets a content stream holding no text object.
    if (in_text_) content_ += "ET\n";
    content_ += underlines_;
    // The contents object is numbered before the page so that the page can refer to it.
    const int contents = NewObject();
    compressed_.clear();
    // A zlib failure only marks the canvas failed; the page is still written, and ok() is the
    // caller's check.
    if (!zlib_.Append(content_, true, &compressed_)) failed_ = true;
    BeginObject(contents);
    Emit("<</Length ");
    EmitInt(static_cast<long>(compressed_.size()));
    Emit("/Filter/FlateDecode>>stream\n");
    Emit(compressed_);
    Emit("\nendstream\nendobj\n");

    const int page = NewObject();
    pages_.push_back(page);
    BeginObject(page);
    Emit("<</Type/Page/Parent 2 0 R/MediaBox[0 0 ");
    EmitNumber(geometry_.sheet.width);
    Emit(" ");
    EmitNumber(geometry_.sheet.height);
    Emit("]/Resources<</Font<<");
    for (size_t i = 0; i < embedded_.size(); ++i) {
      // Only faces drawn on this page are named, each by the number taken at its first use.
      if (!(page_faces_ & (1u << i))) continue;
      Emit("/F");
      EmitInt(static_cast<long>(i));
      Emit(" ");
      EmitInt(embedded_[i].object);
      Emit(" 0 R");
    }
    Emit(">>>>/Contents ");
    EmitInt(contents);
    Emit(" 0 R>>\nendobj\n");

    // Only per-page state is reset; each face keeps its object number and used glyphs for the
    // whole document.
    content_.clear();
    underlines_.clear();
    in_text_ = false;
    page_face_ = -1;
    page_faces_ = 0;
  }

  void Finish() override {
    // A second call writes nothing more.
    if (finished_) return;
    finished_ = true;
    for (size_t i = 0; i < embedded_.size(); ++i) {
      // Faces never drawn have no object and are left out of the file.
      if (embedded_[i].object != 0) WriteFont(i);
    }
    // The tree comes last because Kids must list every page.
    BeginObject(kPageTree);
    Emit("<</Type/Pages/Kids[");
    for (size_t i = 0; i < pages_.size(); ++i) {
      if (i > 0) Emit(" ");
      EmitInt(pages_[i]);
      Emit(" 0 R");
    }
    Emit("]/Count ");
    EmitInt(static_cast<long>(pages_.size()));
    Emit(">>\nendobj\n");
    BeginObject(kCatalog);
    Emit("<</Type/Catalog/Pages 2 0 R>>\nendobj\n");

    // Taken from produced_ rather than out_.size(), since the caller may already have taken part
    // of the output.
    const uint64_t xref = produced_;
    Emit("xref\n0 ");
    EmitInt(static_cast<long>(offsets_.size()));
    // Object 0 heads the free list; every entry is 20 bytes: a 10-digit offset, a 5-digit
    // generation, "n", and a space and newline as the line end.
    Emit("\n0000000000 65535 f \n");
    char line[24];
    for (size_t i = 1; i < offsets_.size(); ++i) {
      std::snprintf(line, sizeof line, "%010llu 00000 n \n",
                    static_cast<unsigned long long>(offsets_[i]));
      Emit(line);
    }
    Emit("trailer\n<</Size ");
    EmitInt(static_cast<long>(offsets_.size()));
    Emit("/Root 1 0 R>>\nstartxref\n");
    EmitInt(static_cast<long>(xref));
    Emit("\n%%EOF\n");
  }

  std::string& output() override { return out_; }
  bool ok() const override { return !failed_; }

 private:
  // Everything written goes through here, so that objects' places are known.
  void Emit(std::string_view bytes) {
    // Every byte is counted here, whether or not the caller later empties out_.
    out_ += bytes;
    produced_ += bytes.size();
  }
  void EmitInt(long value) {
    number_.clear();
    AppendInt(number_, value);
    Emit(number_);
  }
  void EmitNumber(double value) {
    number_.clear();
    AppendNumber(number_, value);
    Emit(number_);
  }
  // Numbers objects in order; the offset stays 0 until BeginObject writes that object, so every
  // number taken must be written before the table is.
  int NewObject() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size() - 1);
  }
  void BeginObject(int object) {
    offsets_[static_cast<size_t>(object)] = produced_;
    EmitInt(object);
    Emit(" 0 obj\n");
  }

  // A glyph index byte in a literal string.
  void AppendGlyph(unsigned char byte) {
    // Parentheses and backslash are escaped in a literal string: glyph 0x0128 goes out as byte
    // 0x01, then a backslash and "(".
    if (byte == '(' || byte == ')' || byte == '\\') {
      content_ += '\\';
      content_ += static_cast<char>(byte);
    } else if (byte == '\r') {
      content_ += "\\r";  // a bare CR would be read as a line end
    } else {
      content_ += static_cast<char>(byte);
    }
  }

  // `dictionary` holds bare keys and values, placed inside the << >> before Length.
  void WriteStream(int object, std::string_view dictionary, std::string_view data) {
    compressed_.clear();
    if (!zlib_.Append(data, true, &compressed_)) failed_ = true;
    BeginObject(object);
    Emit("<<");
    Emit(dictionary);
    Emit("/Length ");
    EmitInt(static_cast<long>(compressed_.size()));
    Emit("/Filter/FlateDecode>>stream\n");
    Emit(compressed_);
    Emit("\nendstream\nendobj\n");
  }

  void WriteFont(size_t index) {
    EmbeddedFace& embedded = embedded_[index];
    const FontFace& face = *embedded.face;
    const std::string name = kFontNames[index];
    TrueTypeMetrics metrics;
    ReadTrueTypeMetrics(embedded.file, &metrics);
    // Converts font units to thousandths of an em: 2048 units per em gives a scale of 1000/2048,
    // and a zero count falls back to 1000.
    const double scale = 1000.0 / (metrics.units_per_em > 0 ? metrics.units_per_em : 1000);
    // All four numbers are taken before any object is written, so each dictionary can refer ahead
    // to the others.
    const int file = NewObject();
    const int descriptor = NewObject();
    const int cid_font = NewObject();
    const int to_unicode = NewObject();

    std::string subset = SubsetTrueType(embedded.file, embedded.used);
    // Length1 is the byte count of the font before compression.
    std::string length1 = "/Length1 ";
    AppendInt(length1, static_cast<long>(subset.size()));
    WriteStream(file, length1, subset);

    std::string d = "<</Type/FontDescriptor/FontName/" + name + "/Flags ";
    AppendInt(d, face.italic ? 1 + 4 + 64 : 1 + 4);  // fixed pitch, symbolic, italic
    d += "/FontBBox[";
    for (int v : {metrics.x_min, metrics.y_min, metrics.x_max, metrics.y_max}) {
      AppendNumber(d, v * scale);
      d += ' ';
    }
    d += "]/ItalicAngle ";
    AppendNumber(d, metrics.italic_angle);
    d += "/Ascent ";
    AppendNumber(d, metrics.ascent * scale);
    d += "/Descent ";
    AppendNumber(d, metrics.descent * scale);
    d += "/CapHeight ";
    AppendNumber(d, metrics.cap_height * scale);
    d += "/StemV 80/FontFile2 ";
    AppendInt(d, file);
    d += " 0 R>>\n";
    BeginObject(descriptor);
    Emit(d);
    Emit("endobj\n");

    std::string c = "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
                    "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                    "/FontDescriptor ";
    AppendInt(c, descriptor);
    c += " 0 R/DW ";
    // DW gives every glyph the same width, the value DrawText divides by when scaling to the
    // pitch.
    AppendInt(c, GlyphWidth(face));
    // The codes in the content are glyph indexes, so CIDs map to glyphs unchanged.
    c += "/CIDToGIDMap/Identity>>\n";
    BeginObject(cid_font);
    Emit(c);
    Emit("endobj\n");

    WriteStream(to_unicode, "", ToUnicode(embedded));

    std::string t =
        "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
    AppendInt(t, cid_font);
    t += " 0 R]/ToUnicode ";
    AppendInt(t, to_unicode);
    t += " 0 R>>\n";
    // Reuses the number taken at first draw, which pages already name in their resources.
    BeginObject(embedded.object);
    Emit(t);
    Emit("endobj\n");
  }

  // The map from each glyph used back to the character it was drawn for.
  static std::string ToUnicode(const EmbeddedFace& embedded) {
    const FontFace& face = *embedded.face;
    std::vector<std::pair<unsigned long, uint32_t>> pairs;
    std::vector<bool> mapped(embedded.used.size(), false);
    // Starts at 32, skipping control bytes; glyph 0, glyphs never used and glyphs already mapped
    // are skipped, so a glyph shared by two bytes maps to the lower byte's code point.
    for (size_t b = 32; b < 256; ++b) {
      unsigned long glyph = face.glyphs[b];
      if (glyph == 0 || glyph >= embedded.used.size() || !embedded.used[glyph] || mapped[glyph]) {
        continue;
      }
      mapped[glyph] = true;
      pairs.push_back({glyph, face.code_points[b]});
    }
    std::string cmap =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    char entry[32];
    // Entries go in bfchar blocks of at most 100: for example, 250 pairs give blocks of 100, 100
    // and 50.
    for (size_t i = 0; i < pairs.size(); i += 100) {
      size_t n = std::min<size_t>(100, pairs.size() - i);
      AppendInt(cmap, static_cast<long>(n));
      cmap += " beginbfchar\n";
      for (size_t k = i; k < i + n; ++k) {
        // Four hex digits, matching the two-byte codes of the codespace range.
        std::snprintf(entry, sizeof entry, "<%04lX><%04X>\n", pairs[k].first,
                      static_cast<unsigned>(pairs[k].second));
        cmap += entry;
      }
      cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return cmap;
  }

  const SheetLayout geometry_;
  std::unique_ptr<FontFaces> faces_;
  std::array<EmbeddedFace, 4> embedded_;
  std::string out_;
  uint64_t produced_ = 0;  // bytes made so far, handed out or not
  std::string number_;
  std::vector<uint64_t> offsets_;  // of each object, by number
  std::vector<int> pages_;
  std::string content_;
  std::string underlines_;
  std::string compressed_;
  ZlibStream zlib_{ZlibStream::Wrapping::kZlib};
  bool failed_ = false;  // out of memory in zlib
  bool in_text_ = false;
  // The face of the last Tf on this page, or -1 before any.
  int page_face_ = -1;
  // One bit per face index drawn on the current page.
  unsigned page_faces_ = 0;
  bool finished_ = false;
};

}  // namespace

// Null when any of the four faces has no TrueType file or unreadable metrics; MakePageCanvas then
// falls back to cairo.
std::unique_ptr<PageCanvas> MakePdfCanvas(Paper paper) {
  auto faces = std::make_unique<FontFaces>();
  std::array<EmbeddedFace, 4> embedded;
  for (size_t i = 0; i < embedded.size(); ++i) {
    FontFace& face = faces->Get((i & 1) != 0, (i & 2) != 0);
    embedded[i].face = &face;
    embedded[i].file = faces->TrueTypeFile(face);
    TrueTypeMetrics metrics;
    if (embedded[i].file.empty() || !ReadTrueTypeMetrics(embedded[i].file, &metrics)) {
      return nullptr;
    }
    // Sized to the font's glyph count, so DrawText marks only indexes the font has.
    embedded[i].used.assign(static_cast<size_t>(metrics.glyph_count), false);
  }
  return std::make_unique<PdfCanvas>(paper, std::move(faces), std::move(embedded));
}

}  // namespace zul
