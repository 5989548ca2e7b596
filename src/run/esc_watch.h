#ifndef ZUL_RUN_ESC_WATCH_H_
#define ZUL_RUN_ESC_WATCH_H_

#include <string>

#include "console/console.h"
#include "platform/wait_watch.h"
#include "popups/key_state.h"

namespace zul {

// Lets the user end a wait for the printer with Esc. Other keys typed meanwhile are kept as
// type-ahead (in `keys`) for the next key wait. An input that has ended abandons nothing: a batch
// job keeps waiting for a slow printer as long as the printer makes progress. A wait for the
// printer's turn is told to the log with `waiting_line`.
class EscWatch : public WaitWatch {
 public:
  EscWatch(Console& console, KeyState& keys, std::string waiting_line = {})
      : console_(console), keys_(keys), waiting_line_(std::move(waiting_line)) {}
  bool Abandoned() override;
  void Waiting() override;

 private:
  Console& console_;
  KeyState& keys_;
  std::string waiting_line_;
};

}  // namespace zul

#endif  // ZUL_RUN_ESC_WATCH_H_
