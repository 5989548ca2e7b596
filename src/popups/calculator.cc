#include "popups/calculator.h"

namespace zul {

std::string Calculator(Session&) { return {}; }

}  // namespace zul
