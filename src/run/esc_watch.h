#ifndef ZUL_RUN_ESC_WATCH_H_
#define ZUL_RUN_ESC_WATCH_H_

#include "printer/printer_port.h"
#include "run/session.h"

namespace zul {

// Lets the user end a wait for the printer with Esc. Other keys typed meanwhile are kept as
// type-ahead for the next key wait. An input that has ended abandons nothing: a batch job keeps
// waiting for a slow printer as long as the printer makes progress.
class EscWatch : public WaitWatch {
 public:
  explicit EscWatch(Session& session) : session_(session) {}
  bool Abandoned() override;

 private:
  Session& session_;
};

}  // namespace zul

#endif  // ZUL_RUN_ESC_WATCH_H_
