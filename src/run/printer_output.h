#ifndef ZUL_RUN_PRINTER_OUTPUT_H_
#define ZUL_RUN_PRINTER_OUTPUT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "run/fault_handler.h"
#include "run/line_translation.h"
#include "run/mode_markers.h"
#include "run/page_state.h"
#include "run/printed_line.h"
#include "run/printer_stream.h"
#include "session/session.h"

namespace zul {

// The printer side of one print run: the printed line being assembled, the printer modes, the
// page counters and the output device. Output is buffered; the device gets exactly the bytes
// that writing every unit on its own would give it, faults included (see PrinterStream).
// A printer fault while a line is sent goes to `faults`; when the user abandons,
// AbandonRequested() turns true at the end of some later call, at the latest in FinishOutput,
// and the counters and line buffer then stand as they did right after the abandoned line.
class PrinterOutput {
 public:
  PrinterOutput(Session& session, FaultHandler& faults);

  // Chooses the device code from the first character of the output setting and opens the
  // printer device it names. Opening faults are left to the port's writes to report.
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
  // otherwise line ends up to the page length. Faults here are ignored.
  void EndPage();
  // Ends the last page and closes the device.
  void FinishOutput();
  // Sends everything waiting now, faults handled as while printing; for callers that want the
  // faults of the last lines to show before they change the screen.
  void SendWaitingOutput();

  const PageState& page_state() const { return page_; }
  // The printer's name ("lpt1:") and where it leads, once the device is open.
  const std::string& device_name() const { return device_name_; }
  const DeviceTarget& device_target() const { return device_target_; }
  // Pages begun and line ends sent with printed lines; after an abandon they may count lines
  // that never reached the printer.
  int64_t pages_sent() const { return pages_sent_; }
  int64_t lines_sent() const { return lines_sent_; }
  char device_code() const { return device_code_; }
  bool AbandonRequested() const { return stream_.abandoned(); }
  void ClearAbandonRequested() { stream_.ClearAbandoned(); }

  // For tests.
  std::string_view line_buffer() const { return line_.bytes(); }
  const ModeMarkers& modes() const { return modes_; }

 private:
  void LoadProfileIfNeeded();
  void SendLine(int16_t count);
  // Lets waiting output go when it is due, and takes over the state of an abandoned line.
  void Settle();

  Session& session_;
  PrinterStream stream_;
  char device_code_ = ' ';
  std::string device_name_;
  DeviceTarget device_target_;
  int64_t pages_sent_ = 0;
  int64_t lines_sent_ = 0;
  PageState page_;
  PrintedLine line_;
  ModeMarkers modes_;
  int16_t fill_width_ = 0;
  std::string fill_text_;
  int16_t wanted_key_ = 0;   // the printer block the device code asks for
  int16_t printer_key_ = 0;  // the printer block loaded
  ControlSequences sequences_;
};

}  // namespace zul

#endif  // ZUL_RUN_PRINTER_OUTPUT_H_
