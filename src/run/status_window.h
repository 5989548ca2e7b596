#ifndef ZUL_RUN_STATUS_WINDOW_H_
#define ZUL_RUN_STATUS_WINDOW_H_

#include <cstdint>
#include <string>

#include "run/page_state.h"
#include "session/session.h"

namespace zul {

// The small window at the bottom of the screen that shows the page and line being printed.
class StatusWindow {
 public:
  // Pushes and draws the window with its heading.
  explicit StatusWindow(Session& session);
  // Rewrites the counters; cells that would not change are left alone.
  void ShowCounters(const PageState& page);
  // Pops the window: the screen under it comes back.
  void Remove();

 private:
  Session& session_;
  bool shown_ = false;
  int16_t page_ = 0;
  int16_t line_ = 0;
};

// The counters as the mask "##### / ###" shows them; wider numbers are written in full.
std::string FormatCounters(int16_t page, int16_t line);

}  // namespace zul

#endif  // ZUL_RUN_STATUS_WINDOW_H_
