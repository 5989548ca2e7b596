#ifndef ZUL_RUN_STATUS_WINDOW_H_
#define ZUL_RUN_STATUS_WINDOW_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "printer/fault_handler.h"
#include "printer/page_state.h"
#include "screen/screen_context.h"

namespace zul {

// The small window at the bottom of the screen that shows the page and line being printed.
class StatusWindow {
 public:
  // Counters are drawn at most every frame interval on `clock`.
  StatusWindow(const ScreenContext& screen, Clock& clock) : screen_(screen), clock_(clock) {}
  // Pushes and draws the window with its heading.
  void Show();
  // Takes new counters. They reach the screen at most every frame interval, since nobody can
  // read faster than the screen is drawn; Flush puts the latest ones on the screen at once.
  void ShowCounters(const PageState& page);
  void Flush();
  // Puts these counters on the screen at once; later counters follow as usual.
  void ShowNow(const PageState& page);
  // Puts `text` (at most 11 characters) where the counters stand, at once; the next counters
  // that reach the screen replace it.
  void ShowText(std::string_view text);
  // Pops the window: the screen under it comes back.
  void Remove();

 private:
  void Write();

  ScreenContext screen_;
  Clock& clock_;
  bool pending_ = false;
  int32_t page_ = 0;
  int32_t line_ = 0;
  int64_t last_write_ = 0;
  int calls_since_clock_ = 0;
  bool written_ = false;
  int32_t written_page_ = 0;
  int32_t written_line_ = 0;
};

// The counters as the mask "##### / ###" shows them; wider numbers are written in full.
std::string FormatCounters(int32_t page, int32_t line);

// Shows in `status` where the printer stopped, then lets `next` answer the fault.
class StatusFaultHandler : public FaultHandler {
 public:
  StatusFaultHandler(StatusWindow& status, FaultHandler& next) : status_(status), next_(next) {}
  FaultAnswer Handle(const PrinterFault& fault) override {
    status_.ShowNow(fault.position);
    return next_.Handle(fault);
  }

 private:
  StatusWindow& status_;
  FaultHandler& next_;
};

}  // namespace zul

#endif  // ZUL_RUN_STATUS_WINDOW_H_
