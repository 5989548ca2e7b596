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
  if (console_.KeysFromUser()) {
    record.next = NextStep::kAskUser;
    console_.ReportMessage(FaultLogLine(record));
    return next_.Handle(fault);
  }
  const FaultAnswer answer = next_.Handle(fault);
  record.next = answer == FaultAnswer::kRetry ? NextStep::kRetry : NextStep::kAbandon;
  console_.ReportMessage(FaultLogLine(record));
  return answer;
}

}  // namespace zul
