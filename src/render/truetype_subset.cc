/*
 * Reads a TrueType font's table directory into views of its tables, then either builds a smaller
 * font holding only the outlines of the glyphs asked for (and the glyphs their composites pull in)
 * or reads the figures a font description needs. The subset keeps every glyph index: a glyph not
 * kept gets a zero-length entry in a rebuilt loca, which is always written with long offsets. The
 * head table is copied with its offset format set to long, and its checksum adjustment is worked
 * out over the whole new file. The big-endian readers return 0 past the end of their input, so a
 * short font reads as zeros.
 */
#include "render/truetype_subset.h"

#include <cstdint>
#include <map>

namespace zul {
namespace {

// Big-endian read; 0 when fewer than four bytes remain at `at`.
uint32_t U32(std::string_view s, size_t at) {
  if (at + 4 > s.size()) return 0;
  return uint32_t{static_cast<uint8_t>(s[at])} << 24 |
         uint32_t{static_cast<uint8_t>(s[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(s[at + 2])} << 8 | uint32_t{static_cast<uint8_t>(s[at + 3])};
}

uint16_t U16(std::string_view s, size_t at) {
  if (at + 2 > s.size()) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
}

// The same two bytes read as signed, so 0xFFFF reads as -1.
int16_t S16(std::string_view s, size_t at) { return static_cast<int16_t>(U16(s, at)); }

// Appends `v` big-endian, high byte first.
void Put32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift));
}

void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v));
}

// The tables of the font by tag; empty when the table directory does not fit in the file.
std::map<std::string, std::string_view> Tables(std::string_view font) {
  std::map<std::string, std::string_view> tables;
  // The table count sits at offset 4 of the 12-byte header; each directory entry after it is 16
  // bytes: tag, checksum, offset, length.
  uint16_t count = U16(font, 4);
  if (font.size() < 12 + 16 * size_t{count}) return {};
  for (size_t i = 0; i < count; ++i) {
    size_t entry = 12 + 16 * i;
    uint32_t offset = U32(font, entry + 8);
    uint32_t length = U32(font, entry + 12);
    // Written as a subtraction so that offset plus length cannot overflow; one table past the end
    // empties the whole map, and every later lookup then fails.
    if (offset > font.size() || length > font.size() - offset) return {};
    tables[std::string(font.substr(entry, 4))] = font.substr(offset, length);
  }
  return tables;
}

// Adds the table up as big-endian 32-bit words, wrapping at 2^32, with a short last word padded by
// zeros: the bytes 01 00 00 00 02 give 0x01000000 + 0x02000000.
uint32_t Checksum(std::string_view table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) {
      word = word << 8 | (i + k < table.size() ? static_cast<uint8_t>(table[i + k]) : 0u);
    }
    sum += word;
  }
  return sum;
}

// Composite glyph flags.
constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kHasScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHasXYScale = 0x0040;
constexpr uint16_t kHasTwoByTwo = 0x0080;

}  // namespace

std::string SubsetTrueType(std::string_view font, const std::vector<bool>& used) {
  std::map<std::string, std::string_view> tables = Tables(font);
  for (const char* needed : {"head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
    if (tables.find(needed) == tables.end()) return {};
  }
  std::string_view head = tables["head"];
  std::string_view loca = tables["loca"];
  std::string_view glyf = tables["glyf"];
  // The offset format is read at byte 50, inside the 54 bytes required.
  if (head.size() < 54) return {};
  // Format 1 means 32-bit loca entries; otherwise entries are 16-bit and hold half the byte
  // offset.
  const bool long_offsets = S16(head, 50) == 1;
  const size_t glyphs = U16(tables["maxp"], 4);
  // The loca table has one entry more than there are glyphs, so the end of the last glyph can be
  // read as where(glyphs).
  if (loca.size() < (glyphs + 1) * (long_offsets ? 4 : 2)) return {};
  // A short entry of 0x0010 places the glyph at byte 32.
  auto where = [&](size_t g) -> size_t {
    return long_offsets ? U32(loca, 4 * g) : size_t{U16(loca, 2 * g)} * 2;
  };

  // The glyphs asked for and, for composite ones, the glyphs they are made of.
  std::vector<bool> keep(glyphs, false);
  // A work stack: composite glyphs push their components, which are handled in turn.
  std::vector<size_t> pending;
  for (size_t g = 0; g < glyphs && g < used.size(); ++g) {
    if (used[g]) pending.push_back(g);
  }
  pending.push_back(0);  // .notdef, always there
  while (!pending.empty()) {
    size_t g = pending.back();
    pending.pop_back();
    // Component indices past the glyph count are dropped, and `keep` stops duplicates and cycles
    // from being walked twice.
    if (g >= glyphs || keep[g]) continue;
    keep[g] = true;
    size_t start = where(g);
    size_t end = where(g + 1);
    // A negative contour count at the glyph's start marks a composite; simple glyphs, empty ranges
    // and ranges shorter than the 10-byte glyph header add nothing more.
    if (end <= start || end > glyf.size() || end - start < 10 || S16(glyf, start) >= 0) continue;
    for (size_t at = start + 10; at + 4 <= end;) {
      uint16_t flags = U16(glyf, at);
      pending.push_back(U16(glyf, at + 2));
      // 4 bytes of flags and glyph index, then two arguments of one byte each or of two bytes
      // each.
      at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
      if (flags & kHasScale) at += 2;
      if (flags & kHasXYScale) at += 4;
      if (flags & kHasTwoByTwo) at += 8;
      if (!(flags & kMoreComponents)) break;
    }
  }

  std::string new_glyf;
  std::string new_loca;
  // Every glyph writes its start, so a glyph that is dropped starts where the next one does and
  // has zero length.
  for (size_t g = 0; g < glyphs; ++g) {
    Put32(new_loca, static_cast<uint32_t>(new_glyf.size()));
    size_t start = where(g);
    size_t end = where(g + 1);
    if (keep[g] && end > start && end <= glyf.size()) {
      // The padding keeps every glyph starting on a four-byte boundary.
      new_glyf.append(glyf.substr(start, end - start));
      while (new_glyf.size() % 4 != 0) new_glyf.push_back('\0');
    }
  }
  // The closing entry, giving the last glyph its end.
  Put32(new_loca, static_cast<uint32_t>(new_glyf.size()));
  std::string new_head(head);
  new_head[50] = 0;
  new_head[51] = 1;                                 // long offsets in loca
  for (size_t i = 8; i < 12; ++i) new_head[i] = 0;  // the checksum adjustment, set below

  // What a document's reader needs to draw the glyphs, in the order of their tags.
  std::map<std::string, std::string_view> out;
  for (const char* tag : {"cvt ", "fpgm", "hhea", "hmtx", "maxp", "prep"}) {
    auto found = tables.find(tag);
    if (found != tables.end()) out[tag] = found->second;
  }
  // `out` holds views into new_glyf, new_head and new_loca, so these strings must not change until
  // the file is built.
  out["glyf"] = new_glyf;
  out["head"] = new_head;
  out["loca"] = new_loca;

  std::string file;
  const uint16_t count = static_cast<uint16_t>(out.size());
  uint16_t power = 1;
  uint16_t log2 = 0;
  while (power * 2 <= count) power = static_cast<uint16_t>(power * 2), ++log2;
  // The version tag of a font with TrueType outlines.
  Put32(file, 0x00010000);
  Put16(file, count);
  Put16(file, static_cast<uint16_t>(power * 16));
  Put16(file, log2);
  Put16(file, static_cast<uint16_t>(count * 16 - power * 16));
  // Table data starts right after the directory; each table then starts at a multiple of four, as
  // the padded lengths below show.
  size_t offset = 12 + 16 * size_t{count};
  size_t head_at = 0;
  for (const auto& [tag, table] : out) {
    file += tag;
    Put32(file, Checksum(table));
    Put32(file, static_cast<uint32_t>(offset));
    Put32(file, static_cast<uint32_t>(table.size()));
    if (tag == "head") head_at = offset;
    offset += (table.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, table] : out) {
    file += table;
    while (file.size() % 4 != 0) file.push_back('\0');
  }
  // Head's adjustment field is still zero here (it was cleared above), so the file's checksum plus
  // the adjustment comes to 0xB1B0AFBA.
  uint32_t adjustment = 0xB1B0AFBAu - Checksum(file);
  for (size_t i = 0; i < 4; ++i) {
    file[head_at + 8 + i] = static_cast<char>(adjustment >> (24 - 8 * i));
  }
  return file;
}

bool ReadTrueTypeMetrics(std::string_view font, TrueTypeMetrics* metrics) {
  std::map<std::string, std::string_view> tables = Tables(font);
  std::string_view head = tables["head"];
  std::string_view hhea = tables["hhea"];
  std::string_view maxp = tables["maxp"];
  // A missing table comes back from operator[] as an empty view, so it fails these size checks.
  if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6) return false;
  metrics->units_per_em = U16(head, 18);
  // A zero em is rejected, since every other figure is read in units of it.
  if (metrics->units_per_em == 0) return false;
  metrics->x_min = S16(head, 36);
  metrics->y_min = S16(head, 38);
  metrics->x_max = S16(head, 40);
  metrics->y_max = S16(head, 42);
  // Ascent and descent come from hhea, not from head or OS/2.
  metrics->ascent = S16(hhea, 4);
  metrics->descent = S16(hhea, 6);
  metrics->glyph_count = U16(maxp, 4);
  std::string_view os2 = tables["OS/2"];
  // The capital height is in OS/2 from its version 2 on; otherwise the ascent stands in.
  metrics->cap_height = os2.size() >= 90 && U16(os2, 0) >= 2 ? S16(os2, 88) : metrics->ascent;
  std::string_view post = tables["post"];
  if (post.size() >= 8) {
    // The italic angle is stored as 16.16 fixed point: 0xFFF40000 reads as -786432, which divided
    // by 65536 gives -12.0 degrees.
    metrics->italic_angle = static_cast<int32_t>(U32(post, 4)) / 65536.0;
  }
  return true;
}

}  // namespace zul
