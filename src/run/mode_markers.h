#ifndef ZUL_RUN_MODE_MARKERS_H_
#define ZUL_RUN_MODE_MARKERS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zul {

// A mode marker is a byte 0 followed by one of these codes; it stands in a printed line for a
// printer control sequence until the line is sent.
namespace marker {
inline constexpr uint8_t kItalicOff = 15;
inline constexpr uint8_t kItalicOn = 16;
inline constexpr uint8_t kReset = 17;
inline constexpr uint8_t kPitch10 = 18;
inline constexpr uint8_t kPitch12 = 19;
inline constexpr uint8_t kPitch17 = 20;
inline constexpr uint8_t kDoubleWidthOn = 21;
inline constexpr uint8_t kDoubleWidthOff = 22;
inline constexpr uint8_t kBoldOff = 28;
inline constexpr uint8_t kUnderlineOff = 29;
inline constexpr uint8_t kBoldOn = 30;
inline constexpr uint8_t kUnderlineOn = 31;
}  // namespace marker

// The printer modes asked for by attribute commands, kept for the whole run.
struct ModeMarkers {
  std::string PitchMarkers;  // pitch and double width
  std::string StyleMarkers;  // bold, underline, italic
  bool PitchChanged = false;
  bool StyleChanged = false;
  // Whether the last command for each mode switched it on; a reset leaves them alone.
  bool double_width = false;
  bool bold = false;
  bool underline = false;
  bool italic = false;
};

// Applies the letters of one attribute command ("@", "N", "E", "Q", "X", "B", "U", "I", in either
// case; others are skipped) from left to right. Both changed flags are cleared first.
void AttrCommand(std::string_view letters, ModeMarkers& modes);

// Takes the first marker with `code` out of a list of markers; false when there is none.
bool RemoveFirstMarker(std::string& markers, uint8_t code);

}  // namespace zul

#endif  // ZUL_RUN_MODE_MARKERS_H_
