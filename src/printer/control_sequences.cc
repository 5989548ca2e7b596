/*
 * Builds one buffer holding every marker's sequence back to back, with a 256-entry table of
 * offsets, lengths and style bits, so Of and StylesAfter are plain lookups.
 */
#include "printer/control_sequences.h"

namespace zul {

ControlSequences::ControlSequences(const PrinterProfile& profile) : profile_(profile) {
  auto add = [this](std::string_view sequence) {
    Entry entry;
    entry.offset = static_cast<uint32_t>(bytes_.size());
    entry.length = static_cast<uint32_t>(sequence.size());
    bytes_ += sequence;
    return entry;
  };
  entries_[kResetMarker] = add(ResetSequence(profile));
  for (const PrinterMode& mode : kPrinterModes) {
    if (mode.marker == 0) continue;
    Entry& entry = entries_[mode.marker];
    entry = add(profile[mode.slot]);
    if (mode.kind == ModeKind::kStyle) {
      entry.style = static_cast<uint8_t>(1U << StyleIndex(mode.style));
      entry.on = mode.on;
    }
  }
  // The zero padding keeps a copy of kReadable bytes from any entry's offset inside bytes_.
  bytes_.append(kReadable, '\0');
}

}  // namespace zul
