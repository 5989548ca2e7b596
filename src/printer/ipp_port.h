#ifndef ZUL_PRINTER_IPP_PORT_H_
#define ZUL_PRINTER_IPP_PORT_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "printer/ipp_client.h"
#include "printer/ipp_job.h"
#include "printer/job_progress.h"
#include "printer/printer_port.h"

namespace zul {

// A printer port on an IPP printer or a print scheduler's queue: the listing is one job whose
// document is the printer bytes, created at the first Write. Close confirms delivery by the
// job's state: kNone once it is completed. A fault while the job lives (out of paper, a paused
// queue) leaves JobGoesOn true: Close asks again and tells only a new condition, so a key at the
// prompt waits on and nothing is sent twice. A job canceled or aborted elsewhere is over, and
// the retry sends the whole listing as a new job. Abort cancels the job.
class IppPort : public PrinterPort {
 public:
  // `progress` may be null; it and the clock must outlive the port. A look at the job that fails
  // is tried again for `retry_seconds` (the printer's Espera) before it is told.
  IppPort(std::unique_ptr<IppClient> client, Clock& clock, JobProgress* progress,
          int retry_seconds);
  ~IppPort() override;

  // The job's name as people see it in the queue, from the listing's first printed text (code
  // page 850); set before the first Write.
  void NameJob(std::string_view name) override;

  Fault Write(std::string_view bytes, size_t* taken) override;
  bool JobGoesOn() const override { return job_.alive(); }
  Fault Close() override;
  void Abort() override;
  std::string FaultDetail() const override { return last_.words; }
  std::string FaultCause() const override { return last_.cause; }

 private:
  Fault Keep(IppFault fault);

  std::unique_ptr<IppClient> client_;
  IppJob job_;
  std::string name_;
  IppFault last_;
  bool done_ = false;
};

}  // namespace zul

#endif  // ZUL_PRINTER_IPP_PORT_H_
