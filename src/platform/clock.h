#ifndef ZUL_PLATFORM_CLOCK_H_
#define ZUL_PLATFORM_CLOCK_H_

#include <cstdint>

namespace zul {

// Monotonic milliseconds, where only differences mean anything, and the local calendar date.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMillis() = 0;
  // Today's local date as the number YYYYMMDD; 0 when it cannot be had.
  virtual int32_t Today() { return 0; }
};

class SteadyClock : public Clock {
 public:
  int64_t NowMillis() override;
  int32_t Today() override;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_CLOCK_H_
