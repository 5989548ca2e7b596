#ifndef ZUL_RUN_ESC_WATCH_H_
#define ZUL_RUN_ESC_WATCH_H_

#include "console/console.h"
#include "platform/wait_watch.h"
#include "popups/key_state.h"

namespace zul {

// Lets the user end a wait for the printer with Esc. Other keys typed meanwhile are kept as
// type-ahead (in `keys`) for the next key wait. An input that has ended abandons nothing: a batch
// job keeps waiting for a slow printer as long as the printer makes progress.
class EscWatch : public WaitWatch {
 public:
  EscWatch(Console& console, KeyState& keys) : console_(console), keys_(keys) {}
  bool Abandoned() override;

 private:
  Console& console_;
  KeyState& keys_;
};

}  // namespace zul

#endif  // ZUL_RUN_ESC_WATCH_H_
