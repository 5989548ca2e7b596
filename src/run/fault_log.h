#ifndef ZUL_RUN_FAULT_LOG_H_
#define ZUL_RUN_FAULT_LOG_H_

#include <string>
#include <string_view>

#include "printer/fault_handler.h"
#include "printer/page_state.h"
#include "run/session.h"

namespace zul {

// Tells the operator's log about every printer fault that `next` handles: the message, the
// printer and where it leads, the system's error text, and what happens next. Where keys answer
// (a user at a terminal without cursor control, a pipe or file that has not ended), the line
// comes before the key and the answer follows on a line of its own; otherwise one line comes
// after the answer.
class FaultLogger : public FaultHandler {
 public:
  FaultLogger(Session& session, FaultHandler& next) : session_(session), next_(next) {}

  void set_device(std::string device, std::string target) {
    device_ = std::move(device);
    target_ = std::move(target);
  }
  const std::string& device() const { return device_; }
  const std::string& target() const { return target_; }

  void ShowPosition(const PageState& position) override;
  void ShowCause(std::string_view cause) override;
  bool Retry(Fault fault, std::string_view detail) override;

  // Where the printer stopped at the last fault.
  const PageState& position() const { return position_; }

 private:
  Session& session_;
  FaultHandler& next_;
  std::string device_;
  std::string target_;
  std::string cause_;
  PageState position_;
};

}  // namespace zul

#endif  // ZUL_RUN_FAULT_LOG_H_
