#ifndef ZUL_PLATFORM_WAIT_WATCH_H_
#define ZUL_PLATFORM_WAIT_WATCH_H_

namespace zul {

// Asked about every tenth of a second while a port waits for its printer (a write that makes no
// progress, the end of a job, the printer's turn). True ends the wait at once: the port gives
// Fault::kAbandoned.
class WaitWatch {
 public:
  virtual ~WaitWatch() = default;
  virtual bool Abandoned() = 0;
  // The printer is busy with another listing, and the port waits for its turn, without a time
  // limit; told once per wait.
  virtual void Waiting() {}
};

}  // namespace zul

#endif  // ZUL_PLATFORM_WAIT_WATCH_H_
