#ifndef ZUL_RUN_FAULT_HANDLER_H_
#define ZUL_RUN_FAULT_HANDLER_H_

#include <string_view>

#include "run/page_state.h"

namespace zul {

// Decides what happens after a failed printer write while a printed line is being sent.
class FaultHandler {
 public:
  virtual ~FaultHandler() = default;
  // Output is sent in large writes, so a fault may surface after later lines were taken in:
  // before Retry, this says where the printer stopped, as the counters stood when the line of
  // the failed write began.
  virtual void ShowPosition(const PageState& /*position*/) {}
  // Before Retry: the system's error text behind the fault, empty when there is none.
  virtual void ShowCause(std::string_view /*cause*/) {}
  // True: make the failed write again from its start. False: the user abandons the run.
  virtual bool Retry(int fault) = 0;
};

// Abandons at the first fault; used where nobody can be asked.
class AbandoningFaultHandler : public FaultHandler {
 public:
  bool Retry(int) override { return false; }
};

}  // namespace zul

#endif  // ZUL_RUN_FAULT_HANDLER_H_
