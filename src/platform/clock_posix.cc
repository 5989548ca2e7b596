#include <chrono>

#include "platform/clock.h"

namespace zul {

int64_t SteadyClock::NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace zul
