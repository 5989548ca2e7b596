#ifndef ZUL_PRINTER_IPP_TARGET_H_
#define ZUL_PRINTER_IPP_TARGET_H_

#include "printer/printer_target.h"

namespace zul {

// IPP printers and print schedulers' queues through libcups, kept as the address after the
// prefix:
//   - "cups:QUEUE": a queue of the scheduler libcups finds the usual way (CUPS_SERVER,
//     client.conf, the local socket); "cups:QUEUE@HOST[:PORT]": a queue of that scheduler;
//   - "ipp://HOST[:PORT]/PATH", "ipps://...": a printer, or a queue, by its URI.
// The listing is one job whose document is the printer bytes, and is printed once the job is
// completed (see IppPort). An address that cannot be read gives fault 68 at every write, with
// what is wrong with it as the system's text. A check (probe) asks the printer how it stands and
// which formats it takes, waiting a few seconds at most, and creates no job.
extern const TargetKind kCupsTarget;
extern const TargetKind kIppTarget;
extern const TargetKind kIppsTarget;

}  // namespace zul

#endif  // ZUL_PRINTER_IPP_TARGET_H_
