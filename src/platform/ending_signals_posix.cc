#include "platform/ending_signals_posix.h"

#include <array>
#include <cerrno>

namespace zul {
namespace {

// Every signal whose default action ends the program, but SIGPIPE and SIGXFSZ, which the program
// ignores so that a printer gone or a size limit is a fault to report.
constexpr std::array<int, 20> kEndingSignals = {
    SIGTERM, SIGQUIT, SIGHUP, SIGINT,  SIGALRM,   SIGUSR1, SIGUSR2, SIGXCPU, SIGABRT, SIGSEGV,
    SIGBUS,  SIGFPE,  SIGILL, SIGPROF, SIGVTALRM, SIGSYS,  SIGTRAP, SIGPOLL, SIGPWR,  SIGSTKFLT};
constexpr size_t kMaxActions = 8;

bool RaisedByProcessor(int signal_number) {
  return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
         signal_number == SIGILL;
}

// A handler reaches nothing but static storage: this is the one registry of the process.
struct Registry {
  std::array<EndingAction, kMaxActions> actions{};
  volatile sig_atomic_t count = 0;
  std::array<bool, NSIG> installed{};
  struct sigaction previous[NSIG] {};
};
Registry registry;

void OnEndingSignal(int signal_number, siginfo_t* info, void*) {
  const int saved_errno = errno;
  for (int i = registry.count; i > 0; --i) registry.actions[static_cast<size_t>(i - 1)]();
  registry.count = 0;
  sigaction(signal_number, &registry.previous[signal_number], nullptr);
  // A fault raised by the processor happens again on return and reaches the previous handler
  // with its true details; one sent by a process is sent again.
  if (!RaisedByProcessor(signal_number) || info == nullptr || info->si_code <= 0) {
    raise(signal_number);
  }
  errno = saved_errno;
}

void Install() {
  struct sigaction action {};
  action.sa_sigaction = OnEndingSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
  for (int signal_number : kEndingSignals) {
    // One call installs the handler and tells what it replaced. A signal that was ignored stays
    // ignored: its old action goes straight back, and as the signals from outside are held
    // meanwhile (AddEndingAction), none can reach the handler in between.
    struct sigaction& previous = registry.previous[signal_number];
    sigaction(signal_number, &action, &previous);
    if (previous.sa_handler == SIG_IGN) {
      sigaction(signal_number, &previous, nullptr);
      continue;
    }
    registry.installed[static_cast<size_t>(signal_number)] = true;
  }
}

void Uninstall() {
  for (int signal_number : kEndingSignals) {
    if (!registry.installed[static_cast<size_t>(signal_number)]) continue;
    sigaction(signal_number, &registry.previous[signal_number], nullptr);
    registry.installed[static_cast<size_t>(signal_number)] = false;
  }
}

sigset_t OutsideSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kEndingSignals) {
    if (!RaisedByProcessor(signal_number)) sigaddset(&set, signal_number);
  }
  return set;
}

}  // namespace

void AddEndingAction(EndingAction action) {
  EndingSignalsHeld held;
  for (size_t i = 0; i < static_cast<size_t>(registry.count); ++i) {
    if (registry.actions[i] == action) return;
  }
  if (registry.count >= static_cast<sig_atomic_t>(kMaxActions)) return;
  if (registry.count == 0) Install();
  registry.actions[static_cast<size_t>(registry.count)] = action;
  registry.count = registry.count + 1;
}

void RemoveEndingAction(EndingAction action) {
  EndingSignalsHeld held;
  size_t kept = 0;
  for (size_t i = 0; i < static_cast<size_t>(registry.count); ++i) {
    if (registry.actions[i] != action) registry.actions[kept++] = registry.actions[i];
  }
  if (kept == static_cast<size_t>(registry.count)) return;
  registry.count = static_cast<sig_atomic_t>(kept);
  if (kept == 0) Uninstall();
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t outside = OutsideSignals();
  sigprocmask(SIG_BLOCK, &outside, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace zul
