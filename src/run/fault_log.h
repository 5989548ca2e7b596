#ifndef ZUL_RUN_FAULT_LOG_H_
#define ZUL_RUN_FAULT_LOG_H_

#include <string>

#include "console/console.h"
#include "printer/fault_handler.h"
#include "settings/language.h"

namespace zul {

// Tells the operator's log, through `console`, about every printer fault that `next` answers:
// the message in `language`, the printer and where it leads, the system's error text, the
// printer's own words, and what happens next. Where keys answer (a user at a terminal without
// cursor control, a pipe or file that has not ended), the line comes before the key and the
// answer follows on a line of its own; otherwise one line comes after the answer.
class FaultLogger : public FaultHandler {
 public:
  FaultLogger(Console& console, Language language, std::string device, std::string target,
              FaultHandler& next)
      : console_(console),
        language_(language),
        device_(std::move(device)),
        target_(std::move(target)),
        next_(next) {}

  FaultAnswer Handle(const PrinterFault& fault) override;

 private:
  Console& console_;
  Language language_;
  std::string device_;
  std::string target_;
  FaultHandler& next_;
};

}  // namespace zul

#endif  // ZUL_RUN_FAULT_LOG_H_
