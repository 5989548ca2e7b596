// Many runs at once on one queue of a print scheduler: RUNS zulprint runs (100 by default),
// each with its own session and a listing that names it, started together against one queue of
// the tests' private scheduler (on 127.0.0.1), ROUNDS times (10 by default). A round holds when
// every run ends saying its listing was printed and the queue's output holds each listing exactly
// once. Prints each round's outcome and wall time, and the rounds that held; exits 1 when one did
// not. A stress test outside the test suite: `./scripts/bench` does not run it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/print_scheduler.h"

extern char** environ;

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The listing of run `run` of round `round`: three lines that name it.
std::string Mark(int round, int run) {
  return "round " + std::to_string(round) + " run " + std::to_string(run) + " .";
}

pid_t StartRun(const std::string& folder, const std::string& log) {
  const std::string zultmp = "ZULTMP=" + folder;
  const std::string zulterm = "ZULTERM=" + folder;
  std::vector<std::string> environment = {zultmp,     zulterm,     "PATH=/usr/bin:/bin",
                                          "LC_ALL=C", "TERM=dumb", "HOME=" + folder};
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(ZULPRINT_BIN), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, ZULPRINT_BIN, &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
  if (runs < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: queue_crowd [runs] [rounds]\n");
    return 2;
  }
  zul::testing::PrintScheduler scheduler;
  if (!scheduler.trouble().empty()) {
    std::printf("queue_crowd: skipped, %s\n", scheduler.trouble().c_str());
    return 0;
  }
  const std::string root = (std::filesystem::temp_directory_path() / "zul-queue-crowd").string();
  int held = 0;
  for (int round = 1; round <= rounds; ++round) {
    const std::string queue = "crowd" + std::to_string(round);
    if (!scheduler.AddQueue(queue, zul::testing::PrintScheduler::kPassThrough)) {
      std::printf("the scheduler refused the queue: %s\n", scheduler.Log().c_str());
      return 1;
    }
    std::filesystem::remove_all(root);
    std::vector<pid_t> started;
    for (int run = 0; run < runs; ++run) {
      const std::string folder = root + "/" + std::to_string(run) + "/";
      std::filesystem::create_directories(folder);
      std::ofstream(folder + "VaroTerm.ini") << "[Sistema]\r\nSortida=1\r\n";
      std::ofstream(folder + "ZULPRINT.INI")
          << "[Dispositius]\r\nlpt1=cups:" << queue << "@" << scheduler.server() << "\r\n";
      std::ofstream(folder + "zulprint.tmp") << "PAGE 66\r\n1," << Mark(round, run) << ",1\r\n";
    }
    const auto begin = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
      const std::string folder = root + "/" + std::to_string(run) + "/";
      started.push_back(StartRun(folder, folder + "log.txt"));
    }
    for (pid_t pid : started) {
      int status = 0;
      if (pid > 0) waitpid(pid, &status, 0);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The backend appends each job once it is through; the last may still be on its way.
    std::string output;
    for (int look = 0; look < 600; ++look) {
      output = scheduler.Output(queue);
      if (Count(output, " run ") >= static_cast<size_t>(runs)) break;
      struct timespec tenth = {0, 100000000};
      nanosleep(&tenth, nullptr);
    }
    int printed = 0;
    int once = 0;
    std::string trouble;
    for (int run = 0; run < runs; ++run) {
      const std::string log = Read(root + "/" + std::to_string(run) + "/log.txt");
      if (log.find(" printed\n") != std::string::npos) {
        ++printed;
      } else if (trouble.empty()) {
        trouble = log;
      }
      if (Count(output, Mark(round, run)) == 1) ++once;
    }
    const bool ok = printed == runs && once == runs;
    if (ok) ++held;
    std::printf("round %2d: %3d of %d printed, %3d once in the queue, %6.1f s%s\n", round, printed,
                runs, once, seconds, ok ? "" : "  (did not hold)");
    if (!trouble.empty()) std::printf("  first run not printed said: %s", trouble.c_str());
    std::fflush(stdout);
  }
  std::filesystem::remove_all(root);
  std::printf("%d of %d rounds held (%d runs at once on one queue)\n", held, rounds, runs);
  return held == rounds ? 0 : 1;
}
