/*
 * Checks RunProgram on /bin/sh: the child sees only the listed environment, the working folder and
 * the redirected streams; a program that cannot start is reported with its error; and one that
 * outlives its timeout is killed rather than reported as exited.
 */
#include "support/run_program.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace zul::testing {
namespace {

TEST(RunProgram, GivesTheChildOnlyTheEnvironmentFolderAndStreamsAskedFor) {
  TempDir dir;
  dir.Write("in.txt", "from stdin\n");
  ProgramRun run;
  run.program = "/bin/sh";
  // ${HOME-unset} prints "unset" only when HOME is absent altogether.
  run.arguments = {"-c", "pwd; echo \"$ZUL_A|${HOME-unset}\"; cat; echo oops >&2; exit 3"};
  run.environment = {"ZUL_A=one"};
  run.working_dir = dir.path();
  run.stdin_path = dir.path() + "in.txt";
  run.stdout_path = dir.path() + "out.txt";
  run.stderr_path = dir.path() + "err.txt";

  ProgramResult result = RunProgram(run);

  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exit_status, 3);
  // dir.path() ends with a slash and pwd prints none, so the expected folder drops the last
  // character.
  std::string folder = dir.path().substr(0, dir.path().size() - 1);
  EXPECT_EQ(dir.Read("out.txt"), folder + "\none|unset\nfrom stdin\n");
  EXPECT_EQ(dir.Read("err.txt"), "oops\n");
}

TEST(RunProgram, ReportsAProgramThatCannotStart) {
  TempDir dir;
  ProgramRun run;
  run.program = dir.path() + "missing";
  ProgramResult result = RunProgram(run);
  EXPECT_FALSE(result.started);
  EXPECT_NE(result.error.find("No such file"), std::string::npos) << result.error;
}

TEST(RunProgram, KillsAProgramThatOutlivesItsTimeout) {
  ProgramRun run;
  run.program = "/bin/sh";
  run.arguments = {"-c", "exec sleep 30"};
  run.timeout_seconds = 1;
  ProgramResult result = RunProgram(run);
  EXPECT_TRUE(result.timed_out);
  EXPECT_FALSE(result.exited);
}

}  // namespace
}  // namespace zul::testing
