#include "run/fault_log.h"

#include "run/fault_recovery.h"
#include "run/run_log.h"

namespace zul {

void FaultLogger::ShowPosition(const PageState& position) {
  position_ = position;
  next_.ShowPosition(position);
}

void FaultLogger::ShowCause(std::string_view cause) {
  cause_ = cause;
  next_.ShowCause(cause);
}

bool FaultLogger::Retry(Fault fault, std::string_view detail) {
  Console& console = session_.platform.console;
  FaultRecord record;
  record.message = FaultMessage(session_.settings.Language, fault);
  record.device = device_;
  record.target = target_;
  record.system_text = cause_;
  record.command_error = detail;
  cause_.clear();
  if (console.KeysAnswerMessages()) {
    record.next = NextStep::kAskUser;
    console.ReportMessage(FaultLogLine(record));
    const bool retry = next_.Retry(fault, detail);
    console.ReportMessage(AnswerLogLine(device_, target_, retry));
    return retry;
  }
  const bool retry = next_.Retry(fault, detail);
  record.next = retry ? NextStep::kRetry : NextStep::kAbandon;
  console.ReportMessage(FaultLogLine(record));
  return retry;
}

}  // namespace zul
