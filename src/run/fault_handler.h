#ifndef ZUL_RUN_FAULT_HANDLER_H_
#define ZUL_RUN_FAULT_HANDLER_H_

namespace zul {

// Decides what happens after a failed printer write while a printed line is being sent.
class FaultHandler {
 public:
  virtual ~FaultHandler() = default;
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
