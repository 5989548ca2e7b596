#include "render/page_interpreter.h"

namespace zul {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kFormFeed = '\f';

// Nothing is drawn this far right of the left edge: no sheet is that wide, and a stream without
// line ends must not grow a run without bound.
constexpr int kRightLimit = 20 * kUnitsPerInch;

bool Printable(unsigned char byte) { return byte >= 32 && byte != 127; }

}  // namespace

PageInterpreter::PageInterpreter(const PrinterProfile& profile, PageSink& sink)
    : profile_(profile), sink_(sink) {
  for (const std::string& sequence : profile_) {
    if (!sequence.empty()) starts_sequence_[static_cast<unsigned char>(sequence[0])] = true;
  }
}

void PageInterpreter::Feed(std::string_view bytes) {
  base_ = fed_ - held_.size();
  fed_ += bytes.size();
  if (held_.empty()) {
    Process(bytes, false);
    return;
  }
  // Rare: only where a sequence straddles two writes.
  std::string joined = std::move(held_);
  held_.clear();
  joined.append(bytes);
  Process(joined, false);
}

void PageInterpreter::Finish() {
  base_ = fed_ - held_.size();
  std::string rest = std::move(held_);
  held_.clear();
  Process(rest, true);
  FlushRun();
  page_ended_at_ = fed_;
  if (page_used_) EndPage();
}

PageInterpreter::Match PageInterpreter::MatchAt(std::string_view bytes, bool finishing,
                                                size_t* length, ProfileSlot* slot) const {
  Match match = Match::kNone;
  *length = 0;
  // In slot order: of two equal sequences the earlier slot wins.
  for (size_t s = 0; s < kProfileSlots; ++s) {
    const std::string& sequence = profile_.sequences[s];
    if (sequence.empty()) continue;
    if (bytes.size() < sequence.size()) {
      // A longer sequence might still arrive, and it would win over a shorter one.
      if (!finishing && std::string_view(sequence).starts_with(bytes)) return Match::kNeedMore;
      continue;
    }
    if (sequence.size() > *length && bytes.starts_with(sequence)) {
      match = Match::kSequence;
      *length = sequence.size();
      *slot = static_cast<ProfileSlot>(s);
    }
  }
  return match;
}

void PageInterpreter::Process(std::string_view bytes, bool finishing) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (starts_sequence_[byte]) {
      size_t length = 0;
      ProfileSlot slot = ProfileSlot::kPageStart;
      Match match = MatchAt(bytes.substr(i), finishing, &length, &slot);
      if (match == Match::kNeedMore) {
        held_.assign(bytes.substr(i));
        return;
      }
      if (match == Match::kSequence) {
        ApplySlot(slot);
        i += length;
        continue;
      }
    }
    if (byte == kCarriageReturn) {
      FlushRun();
      x_ = 0;
    } else if (byte == kLineFeed) {
      page_ended_at_ = base_ + i + 1;
      LineFeed();
    } else if (byte == kFormFeed) {
      page_ended_at_ = base_ + i + 1;
      EndPage();
    } else if (Printable(byte)) {
      PrintByte(static_cast<char>(byte));
    }
    ++i;
  }
}

void PageInterpreter::ApplySlot(ProfileSlot slot) {
  FlushRun();
  const PrinterMode& mode = ModeOfSlot(slot);
  switch (mode.style) {
    case PrinterStyle::kPitch:
      // Whole units per character: pitch 17, which is 120/7 characters per inch, gives 7.
      advance_ = kUnitsPerInch / mode.pitch;
      break;
    case PrinterStyle::kDoubleWidth:
      double_width_ = mode.on;
      break;
    case PrinterStyle::kBold:
      bold_ = mode.on;
      break;
    case PrinterStyle::kUnderline:
      underline_ = mode.on;
      break;
    case PrinterStyle::kItalic:
      italic_ = mode.on;
      break;
    case PrinterStyle::kPageStart:
      break;  // the printer is at the top of a form already
  }
}

int PageInterpreter::Advance() const { return double_width_ ? 2 * advance_ : advance_; }

void PageInterpreter::PrintByte(char byte) {
  page_used_ = true;
  if (x_ >= kRightLimit) return;
  if (byte == ' ' && !underline_) {
    // Blanks only move the head; a wide gap ends the run so that no blank glyphs are drawn.
    if (run_.empty()) {
      x_ += Advance();
      return;
    }
    ++run_blanks_;
  } else if (run_blanks_ > 1) {
    FlushRun();
  } else {
    run_blanks_ = 0;
  }
  if (run_.empty()) {
    run_style_.line = line_;
    run_style_.x = x_;
    run_style_.advance = Advance();
    run_style_.double_width = double_width_;
    run_style_.bold = bold_;
    run_style_.underline = underline_;
    run_style_.italic = italic_;
  }
  run_.push_back(byte);
  x_ += Advance();
}

void PageInterpreter::FlushRun() {
  if (run_.empty()) return;
  // Blanks at the end of a run were counted into x_ already; they need no drawing.
  run_.resize(run_.size() - static_cast<size_t>(run_blanks_));
  run_style_.text = run_;
  sink_.DrawText(run_style_);
  run_.clear();
  run_blanks_ = 0;
}

void PageInterpreter::LineFeed() {
  FlushRun();
  page_used_ = true;
  if (++line_ >= kLinesPerPage) EndPage();
}

void PageInterpreter::EndPage() {
  FlushRun();
  sink_.EndPage();
  line_ = 0;
  x_ = 0;
  page_used_ = false;
}

}  // namespace zul
