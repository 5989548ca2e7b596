#include "popups/calendar.h"

namespace zul {

std::string Calendar(Session&) { return {}; }

}  // namespace zul
