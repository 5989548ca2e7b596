// The entry of the module zulprint-ipp.so (see MakeIppClient).
#include "printer/ipp_client_cups.h"
#include "printer/ipp_client_module.h"

extern "C" zul::IppClient* zul_make_ipp_client(const zul::IppAddress& address, zul::Clock& clock,
                                               int timeout_seconds) {
  return new zul::CupsIppClient(address, clock, timeout_seconds);
}
