#ifndef ZUL_RENDER_PAGE_INTERPRETER_H_
#define ZUL_RENDER_PAGE_INTERPRETER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "printer/printer_profile.h"
#include "render/page_canvas.h"

namespace zul {

// Reads the byte stream a printer would get and tells `sink` what the printer would put on paper.
// Every non-empty sequence of `profile` switches the mode of its slot (the longest one wins where
// several match; PageStart changes nothing); CR returns to the left edge, LF moves down a line,
// FF ends the page, and so does the 66th line of a page; code page 850 bytes 32 to 126 and 128
// to 255 print; every other byte is dropped. Modes stay set across lines and pages, as on a
// printer. Memory stays bounded: a page is handed on as it is drawn.
class PageInterpreter {
 public:
  PageInterpreter(const PrinterProfile& profile, PageSink& sink);

  // Takes the next bytes; a sequence may be split across calls.
  void Feed(std::string_view bytes);
  // The stream has ended: bytes held back as the start of a sequence print or drop as plain
  // bytes, and a page with anything on it ends.
  void Finish();
  // Where in the stream the last page ended: the count of bytes up to and including the one
  // that ended it (for the sink, while it hears of the page's end).
  uint64_t page_ended_at() const { return page_ended_at_; }

 private:
  enum class Match { kNone, kSequence, kNeedMore };
  Match MatchAt(std::string_view bytes, bool finishing, size_t* length, ProfileSlot* slot) const;
  void Process(std::string_view bytes, bool finishing);
  void ApplySlot(ProfileSlot slot);
  void PrintByte(char byte);
  void LineFeed();
  void EndPage();
  void FlushRun();
  int Advance() const;

  const PrinterProfile profile_;  // a copy: callers often hand in a temporary
  PageSink& sink_;
  std::array<bool, 256> starts_sequence_{};
  std::string held_;   // the start of a sequence whose rest has not arrived yet
  uint64_t fed_ = 0;   // bytes of the stream fed so far
  uint64_t base_ = 0;  // where in the stream the bytes being processed begin
  uint64_t page_ended_at_ = 0;

  int advance_ = 12;  // pitch 10
  bool double_width_ = false;
  bool bold_ = false;
  bool underline_ = false;
  bool italic_ = false;

  int line_ = 0;
  int x_ = 0;
  bool page_used_ = false;

  // Text waiting to be drawn: consecutive bytes in one style on one line.
  std::string run_;
  PrintedText run_style_;
  int run_blanks_ = 0;  // trailing blanks of run_
};

}  // namespace zul

#endif  // ZUL_RENDER_PAGE_INTERPRETER_H_
