#ifndef ZUL_RUN_STATUS_WINDOW_H_
#define ZUL_RUN_STATUS_WINDOW_H_

#include <cstdint>
#include <string>

#include "printer/fault_handler.h"
#include "printer/page_state.h"
#include "run/session.h"

namespace zul {

// The small window at the bottom of the screen that shows the page and line being printed.
class StatusWindow {
 public:
  // Pushes and draws the window with its heading.
  explicit StatusWindow(Session& session);
  // Takes new counters. They reach the screen at most every frame interval, since nobody can
  // read faster than the screen is drawn; Flush puts the latest ones on the screen at once.
  void ShowCounters(const PageState& page);
  void Flush();
  // Puts these counters on the screen at once; later counters follow as usual.
  void ShowNow(const PageState& page);
  // Pops the window: the screen under it comes back.
  void Remove();

 private:
  void Write();

  Session& session_;
  bool pending_ = false;
  int16_t page_ = 0;
  int16_t line_ = 0;
  int64_t last_write_ = 0;
  int calls_since_clock_ = 0;
  bool written_ = false;
  int16_t written_page_ = 0;
  int16_t written_line_ = 0;
};

// The counters as the mask "##### / ###" shows them; wider numbers are written in full.
std::string FormatCounters(int16_t page, int16_t line);

// Shows where the printer stopped while the user is asked about a printer fault.
class StatusFaultHandler : public FaultHandler {
 public:
  explicit StatusFaultHandler(FaultHandler& prompt) : prompt_(prompt) {}
  void set_status(StatusWindow* status) { status_ = status; }
  void ShowPosition(const PageState& position) override {
    if (status_ != nullptr) status_->ShowNow(position);
  }
  bool Retry(Fault fault, std::string_view detail) override { return prompt_.Retry(fault, detail); }

 private:
  FaultHandler& prompt_;
  StatusWindow* status_ = nullptr;
};

}  // namespace zul

#endif  // ZUL_RUN_STATUS_WINDOW_H_
