#ifndef ZUL_PRINTER_PRINTER_OUTPUT_H_
#define ZUL_PRINTER_PRINTER_OUTPUT_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/wait_watch.h"
#include "printer/device_map.h"
#include "printer/fault_handler.h"
#include "printer/line_translation.h"
#include "printer/mode_markers.h"
#include "printer/output_device.h"
#include "printer/page_state.h"
#include "printer/printed_line.h"
#include "printer/printer_stream.h"
#include "printer/printer_target.h"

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
  // line; a `count` other than 0 sends the line followed by that many line ends.
  void PrintText(int16_t column, std::string_view text, int16_t count);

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
  void ClearAbandonRequested() { stream_.ClearAbandoned(); }
  // Where the printer stopped when the user abandoned.
  const PageState& StoppedAt() const { return stream_.stopped_at(); }
  bool RestartNeeded() const { return stream_.restart_needed(); }
  // Changes whenever waiting output was sent: faults and new counters can show only then.
  uint64_t sendings() const { return stream_.sendings(); }
  // Back to the state after OpenOutputDevice, on the same device, for the listing's new job.
  void Restart();

  // For tests.
  std::string_view line_buffer() const { return line_.bytes(); }
  const ModeMarkers& modes() const { return modes_; }

 private:
  // The device code is fixed for the run, so this loads at most once; the check is inline, as it
  // comes with every text.
  void LoadProfileIfNeeded() {
    if (wanted_key_ != printer_key_) LoadProfile();
  }
  void LoadProfile();
  // Places the fill after `text`, already placed; returns the width of both. Apart from
  // PrintText, which runs for every text and should need no stack objects of its own.
  [[gnu::noinline]] size_t PlaceFill(std::string_view text);
  void NameJobAfter(std::string_view text);
  void SendLine(int16_t count);
  void Settle() { stream_.FlushIfDue(page_); }

  PrinterContext context_;
  PrinterStream stream_;
  OutputDevice device_;
  int64_t pages_sent_ = 0;
  int64_t lines_sent_ = 0;
  PageState page_;
  PrintedLine line_;
  ModeMarkers modes_;
  bool named_ = false;  // the job has its name, from the first printed text
  int16_t fill_width_ = 0;
  std::string fill_text_;
  int16_t wanted_key_ = 0;   // the printer block the device code asks for
  int16_t printer_key_ = 0;  // the printer block loaded
  ControlSequences sequences_;
};

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_OUTPUT_H_
