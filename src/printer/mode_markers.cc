#include "printer/mode_markers.h"

#include "util/ascii_text.h"

namespace zul {
namespace {

void AppendMarker(std::string& markers, uint8_t code) {
  markers.push_back('\0');
  markers.push_back(static_cast<char>(code));
}

void ChoosePitch(ModeMarkers& modes, uint8_t code) {
  for (const PrinterMode& mode : kPrinterModes) {
    if (mode.kind == ModeKind::kPitch) RemoveFirstMarker(modes.PitchMarkers, mode.marker);
  }
  AppendMarker(modes.PitchMarkers, code);
  modes.PitchChanged = true;
}

// Flips a switch. A style's marker for the new state replaces the last one given for that style;
// double width's on and off markers do not remove each other: the later one wins when the line is
// sent.
void Switch(ModeMarkers& modes, const PrinterMode& asked) {
  bool& on = modes.switched_on[StyleIndex(asked.style)];
  const PrinterMode& next = on ? *OffModeOf(asked.style) : *OnModeOf(asked.style);
  if (asked.kind == ModeKind::kStyle) {
    RemoveFirstMarker(modes.StyleMarkers, OffModeOf(asked.style)->marker);
    RemoveFirstMarker(modes.StyleMarkers, OnModeOf(asked.style)->marker);
    AppendMarker(modes.StyleMarkers, next.marker);
    modes.StyleChanged = true;
  } else {
    RemoveFirstMarker(modes.PitchMarkers, next.marker);
    AppendMarker(modes.PitchMarkers, next.marker);
    modes.PitchChanged = true;
  }
  on = !on;
}

}  // namespace

bool RemoveFirstMarker(std::string& markers, uint8_t code) {
  for (size_t i = 0; i + 1 < markers.size(); i += 2) {
    if (markers[i] == '\0' && static_cast<uint8_t>(markers[i + 1]) == code) {
      markers.erase(i, 2);
      return true;
    }
  }
  return false;
}

void AttrCommand(std::string_view letters, ModeMarkers& modes) {
  modes.PitchChanged = false;
  modes.StyleChanged = false;
  for (char letter : letters) {
    char upper = AsciiUpper(letter);
    if (upper == kResetLetter) {
      modes.PitchMarkers.clear();
      AppendMarker(modes.PitchMarkers, kResetMarker);
      modes.StyleMarkers.clear();
      modes.PitchChanged = true;
      modes.StyleChanged = true;
      continue;
    }
    const PrinterMode* mode = ModeOfLetter(upper);
    if (mode == nullptr) continue;
    if (mode->kind == ModeKind::kPitch) {
      ChoosePitch(modes, mode->marker);
    } else {
      Switch(modes, *mode);
    }
  }
}

}  // namespace zul
