#include "run/fault_log.h"

#include "run/fault_recovery.h"
#include "run/run_log.h"

namespace zul {

FaultAnswer FaultLogger::Handle(const PrinterFault& fault) {
  FaultRecord record;
  record.message = FaultMessage(language_, fault.number);
  record.device = device_;
  record.target = target_;
  record.system_text = fault.system_text;
  record.printer_words = fault.printer_words;
  if (console_.KeysAnswerMessages()) {
    record.next = NextStep::kAskUser;
    console_.ReportMessage(FaultLogLine(record));
    const FaultAnswer answer = next_.Handle(fault);
    console_.ReportMessage(AnswerLogLine(device_, target_, answer == FaultAnswer::kRetry));
    return answer;
  }
  const FaultAnswer answer = next_.Handle(fault);
  record.next = answer == FaultAnswer::kRetry ? NextStep::kRetry : NextStep::kAbandon;
  console_.ReportMessage(FaultLogLine(record));
  return answer;
}

}  // namespace zul
