/*
 * Keeps the printer modes that attribute commands ask for, as strings of two-byte markers: a byte
 * 0, then a code. PitchMarkers holds the reset, pitch and double-width markers, and StyleMarkers
 * holds bold, underline and italic. AttrCommand applies the letters in order and edits the lists
 * so that each mode keeps only its latest markers. The changed flags tell which list this command
 * touched.
 */
#include "run/mode_markers.h"

#include "util/ascii_text.h"

namespace zul {
namespace {

void AppendMarker(std::string& markers, uint8_t code) {
  markers.push_back('\0');
  markers.push_back(static_cast<char>(code));
}

// Each pitch code is removed at most once, so one pitch marker remains as long as the list held at
// most one of each. After "@" then "N" the list is [reset][pitch 10]; a later "E" makes it
// [reset][pitch 12].
void ChoosePitch(ModeMarkers& modes, uint8_t code) {
  RemoveFirstMarker(modes.PitchMarkers, marker::kPitch10);
  RemoveFirstMarker(modes.PitchMarkers, marker::kPitch12);
  RemoveFirstMarker(modes.PitchMarkers, marker::kPitch17);
  AppendMarker(modes.PitchMarkers, code);
  modes.PitchChanged = true;
}

// Switches a style: the marker for the new state replaces the last one given for that style.
void SwitchStyle(ModeMarkers& modes, bool& on, uint8_t on_code, uint8_t off_code) {
  // For example, with bold off, "B" appends kBoldOn and sets bold. A second "B" removes that
  // kBoldOn and appends kBoldOff.
  RemoveFirstMarker(modes.StyleMarkers, off_code);
  RemoveFirstMarker(modes.StyleMarkers, on_code);
  AppendMarker(modes.StyleMarkers, on ? off_code : on_code);
  on = !on;
  modes.StyleChanged = true;
}

}  // namespace

bool RemoveFirstMarker(std::string& markers, uint8_t code) {
  // Stepping by two keeps the scan on pair boundaries. A lone trailing byte is never examined.
  for (size_t i = 0; i + 1 < markers.size(); i += 2) {
    if (markers[i] == '\0' && static_cast<uint8_t>(markers[i + 1]) == code) {
      markers.erase(i, 2);
      return true;
    }
  }
  return false;
}

void AttrCommand(std::string_view letters, ModeMarkers& modes) {
  // Cleared before any letter, so the flags describe this command alone.
  modes.PitchChanged = false;
  modes.StyleChanged = false;
  for (char letter : letters) {
    switch (AsciiUpper(letter)) {
      // The on/off booleans survive a reset. So after "B" then "@", a further "B" appends
      // kBoldOff.
      case '@':
        modes.PitchMarkers.clear();
        AppendMarker(modes.PitchMarkers, marker::kReset);
        modes.StyleMarkers.clear();
        modes.PitchChanged = true;
        modes.StyleChanged = true;
        break;
      case 'N':
        ChoosePitch(modes, marker::kPitch10);
        break;
      case 'E':
        ChoosePitch(modes, marker::kPitch12);
        break;
      case 'Q':
        ChoosePitch(modes, marker::kPitch17);
        break;
      case 'X': {
        // On and off markers do not remove each other: the later one wins when the line is sent.
        uint8_t code = modes.double_width ? marker::kDoubleWidthOff : marker::kDoubleWidthOn;
        // Tracing three "X" from off: the first gives [on]. The second gives [on][off]. The third
        // removes the on and appends it, giving [off][on]. Pitch letters never remove these
        // markers.
        RemoveFirstMarker(modes.PitchMarkers, code);
        AppendMarker(modes.PitchMarkers, code);
        modes.double_width = !modes.double_width;
        modes.PitchChanged = true;
        break;
      }
      case 'B':
        SwitchStyle(modes, modes.bold, marker::kBoldOn, marker::kBoldOff);
        break;
      case 'U':
        SwitchStyle(modes, modes.underline, marker::kUnderlineOn, marker::kUnderlineOff);
        break;
      case 'I':
        SwitchStyle(modes, modes.italic, marker::kItalicOn, marker::kItalicOff);
        break;
      // Any other letter is skipped and sets no flag.
      default:
        break;
    }
  }
}

}  // namespace zul
