/*
 * SteadyClock on POSIX: monotonic milliseconds from steady_clock, and the local date from time()
 * and localtime_r.
 */
#include <time.h>

#include <chrono>

#include "platform/clock.h"

namespace zul {

int64_t SteadyClock::NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int32_t SteadyClock::Today() {
  const time_t now = ::time(nullptr);
  tm local{};
  if (now == static_cast<time_t>(-1) || ::localtime_r(&now, &local) == nullptr) return 0;
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections before packing as YYYYMMDD.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace zul
