/*
 * Turns an attribute code into a palette entry and keeps a stack of entries, so that codes with
 * '+' and '-' nest.
 */
#include "screen/colour_scheme.h"

#include "util/ascii_text.h"

namespace zul {
namespace {

int16_t EntryFor(std::string_view upper) {
  bool u = upper.find('U') != std::string_view::npos;
  bool r = upper.find('R') != std::string_view::npos;
  bool n = upper.find('N') != std::string_view::npos;
  // U outranks R and N; "+rn" gives entry 3, and "+rh" gives entry 2.
  if (u) return 4;
  if (r) return n ? 3 : 2;
  return n ? 1 : 0;
}

}  // namespace

void ApplyAttrCode(const ScreenContext& screen, std::string_view code) {
  if (ConsistsOnlyOf(code, ' ')) return;
  std::string upper(code);
  for (char& c : upper) c = AsciiUpper(c);
  ColourState& colours = screen.colours;
  if (upper.find('+') != std::string::npos)
    colours.saved.push_back(static_cast<uint8_t>(colours.current));
  int16_t entry;
  // '-' ignores any letters and takes back the last saved entry, or entry 0 when none is saved.
  if (upper.find('-') != std::string::npos) {
    entry = 0;
    if (!colours.saved.empty()) {
      entry = colours.saved.back();
      colours.saved.pop_back();
    }
  } else {
    entry = EntryFor(upper);
  }
  const PaletteEntry& colour = screen.palette[static_cast<size_t>(entry)];
  screen.console.SetColour(colour.foreground, colour.background);
  colours.current = entry;
}

}  // namespace zul
