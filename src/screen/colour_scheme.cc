#include "screen/colour_scheme.h"

namespace zul {
namespace {

int16_t EntryFor(std::string_view upper) {
  bool u = upper.find('U') != std::string_view::npos;
  bool r = upper.find('R') != std::string_view::npos;
  bool n = upper.find('N') != std::string_view::npos;
  if (u) return 4;
  if (r) return n ? 3 : 2;
  return n ? 1 : 0;
}

}  // namespace

bool ConsistsOnlyOf(std::string_view text, unsigned char code) {
  for (unsigned char c : text) {
    if (c != code) return false;
  }
  return true;
}

void ApplyAttrCode(Session& session, std::string_view code) {
  if (ConsistsOnlyOf(code, ' ')) return;
  std::string upper(code);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  ColourState& colours = session.colours;
  if (upper.find('+') != std::string::npos)
    colours.saved.push_back(static_cast<uint8_t>(colours.current));
  int16_t entry;
  if (upper.find('-') != std::string::npos) {
    entry = 0;
    if (!colours.saved.empty()) {
      entry = colours.saved.back();
      colours.saved.pop_back();
    }
  } else {
    entry = EntryFor(upper);
  }
  const PaletteEntry& colour = session.settings.Palette[static_cast<size_t>(entry)];
  session.platform.console.SetColour(colour.foreground, colour.background);
  colours.current = entry;
}

}  // namespace zul
