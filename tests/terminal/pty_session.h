#ifndef ZUL_TESTS_TERMINAL_PTY_SESSION_H_
#define ZUL_TESTS_TERMINAL_PTY_SESSION_H_

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zul::testing {

// A program run in a pseudo-terminal (80 x 25 unless told) whose output is fed into a libvterm
// screen. The screen's answers to queries (device attributes, cursor position) go back to the
// program, as a real terminal's would, unless the terminal is told to answer nothing.
class PtySession {
 public:
  struct Options {
    std::vector<std::string> argv;
    std::vector<std::string> env;
    // Answer the progressive keyboard protocol query, which libvterm does not know.
    bool answer_keyboard_query = false;
    // Written to the screen before the program starts, as earlier output on the terminal.
    std::string earlier_output;
    // Run the program as a job under a small shell, in its own foreground process group, so
    // that stop signals stop it (a session leader's group would ignore them).
    bool job_control = false;
    // With job_control: the shell takes the terminal back when the job stops, as a real shell
    // does, so that a plain SIGCONT continues the job in the background; Foreground() gives it
    // back to the job and continues it.
    bool shell_takes_terminal = false;
    int rows = 25;
    int columns = 80;
    // Whether the terminal answers queries at all.
    bool answer_queries = true;
    // The answers are kept until ReleaseAnswers(), as from a terminal far away.
    bool hold_answers = false;
    // Run as root, the program runs as the user nobody instead, so that file permissions bind;
    // a copy of it, which nobody can reach wherever the build lies.
    bool unprivileged = false;
    // The terminal is the program's controlling terminal (false: it runs in a session of its
    // own that has none, as after su -c or setsid, with the terminal as its standard files).
    bool controlling = true;
  };

  explicit PtySession(Options options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts the program. The terminal modes before it starts can be read with Modes().
  void Start();
  // Feeds the program's output to the screen until `done` holds or `timeout_millis` pass. The
  // limits are far above what any wait takes, so that a machine loaded many times over still
  // passes: they only end a test that would otherwise hang.
  bool WaitFor(const std::function<bool()>& done, int timeout_millis = 60000);
  // Waits for the program to end; its wait status, or -1 on timeout.
  int WaitForExit(int timeout_millis = 60000);
  void Send(const std::string& bytes);
  // With hold_answers: sends the answers kept so far, and `then` right behind them.
  void ReleaseAnswers(const std::string& then = "");
  // What the next program reading the terminal would get now, once at least `bytes` bytes have
  // come (or 60 seconds passed): it is taken from the terminal.
  std::string TakeTypeAhead(size_t bytes);
  // Feeds the screen everything the program has written so far: what it wrote before this call
  // is in output() afterwards. False on timeout.
  bool Sync();
  void Signal(int signal_number);
  // Closes the terminal's other end, as when the terminal window goes away.
  void HangUp();
  // Resizes the terminal (the program gets SIGWINCH) and wipes the screen.
  void Resize(int rows, int columns);
  // Wipes the screen without the program knowing.
  void Wipe();
  // With job_control: the program's process id, and whether it has stopped since the last call.
  pid_t job() const { return job_; }
  bool TakeStopped();
  // With shell_takes_terminal, after a stop: the job becomes the foreground and is continued.
  void Foreground();

  // The terminal settings as the program's side of the terminal sees them.
  termios Modes() const;
  std::string SlavePath() const;
  // Everything the program wrote.
  const std::string& output() const { return output_; }

  // The screen, rows and columns from 1.
  std::string CellText(int row, int column) const;  // UTF-8
  std::string RowText(int row, int first_column, int last_column) const;
  VTermScreenCell Cell(int row, int column) const;
  int CursorRow() const;
  int CursorColumn() const;
  bool cursor_visible() const { return cursor_visible_; }

 private:
  void PumpOnce(int timeout_millis);
  void FeedScreen(const char* bytes, size_t length);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);

  Options options_;
  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  pid_t job_ = -1;
  int job_pipe_ = -1;      // the shell reports the job's id, then "S" for every stop
  int command_pipe_ = -1;  // "f" tells the shell to bring the job to the foreground
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  bool keyboard_query_answered_ = false;
  std::string output_;
  std::string held_answers_;
  std::unique_ptr<TempDir> program_copy_;
};

// Whether two sets of terminal settings are the same in every field a program can change.
bool SameModes(const termios& a, const termios& b);

}  // namespace zul::testing

#endif  // ZUL_TESTS_TERMINAL_PTY_SESSION_H_
