#include "platform/terminal_modes_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/ending_signals_posix.h"
#include "platform/io_posix.h"

namespace zul {
namespace {

// Every string the console sends to set a mode, with the one that undoes it.
constexpr struct {
  // Progressive keyboard protocol: push flags 1 (unambiguous escapes) + 2 (key releases) +
  // 8 (every key as an escape code, modifier keys included) + 16 (the text of each key); pop.
  const char* keyboard_on = "\x1b[>27u";
  const char* keyboard_off = "\x1b[<u";
  // Mouse: report every motion (1003) in SGR coordinates (1006), which also report releases.
  const char* mouse_on = "\x1b[?1003h\x1b[?1006h";
  const char* mouse_off = "\x1b[?1006l\x1b[?1003l";
  // For whoever uses the terminal next: default colours, a visible cursor.
  const char* leave = "\x1b[0m\x1b[?25h";
  // Start-up queries: keyboard protocol flags, cursor position, primary device attributes.
  const char* queries = "\x1b[?u\x1b[6n\x1b[c";
} kModes;

constexpr std::array<int, 3> kIgnoredSignals = {SIGHUP, SIGINT, SIGPIPE};
constexpr std::array<int, 3> kJobSignals = {SIGTSTP, SIGCONT, SIGWINCH};

// What the signal handlers work on. A handler can reach nothing but static storage, so this is
// the one place where the terminal's state is kept outside an object; TerminalModes owns it.
struct SharedState {
  int input_fd = -1;
  int output_fd = -1;
  termios saved{};
  termios raw{};
  struct sigaction previous[NSIG] {};
  volatile sig_atomic_t wanted = 0;  // the program wants the terminal (not released)
  volatile sig_atomic_t active = 0;  // the terminal is in the program's modes
  volatile sig_atomic_t keyboard_on = 0;
  volatile sig_atomic_t mouse_on = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t lines = 0;  // keys only: no mode strings
  // A byte here wakes a wait that began before a handler set one of the flags above.
  int wake_read = -1;
  int wake_write = -1;
};
SharedState shared;

// Async-signal-safe from here to the handlers: write() and tcsetattr() only.
void WriteAll(const char* text) {
  size_t left = strlen(text);
  while (left > 0) {
    const ssize_t done = write(shared.output_fd, text, left);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text += done;
    left -= static_cast<size_t>(done);
  }
}

void GiveBack() {
  if (!shared.active) return;
  shared.active = 0;
  if (shared.mouse_on) WriteAll(kModes.mouse_off);
  if (shared.keyboard_on) WriteAll(kModes.keyboard_off);
  if (!shared.lines) WriteAll(kModes.leave);
  tcsetattr(shared.input_fd, TCSANOW, &shared.saved);
}

// Async-signal-safe: one byte, dropped when the pipe is full (a wake is already pending then).
void Wake() {
  if (shared.wake_write < 0) return;
  const char byte = 1;
  ssize_t ignored = write(shared.wake_write, &byte, 1);
  (void)ignored;
}

void TakeAgain() {
  if (!shared.wanted) return;
  // A program continued in the background would be stopped again by touching the terminal.
  if (tcgetpgrp(shared.input_fd) != getpgrp()) return;
  // After a stop the shell may have changed the settings even when nothing was given back.
  tcsetattr(shared.input_fd, TCSANOW, &shared.raw);
  if (!shared.active) {
    shared.active = 1;
    if (shared.keyboard_on) WriteAll(kModes.keyboard_on);
    if (shared.mouse_on) WriteAll(kModes.mouse_on);
  }
  shared.resumed = 1;
  Wake();
}

void OnStop(int) {
  const int saved_errno = errno;
  GiveBack();
  struct sigaction stop_now {};
  stop_now.sa_handler = SIG_DFL;
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop_now, &ours);
  sigset_t stop_set;
  sigemptyset(&stop_set);
  sigaddset(&stop_set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop_set, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  TakeAgain();
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  TakeAgain();
  errno = saved_errno;
}

void OnResize(int) {
  const int saved_errno = errno;
  shared.resized = 1;
  Wake();
  errno = saved_errno;
}

void MakeRaw(termios& raw) {
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
}

// Sets the terminal's modes, again when a signal interrupts it. True only when the settings that
// make keys arrive one by one took: tcsetattr reports success when any one change was made.
bool Apply(int fd, const termios& wanted) {
  int done;
  do {
    done = tcsetattr(fd, TCSADRAIN, &wanted);
  } while (done != 0 && errno == EINTR);
  termios now{};
  constexpr tcflag_t kKeyFlags = ECHO | ICANON | ISIG | IEXTEN;
  return done == 0 && tcgetattr(fd, &now) == 0 &&
         (now.c_lflag & kKeyFlags) == (wanted.c_lflag & kKeyFlags) &&
         now.c_cc[VMIN] == wanted.c_cc[VMIN] && now.c_cc[VTIME] == wanted.c_cc[VTIME];
}

void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, &shared.previous[signal_number]);
}

// Puts back the signal handling and the shared state that taking the terminal changed.
void Untake() {
  for (int signal_number : kJobSignals) {
    sigaction(signal_number, &shared.previous[signal_number], nullptr);
  }
  RemoveEndingAction(GiveBack);
  for (int signal_number : kIgnoredSignals) {
    sigaction(signal_number, &shared.previous[signal_number], nullptr);
  }
  shared.keyboard_on = 0;
  shared.mouse_on = 0;
  shared.lines = 0;
  shared.input_fd = shared.output_fd = -1;
  if (shared.wake_read >= 0) {
    close(shared.wake_read);
    close(shared.wake_write);
    shared.wake_read = shared.wake_write = -1;
  }
}

}  // namespace

TerminalModes::TerminalModes(int input_fd, int output_fd, Use use) : output_fd_(output_fd) {
  if (shared.input_fd >= 0 || tcgetattr(input_fd, &shared.saved) != 0) return;
  shared.input_fd = input_fd;
  shared.output_fd = output_fd;
  shared.lines = use == Use::kLines;
  termios raw = shared.saved;
  if (use == Use::kLines) {
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
  } else {
    MakeRaw(raw);
  }
  shared.raw = raw;

  for (int signal_number : kIgnoredSignals) Install(signal_number, SIG_IGN, 0);
  // Signals that end the program give the terminal back first.
  AddEndingAction(GiveBack);
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);

  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
    shared.wake_read = wake[0];
    shared.wake_write = wake[1];
  }
  if (!Apply(input_fd, shared.raw)) {
    // Keys would come in lines with echo under a full-screen program: the terminal is left as
    // it was and the program runs as for a terminal it cannot drive.
    tcsetattr(input_fd, TCSADRAIN, &shared.saved);
    Untake();
    return;
  }
  taken_ = true;
  shared.wanted = 1;
  shared.active = 1;
}

TerminalModes::~TerminalModes() {
  if (!taken_) return;
  shared.wanted = 0;
  GiveBack();
  Untake();
}

void TerminalModes::Release() {
  if (!taken_) return;
  shared.wanted = 0;
  GiveBack();
}

void TerminalModes::Retake() {
  if (!taken_) return;
  shared.wanted = 1;
  TakeAgain();
}

void TerminalModes::SetKeyboardProtocol(bool on) {
  if (!taken_ || (shared.keyboard_on != 0) == on) return;
  shared.keyboard_on = on;
  // A terminal that is gone is found by the next frame's write.
  if (shared.active) (void)Write(on ? kModes.keyboard_on : kModes.keyboard_off);
}

void TerminalModes::SetMouseReporting(bool on) {
  if (!taken_ || (shared.mouse_on != 0) == on) return;
  shared.mouse_on = on;
  if (shared.active) (void)Write(on ? kModes.mouse_on : kModes.mouse_off);
}

bool TerminalModes::Write(std::string_view bytes) {
  size_t taken = 0;
  return WriteFully(output_fd_, bytes, &taken).kind == IoOutcome::kDone;
}

TerminalModes::Drawn TerminalModes::WriteDrawn(std::string_view bytes) {
  sigset_t job_signals;
  sigemptyset(&job_signals);
  for (int signal_number : kJobSignals) sigaddset(&job_signals, signal_number);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &job_signals, &before);
  Drawn drawn = Drawn::kNotDrawable;
  if (Drawable()) drawn = Write(bytes) ? Drawn::kWritten : Drawn::kGone;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return drawn;
}

bool TerminalModes::Drawable() const {
  return taken_ && shared.active && tcgetpgrp(shared.input_fd) == getpgrp();
}

std::string_view TerminalModes::Queries() { return kModes.queries; }

bool TerminalModes::TakeResized() {
  if (!shared.resized) return false;
  shared.resized = 0;
  return true;
}

int TerminalModes::WakeFd() const { return taken_ ? shared.wake_read : -1; }

bool TerminalModes::TakeResumed() {
  if (!shared.resumed) return false;
  shared.resumed = 0;
  return true;
}

bool TerminalModes::Size(int* rows, int* columns) const {
  winsize size{};
  if (ioctl(output_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return false;
  }
  *rows = size.ws_row;
  *columns = size.ws_col;
  return true;
}

}  // namespace zul
