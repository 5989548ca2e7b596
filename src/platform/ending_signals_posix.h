#ifndef ZUL_PLATFORM_ENDING_SIGNALS_POSIX_H_
#define ZUL_PLATFORM_ENDING_SIGNALS_POSIX_H_

#include <signal.h>

namespace zul {

// Work done when a catchable signal ends the program (every one whose default action ends it:
// SIGTERM, SIGQUIT, SIGHUP, SIGINT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGABRT, SIGPROF,
// SIGVTALRM, SIGSYS, SIGTRAP, SIGPOLL, SIGPWR, SIGSTKFLT and the processor faults; SIGPIPE and
// SIGXFSZ are ignored by the program), before it ends as it would have. SIGHUP and SIGINT are only
// taken when they are not ignored when the first action comes. An action runs inside a signal
// handler: it may use only async-signal-safe calls.
using EndingAction = void (*)();

// Actions run in the reverse order of adding; one already added is not added again. The handlers
// are installed with the first action and the previous ones put back when the last is removed. At
// most eight at a time.
void AddEndingAction(EndingAction action);
void RemoveEndingAction(EndingAction action);

// Holds off the signals that come from outside (all but the processor faults) for the life of
// the object, so that work on a shared file is never cut in the middle; one that arrives
// meanwhile is handled when the object goes.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_ENDING_SIGNALS_POSIX_H_
