#ifndef ZUL_PRINTER_IPP_CLIENT_MODULE_H_
#define ZUL_PRINTER_IPP_CLIENT_MODULE_H_

#include <memory>
#include <string>

#include "platform/clock.h"
#include "printer/ipp_address.h"
#include "printer/ipp_client.h"

namespace zul {

// The IPP client on libcups (see CupsIppClient) lives in the module "zulprint-ipp.so", loaded
// when a queue or an IPP printer is first used: libcups brings some thirty libraries (TLS,
// Kerberos, service discovery) whose loading cost a small job more than its printing, and a run
// to a device, a file or a PDF needs none of them. Null, with the loader's reason in `error`,
// when the module cannot be loaded.
std::unique_ptr<IppClient> MakeIppClient(const IppAddress& address, Clock& clock,
                                         int timeout_seconds, std::string* error);

// The one function the module exports: a new CupsIppClient.
inline constexpr char kIppModuleEntry[] = "zul_make_ipp_client";
using IppModuleEntry = IppClient* (*)(const IppAddress& address, Clock& clock, int timeout_seconds);

}  // namespace zul

#endif  // ZUL_PRINTER_IPP_CLIENT_MODULE_H_
