#ifndef ZUL_PRINTER_PRINTER_OUTPUT_H_
#define ZUL_PRINTER_PRINTER_OUTPUT_H_

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/wait_watch.h"
#include "printer/control_sequences.h"
#include "printer/device_map.h"
#include "printer/fault_handler.h"
#include "printer/mode_markers.h"
#include "printer/output_device.h"
#include "printer/page_state.h"
#include "printer/printed_line.h"
#include "printer/printer_stream.h"
#include "printer/printer_target.h"
#include "util/page_ranges.h"

namespace zul {

// What the printer output works on. References only: the caller keeps them alive.
struct PrinterContext {
  FileSystem& files;                // the printer and print profiles
  PrinterDevices& devices;          // opens the port of the output device
  Clock& clock;                     // when waiting output is due
  const std::string& terminal_dir;  // where those files are
  TargetKinds kinds;                // the kinds of printer target, for the device section
  WaitWatch* watch = nullptr;       // ends a wait for the printer when the user abandons
  JobProgress* progress = nullptr;  // hears how the printer's job goes, where it tells
  std::span<const std::string> session_files = {};  // no printer may write these
};

// The printer side of one print run: the printed line being assembled, the printer modes, the
// page counters and the output device. Output is buffered; every printer fault goes to
// `faults` (see PrinterStream for what a retry and an abandon do). Faults surface at the end of
// some later call, at the latest in FinishOutput:
//   - AbandonRequested(): the user abandoned; nothing more reaches the printer, and the caller
//     ends the run.
//   - RestartNeeded(): the retry needs the listing again from its first byte, as a new job;
//     the caller calls Restart() and hands over the whole command file again.
// Columns stop at 32767 rather than wrap, so that a text placed far right does not pad every
// later text with 64 K blanks.
class PrinterOutput {
 public:
  PrinterOutput(const PrinterContext& context, FaultHandler& faults);

  // Opens the printer device of `device`. Opening faults are left to the port's writes to
  // report.
  void OpenOutputDevice(const OutputDevice& device);
  // Chooses the device from the output setting (see ChooseOutputDevice) and opens it.
  void OpenOutputDevice(std::string_view setting);

  // Places `text` at `column` (from 1, never left of what is already placed) on the printed
  // line; a `count` other than 0 sends the line followed by that many line ends. Inline: it runs
  // for every text of a listing, and nearly every text joins a line already begun with nothing to
  // do before it but the blanks up to its column.
  [[gnu::always_inline]] void PrintText(int16_t column, std::string_view text, int16_t count) {
    if (plain_ && !line_.blank()) {
      MoveTo(column);
      line_.AppendText(text);
      page_.column = AddColumns(page_.column, text.size());
    } else {
      PlaceText(column, text);
    }
    if (count != 0) SendLine(count);
  }

  // An attribute command: the letters after "*", trimmed, in either case.
  void AttrCommand(std::string_view letters);

  // Sets the fill for the next text: it is to end at column `width`, filled with `text`.
  void SetFill(int16_t width, std::string_view text);

  // A PAGE command: the page ends (when lines were sent on it) with the new length.
  void StartPage(int16_t length);
  // Ends the current page: the pending printed line, then a form feed for a length of 66,
  // otherwise line ends up to the page length.
  void EndPage();
  // Ends the last page, closes the device and confirms delivery; after an abandon, nothing.
  void FinishOutput();
  // Sends everything waiting now, faults handled as while printing; for callers that want the
  // faults of the last lines to show before they change the screen.
  void SendWaitingOutput();

  const PageState& page_state() const { return page_; }
  // Where the printer has got to, as far as its port tells (see PrinterStream).
  PageState PrinterAt() const { return stream_.PrinterPosition(); }
  // The printer's code, name ("lpt1:") and where it leads, once the device is open.
  const OutputDevice& device() const { return device_; }
  // Pages begun and line ends sent with printed lines; after an abandon they may count lines
  // that never reached the printer.
  int64_t pages_sent() const { return pages_sent_; }
  int64_t lines_sent() const { return lines_sent_; }
  bool AbandonRequested() const { return stream_.abandoned(); }
  // Gives the listing up as Esc does, for a reason of the run's own: nothing more is sent and
  // the printer's job is ended.
  void Abandon() { stream_.Abandon(); }
  void ClearAbandonRequested() { stream_.ClearAbandoned(); }
  // Where the printer stopped when the user abandoned.
  const PageState& StoppedAt() const { return stream_.stopped_at(); }
  bool RestartNeeded() const { return stream_.restart_needed(); }
  // Changes whenever waiting output was sent: faults and new counters can show only then.
  uint64_t sendings() const { return stream_.sendings(); }
  // Back to the state after OpenOutputDevice, on the same device, for the listing's new job.
  void Restart();
  // Only the pages of `pages` (null: all) reach the printer, each as it would in the whole
  // listing: the pages before are worked out but not sent, and a printer reset among them goes
  // out before the first page sent. The caller keeps `pages` alive.
  void SelectPages(const PageRanges* pages) { pages_ = pages; }
  // Ends the last page of one set of the listing and begins the next set in the same job, in the
  // state of the listing's start.
  void NextCopy();

  // For tests.
  const ModeMarkers& modes() const { return modes_; }

 private:
  // Back to the first line of the listing, with the printer's modes as a new job has them.
  void StartListingAgain();
  static int16_t AddColumns(int16_t column, size_t more) {
    return static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(column) + more, INT16_MAX));
  }
  // Blanks up to `column`, unless the line is already there or past it.
  void MoveTo(int16_t column) {
    if (column > page_.column + 1) {
      line_.AppendBlanks(static_cast<size_t>(column - page_.column - 1));
      page_.column = static_cast<int16_t>(column - 1);
    }
  }
  // What PrintText does before sending, for any text: the profile loaded once, the job named,
  // the mode markers the line needs, the fill.
  void PlaceText(int16_t column, std::string_view text);
  void LoadProfile();
  // Places the fill after `text`, already placed; returns the width of both. Apart from
  // PlaceText, which runs for the first text of every line and should need no stack objects of
  // its own.
  [[gnu::noinline]] size_t PlaceFill(std::string_view text);
  void NameJobAfter(std::string_view text);
  void SendLine(int16_t count);
  // Whether the current page is one of those selected.
  bool PageSelected() const {
    return pages_ == nullptr || pages_->Contains(page_.page > 0 ? page_.page : 1);
  }
  // A line of a page not selected: counted, never sent.
  void SkipLine(int16_t count);
  // The reset of a page not selected, before the first line sent after it.
  void SendDroppedReset();
  void Settle() { stream_.FlushIfDue(page_); }

  PrinterContext context_;
  PrinterStream stream_;
  OutputDevice device_;
  int64_t pages_sent_ = 0;
  int64_t lines_sent_ = 0;
  PageState page_;
  ControlSequences sequences_;
  PrintedLine line_{sequences_};
  ModeMarkers modes_;
  bool named_ = false;  // the job has its name, from the first printed text
  // Nothing to do before a text on a line already begun but placing it: the profile is loaded,
  // the job named, no mode changed and no fill waiting since the last text.
  bool plain_ = false;
  int16_t fill_width_ = 0;
  std::string fill_text_;
  const PageRanges* pages_ = nullptr;
  bool reset_placed_ = false;   // the printed line holds the printer reset
  bool reset_dropped_ = false;  // a reset was on a page not sent
  int16_t wanted_key_ = 0;      // the printer block the device code asks for
  int16_t printer_key_ = 0;     // the printer block loaded
};

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_OUTPUT_H_
