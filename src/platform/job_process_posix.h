#ifndef ZUL_PLATFORM_JOB_PROCESS_POSIX_H_
#define ZUL_PLATFORM_JOB_PROCESS_POSIX_H_

#include <sys/types.h>

namespace zul {

// A program started to do a job for this one (a print command), in a process group of its own:
// the hang-up of the terminal and the job-control signals meant for this program do not reach
// it, and its whole group can be ended at once. It never takes a cut job for a whole one: a
// signal that ends this program ends every such group still running first, and should this
// program die without a word (kill -9), the program gets SIGKILL rather than a plain end of its
// input.

// Starts `argv` (the program found on PATH) with `input`, `output` and `errors` as its standard
// input, output and error (`output` < 0 leaves this program's), the signals this program
// ignores or catches back at their defaults and none blocked. 0 with `*pid`, or the errno that
// kept it from starting.
int StartJobProcess(char* const argv[], int input, int output, int errors, pid_t* pid);

// Ends the whole process group of the job process `pid` at once (SIGKILL); it must still be
// reaped.
void EndJobProcess(pid_t pid);

// The job process `pid` was reaped: an ending signal no longer needs to end it.
void ForgetJobProcess(pid_t pid);

}  // namespace zul

#endif  // ZUL_PLATFORM_JOB_PROCESS_POSIX_H_
