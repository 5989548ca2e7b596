/*
 * Logs each printer fault to the operator's log through the console and passes it on to `next_`
 * for the answer. When keys answer messages, the fault line is logged before asking and the answer
 * gets a line of its own. Otherwise one line is logged after the answer. A terminal that has hung
 * up is never asked.
 */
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
  // Once the terminal has hung up nobody can answer: the run finishes without asking.
  const auto abandon_hung_up = [&] {
    record.next = NextStep::kAbandonHungUp;
    console_.ReportMessage(FaultLogLine(record));
    return FaultAnswer::kAbandon;
  };
  if (console_.HungUp()) return abandon_hung_up();
  if (console_.KeysAnswerMessages()) {
    record.next = NextStep::kAskUser;
    console_.ReportMessage(FaultLogLine(record));
    const FaultAnswer answer = next_.Handle(fault);
    // An abandon that arrives after the terminal has hung up is logged as the hung-up case, with
    // no separate answer line, rather than as the user's choice.
    if (answer == FaultAnswer::kAbandon && console_.HungUp()) return abandon_hung_up();
    console_.ReportMessage(AnswerLogLine(device_, target_, answer == FaultAnswer::kRetry));
    return answer;
  }
  const FaultAnswer answer = next_.Handle(fault);
  if (answer == FaultAnswer::kAbandon && console_.HungUp()) return abandon_hung_up();
  record.next = answer == FaultAnswer::kRetry ? NextStep::kRetry : NextStep::kAbandon;
  console_.ReportMessage(FaultLogLine(record));
  return answer;
}

}  // namespace zul
