/*
 * Turns placed text, attribute commands, fills and page commands into the bytes of the print
 * stream. Text gathers in line_ together with the markers of modes_; SendLine translates it and
 * adds the page start before a page's first sent line, and EndPage fills out the page with a form
 * feed or line ends. When pages_ is set, lines of unselected pages are cleared instead of sent,
 * and a reset marker they held is sent before the next selected output. The profile is loaded at
 * the first text placed after the device's key changes.
 */
#include "printer/printer_output.h"

#include <algorithm>

#include "printer/line_text.h"
#include "printer/printer_profile.h"
#include "settings/session_files.h"
#include "util/ascii_text.h"

namespace zul {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeed = "\f";
// A page of this length ends with one form feed instead of line ends.
constexpr int16_t kFormFeedLength = 66;

// Adds in 64 bits and clamps, so a count sticks at INT32_MAX instead of wrapping: INT32_MAX + 5
// stays INT32_MAX.
int32_t AddCount(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

}  // namespace

PrinterOutput::PrinterOutput(const PrinterContext& context, FaultHandler& faults)
    : context_(context), stream_(context.clock, faults, context.watch, context.progress) {}

void PrinterOutput::OpenOutputDevice(const OutputDevice& device) {
  device_ = device;
  // Only the key is taken here; PlaceText loads the profile once it differs from printer_key_.
  wanted_key_ = PrinterKey(device_.code);
  plain_ = false;
  page_.page = 0;
  const PortContext ports{context_.clock,        context_.devices,      context_.files,
                          context_.terminal_dir, device_.code,          stream_.port_watch(),
                          context_.progress,     context_.session_files};
  stream_.Attach(context_.devices.Open(device_.target, ports));
}

void PrinterOutput::OpenOutputDevice(std::string_view setting) {
  OpenOutputDevice(
      ChooseOutputDevice(setting, context_.files, context_.terminal_dir, context_.kinds));
}

void PrinterOutput::Restart() {
  // Unlike NextCopy, no page end is sent and the sent counters go back to zero.
  StartListingAgain();
  pages_sent_ = 0;
  lines_sent_ = 0;
  stream_.Restarted();
}

void PrinterOutput::LoadProfile() {
  // Taken before loading, so later PlaceText calls compare equal and do not load again.
  printer_key_ = wanted_key_;
  sequences_ = ControlSequences(LoadPrinterProfile(
      context_.files, context_.terminal_dir + kPrinterProfileName, device_.code));
}

void PrinterOutput::NameJobAfter(std::string_view text) {
  // A person recognises a listing in a print queue by its first words.
  constexpr size_t kLongestName = 80;
  std::string name;
  for (char c : text) name += PrintsAsBlank(c) ? ' ' : c;
  name = std::string(TrimBlanks(name).substr(0, kLongestName));
  // Blank text leaves named_ false, so the next text placed is tried as the name.
  if (name.empty()) return;
  named_ = true;
  stream_.NameJob(WithoutTrailingBlanks(name));
}

void PrinterOutput::PlaceText(int16_t column, std::string_view text) {
  if (wanted_key_ != printer_key_) LoadProfile();
  if (!named_) NameJobAfter(text);
  bool was_blank = line_.blank();
  // Pitch markers go at a line's start, or mid-line as soon as a pitch changes.
  if ((was_blank || modes_.PitchChanged) && !modes_.PitchMarkers.empty()) {
    line_.AppendMarkers(modes_.PitchMarkers);
    // The reset goes out once, with the first line after it.
    if (RemoveFirstMarker(modes_.PitchMarkers, kResetMarker)) reset_placed_ = true;
  }
  modes_.PitchChanged = false;
  MoveTo(column);
  if (was_blank) {
    // A line's style starts at its first non-blank character; control bytes count as blanks.
    size_t lead = 0;
    while (lead < text.size() && PrintsAsBlank(text[lead])) ++lead;
    // The leading blanks go before the markers, so the style starts right at the first shown byte,
    // and they count in the column.
    line_.AppendBlanks(lead);
    line_.AppendMarkers(modes_.StyleMarkers);
    line_.AppendMarkers(modes_.PitchMarkers);
    text.remove_prefix(lead);
    page_.column = AddColumns(page_.column, lead);
    modes_.StyleChanged = false;
  } else if (modes_.StyleChanged) {
    line_.AppendMarkers(modes_.StyleMarkers);
    line_.AppendMarkers(modes_.PitchMarkers);
    modes_.StyleChanged = false;
  }
  line_.AppendText(text);
  // With a fill pending, the column moves by the filled length, the text included.
  page_.column = AddColumns(page_.column, fill_text_.empty() ? text.size() : PlaceFill(text));
  plain_ = named_;
}

size_t PrinterOutput::PlaceFill(std::string_view text) {
  // The pattern is not blanked: it reaches the printer as it was given.
  std::string filled(text);
  // AppendFill extends a copy of the text; only the part past the text is placed, raw, since the
  // text itself was already appended blanked.
  AppendFill(filled, fill_width_, fill_text_, page_.column);
  line_.AppendRaw(std::string_view(filled).substr(text.size()));
  // A fill serves one text only.
  fill_text_.clear();
  fill_width_ = 0;
  return filled.size();
}

void PrinterOutput::SendLine(int16_t count) {
  if (pages_ != nullptr) {
    if (!PageSelected()) {
      SkipLine(count);
      return;
    }
    SendDroppedReset();
  }
  stream_.BeginLine(page_);
  // A line count of 0 means nothing was sent on this page yet, so the page start goes first.
  if (page_.line == 0) {
    stream_.Add(sequences_[ProfileSlot::kPageStart]);
    ++pages_sent_;
  }
  if (count > 0) lines_sent_ += count;
  // A count of 0 or less sends the line with no line end.
  stream_.Add(line_.Translated(count));
  line_.Clear();
  // The reset placed on this line has now gone out.
  reset_placed_ = false;
  page_.line = AddCount(page_.line, count);
  page_.column = 0;
  Settle();
}

void PrinterOutput::SkipLine(int16_t count) {
  // A reset placed on a skipped line is kept owing, so it reaches the printer before the next
  // selected output.
  reset_dropped_ = reset_dropped_ || reset_placed_;
  reset_placed_ = false;
  line_.Clear();
  page_.line = AddCount(page_.line, count);
  page_.column = 0;
}

void PrinterOutput::SendDroppedReset() {
  if (!reset_dropped_) return;
  reset_dropped_ = false;
  stream_.BeginLine(page_);
  stream_.Add(sequences_.Of(kResetMarker));
}

void PrinterOutput::NextCopy() {
  // The counters of sent pages and lines are kept across copies.
  EndPage();
  StartListingAgain();
  Settle();
}

void PrinterOutput::StartListingAgain() {
  page_ = PageState{};
  line_.Clear();
  modes_ = ModeMarkers{};
  fill_width_ = 0;
  fill_text_.clear();
  plain_ = false;
  reset_placed_ = false;
  reset_dropped_ = false;
}

void PrinterOutput::AttrCommand(std::string_view letters) {
  zul::AttrCommand(letters, modes_);
  plain_ = false;
}

void PrinterOutput::SetFill(int16_t width, std::string_view text) {
  fill_width_ = width;
  fill_text_ = text;
  plain_ = false;
}

void PrinterOutput::StartPage(int16_t length) {
  page_.length = length;
  // A page on which nothing was sent is not ended, so a PAGE at the top adds no empty page.
  if (page_.line > 0) EndPage();
  page_.page = AddCount(page_.page, 1);
  page_.line = 0;
  // Text still pending on a page where nothing was sent begins the new page's first line; its
  // characters stay placed, so later columns are measured after them.
  if (line_.empty()) page_.column = 0;
  Settle();
}

void PrinterOutput::EndPage() {
  if (pages_ != nullptr) {
    if (!PageSelected()) {
      reset_dropped_ = reset_dropped_ || reset_placed_;
      reset_placed_ = false;
      line_.Clear();
      return;
    }
    SendDroppedReset();
  }
  stream_.BeginLine(page_);
  // The pending line goes out like a sent line without its page start and line ends.
  if (!line_.empty()) {
    stream_.Add(line_.Translated(0));
    line_.Clear();
    reset_placed_ = false;
  }
  if (page_.length == kFormFeedLength) {
    stream_.Add(kFormFeed);
    return;
  }
  for (int64_t line = int64_t{page_.line} + 1; line <= page_.length; ++line) stream_.Add(kLineEnd);
}

void PrinterOutput::FinishOutput() {
  // A fault still hidden in the waiting output decides whether the last page ends at all.
  SendWaitingOutput();
  // An abandoned or restarting run gets no page end and no close.
  if (AbandonRequested() || RestartNeeded()) return;
  EndPage();
  stream_.Close(page_);
}

void PrinterOutput::SendWaitingOutput() { stream_.Flush(page_); }

}  // namespace zul
