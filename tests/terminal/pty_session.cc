/*
 * Runs a program on a pseudo-terminal and mirrors what it writes into a libvterm screen that tests
 * can read cell by cell. The constructor opens the terminal pair and builds the screen, which is
 * primed with earlier output. Start forks the program, either directly or under a small
 * intermediate shell process; that shell puts the program in its own process group and reports the
 * program's id and each stop over a pipe. PumpOnce is the only reader of the master side: it
 * appends to output_, feeds the screen, and sends libvterm's answers to queries back to the
 * program, or holds them. WaitFor, WaitForExit and Sync drive PumpOnce until a condition holds or
 * a deadline passes.
 */
#include "pty_session.h"

#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace zul::testing {
namespace {

// libvterm leaves this query unanswered, so PumpOnce looks for these bytes in the raw output
// itself.
constexpr char kKeyboardQuery[] = "\x1b[?u";

int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Encodes one code point by its range: U+00E7 (231) is below 0x800, so it becomes 0xC0|3 = 0xC3
// followed by 0x80|0x27 = 0xA7.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

PtySession::PtySession(Options options) : options_(std::move(options)) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options_.rows);
  size.ws_col = static_cast<unsigned short>(options_.columns);
  // If openpty fails, the constructor returns early, leaving both descriptors at -1 and no screen.
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
  vterm_ = vterm_new(options_.rows, options_.columns);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // Only settermprop is set; every other callback stays null from the value-initialised
  // callbacks_.
  callbacks_.settermprop = OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
  FeedScreen(options_.earlier_output.data(), options_.earlier_output.size());
  // The answers to what was fed so far are no business of the program.
  char discard[256];
  // Drains every queued answer so that none of them reaches the program once PumpOnce starts
  // forwarding.
  while (vterm_output_read(vterm_, discard, sizeof(discard)) > 0) {
  }
}

// The child is reaped after SIGKILL so that it does not outlive the session as a zombie.
PtySession::~PtySession() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (job_pipe_ >= 0) close(job_pipe_);
  if (command_pipe_ >= 0) close(command_pipe_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtySession::Start() {
  if (options_.unprivileged && geteuid() == 0 && !options_.argv.empty()) {
    // The build may lie under a folder only root may enter (a clone in /root).
    program_copy_ = std::make_unique<TempDir>();
    const std::filesystem::path original(options_.argv[0]);
    // The file name is appended straight onto the directory path.
    const std::string copy = program_copy_->path() + original.filename().string();
    std::error_code error;
    std::filesystem::copy_file(original, copy, error);
    // Both the directory and the copy need mode 0755 so that the user nobody can enter the one and
    // run the other.
    if (error || chmod(program_copy_->path().c_str(), 0755) != 0 || chmod(copy.c_str(), 0755) != 0)
      return;
    options_.argv[0] = copy;
  }
  std::vector<char*> argv;
  // The pointers point into options_'s strings, which stay alive until execve.
  for (std::string& arg : options_.argv) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (std::string& entry : options_.env) env.push_back(entry.data());
  env.push_back(nullptr);
  int report[2] = {-1, -1};
  int command[2] = {-1, -1};
  if (options_.job_control && (pipe(report) != 0 || pipe(command) != 0)) return;
  child_ = fork();
  if (child_ == 0) {
    close(master_);
    // The terminal gets a fresh descriptor before slave_ is closed, so the child keeps it open.
    const int terminal = dup(slave_);
    close(slave_);
    if (!options_.controlling) {
      // A new session has no controlling terminal, and dup2 does not give it one.
      if (setsid() < 0 || dup2(terminal, 0) < 0 || dup2(terminal, 1) < 0 || dup2(terminal, 2) < 0)
        _exit(126);
      close(terminal);
    } else if (login_tty(terminal) != 0) {
      _exit(126);
    }
    if (options_.unprivileged && geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      // Supplementary groups are cleared and the group is changed before setuid, because after
      // setuid the process could no longer change its groups.
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    if (!options_.job_control) {
      execve(argv[0], argv.data(), env.data());
      // Exit code 127 means execve failed, 126 means the terminal or user setup failed, and 125
      // means a pipe to the test failed.
      _exit(127);
    }
    close(report[0]);
    close(command[1]);
    const pid_t job = fork();
    if (job == 0) {
      close(report[1]);
      close(command[0]);
      setpgid(0, 0);
      // SIGTTOU is ignored because tcsetpgrp called from a background group would otherwise stop
      // the caller.
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(STDIN_FILENO, getpid());
      signal(SIGTTOU, SIG_DFL);
      execve(argv[0], argv.data(), env.data());
      _exit(127);
    }
    setpgid(job, job);
    // The id is written before any stop report; Start reads it first.
    if (write(report[1], &job, sizeof(job)) != sizeof(job)) _exit(125);
    int status;
    while (waitpid(job, &status, WUNTRACED) == job) {
      if (!WIFSTOPPED(status))
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
      // The stop is reported once the shell has the terminal, so that a SIGCONT sent on the
      // report continues the job in the background.
      if (options_.shell_takes_terminal) {
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(STDIN_FILENO, getpgrp());
      }
      // Writes one "S" per stop; each TakeStopped call consumes one.
      if (write(report[1], "S", 1) != 1) _exit(125);
      // Without shell_takes_terminal, the job keeps the terminal and the shell just waits for its
      // next change.
      if (!options_.shell_takes_terminal) continue;
      char order;
      // Blocks until Foreground writes a byte.
      if (read(command[0], &order, 1) != 1) _exit(125);
      tcsetpgrp(STDIN_FILENO, job);
      kill(job, SIGCONT);
    }
    // Reached once waitpid fails.
    _exit(125);
  }
  if (options_.job_control) {
    close(command[0]);
    command_pipe_ = command[1];
    close(report[1]);
    job_pipe_ = report[0];
    // Blocks until the shell reports the job; job_ stays -1 if the shell ended before reporting.
    if (read(job_pipe_, &job_, sizeof(job_)) != sizeof(job_)) job_ = -1;
  }
}

bool PtySession::TakeStopped() {
  // The zero timeout means the call never blocks.
  pollfd request{job_pipe_, POLLIN, 0};
  char mark;
  return job_pipe_ >= 0 && poll(&request, 1, 0) > 0 && read(job_pipe_, &mark, 1) == 1;
}

void PtySession::Foreground() {
  if (command_pipe_ >= 0 && write(command_pipe_, "f", 1) != 1) return;
}

// Fed only to the screen, so the program sees nothing.
void PtySession::Wipe() { FeedScreen("\x1b[2J", 4); }

void PtySession::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The screen is resized and wiped before the program learns the new size, so its repaint after
  // SIGWINCH lands on a blank screen.
  vterm_set_size(vterm_, rows, columns);
  Wipe();
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::FeedScreen(const char* bytes, size_t length) {
  if (length > 0) vterm_input_write(vterm_, bytes, length);
}

void PtySession::HangUp() {
  // With the master closed, the program's side sees a hangup, and Send and PumpOnce stop touching
  // the terminal.
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtySession::PumpOnce(int timeout_millis) {
  if (master_ < 0) {
    // Sleeps for the timeout so that loops calling this do not spin.
    poll(nullptr, 0, timeout_millis);
    return;
  }
  pollfd request{master_, POLLIN, 0};
  if (poll(&request, 1, timeout_millis) <= 0) return;
  char buffer[4096];
  const ssize_t got = read(master_, buffer, sizeof(buffer));
  if (got <= 0) return;
  const size_t before = output_.size();
  output_.append(buffer, static_cast<size_t>(got));
  FeedScreen(buffer, static_cast<size_t>(got));
  // A query cut between two reads is found in the whole output.
  const size_t from = before >= sizeof(kKeyboardQuery) ? before - sizeof(kKeyboardQuery) : 0;
  if (options_.answer_keyboard_query && !keyboard_query_answered_ &&
      output_.find(kKeyboardQuery, from) != std::string::npos) {
    keyboard_query_answered_ = true;
    // Answered at most once per session, with no protocol flags.
    Send("\x1b[?0u");
  }
  char answer[256];
  size_t length;
  // Answers are drained even when answer_queries is false, so they never pile up inside libvterm.
  while ((length = vterm_output_read(vterm_, answer, sizeof(answer))) > 0) {
    if (!options_.answer_queries) continue;
    if (options_.hold_answers) {
      held_answers_.append(answer, length);
    } else {
      Send(std::string(answer, length));
    }
  }
}

bool PtySession::WaitFor(const std::function<bool()>& done, int timeout_millis) {
  const int64_t deadline = NowMillis() + timeout_millis;
  while (!done()) {
    const int64_t left = deadline - NowMillis();
    if (left <= 0) return false;
    // Each pump waits at most 20 ms, so `done` is checked often.
    PumpOnce(static_cast<int>(std::min<int64_t>(left, 20)));
  }
  return true;
}

int PtySession::WaitForExit(int timeout_millis) {
  int status = -1;
  const bool ended = WaitFor(
      [&] {
        if (child_ <= 0) return true;
        if (waitpid(child_, &status, WNOHANG) != child_) return false;
        // Clearing child_ keeps the destructor and Signal away from a pid that has already been
        // reaped.
        child_ = -1;
        return true;
      },
      timeout_millis);
  // Whatever the program wrote last.
  PumpOnce(50);
  // status stays -1 if the child was already reaped before this call.
  return ended ? status : -1;
}

void PtySession::Send(const std::string& bytes) {
  if (master_ < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(master_, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried; any other failure drops the rest of the bytes.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<size_t>(wrote);
  }
}

void PtySession::ReleaseAnswers(const std::string& then) {
  // The answers go first in one Send, so `then` always arrives after them.
  Send(held_answers_ + then);
  held_answers_.clear();
}

std::string PtySession::TakeTypeAhead(size_t bytes) {
  // Read as a program that takes keys one by one would, whatever the terminal's settings.
  termios modes{};
  // The slave side is read directly, so the bytes are consumed as the program itself would consume
  // them.
  tcgetattr(slave_, &modes);
  termios raw = modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(slave_, TCSANOW, &raw);
  std::string taken;
  const int64_t deadline = NowMillis() + 60000;
  for (;;) {
    const int64_t left = deadline - NowMillis();
    pollfd request{slave_, POLLIN, 0};
    // Once the bytes asked for are in, only what is already there.
    const int wait = taken.size() >= bytes ? 0 : static_cast<int>(std::max<int64_t>(left, 0));
    if (poll(&request, 1, wait) <= 0) break;
    char buffer[256];
    const ssize_t got = read(slave_, buffer, sizeof buffer);
    if (got <= 0) break;
    taken.append(buffer, static_cast<size_t>(got));
  }
  // The settings found on entry are restored.
  tcsetattr(slave_, TCSANOW, &modes);
  return taken;
}

bool PtySession::Sync() {
  // Written on the program's side, the marker reaches this side after everything written there
  // before it.
  constexpr char kMarker[] = "\x1b]7777;sync\x07";
  const std::string marker = kMarker;
  if (write(slave_, marker.data(), marker.size()) != static_cast<ssize_t>(marker.size())) {
    return false;
  }
  if (!WaitFor([&] { return output_.ends_with(marker); })) return false;
  // The marker is stripped, so output_ holds only what the program wrote.
  output_.resize(output_.size() - marker.size());
  return true;
}

void PtySession::Signal(int signal_number) {
  if (child_ > 0) kill(child_, signal_number);
}

termios PtySession::Modes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

std::string PtySession::SlavePath() const {
  const char* name = ttyname(slave_);
  return name == nullptr ? std::string() : std::string(name);
}

VTermScreenCell PtySession::Cell(int row, int column) const {
  VTermScreenCell cell{};
  // Converts the 1-based positions to libvterm's 0-based ones.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

std::string PtySession::CellText(int row, int column) const {
  const VTermScreenCell cell = Cell(row, column);
  std::string text;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    AppendUtf8(text, cell.chars[i]);
  }
  // An empty cell reads as a space, so RowText gives one character per column.
  return text.empty() ? " " : text;
}

std::string PtySession::RowText(int row, int first_column, int last_column) const {
  std::string text;
  for (int column = first_column; column <= last_column; ++column) text += CellText(row, column);
  return text;
}

int PtySession::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int PtySession::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

int PtySession::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    // Tracks the cursor-visibility property as libvterm reports it.
    static_cast<PtySession*>(user)->cursor_visible_ = value->boolean != 0;
  }
  return 1;
}

bool SameModes(const termios& a, const termios& b) {
  // Speeds are read through cfgetispeed and cfgetospeed instead of being taken directly from the
  // structure.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof(a.c_cc)) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace zul::testing
