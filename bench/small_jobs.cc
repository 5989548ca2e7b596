// The small job, as most listings are: one page printed to a file by the real zulprint against
// `pr -l 66 -F` on the same text, one job alone and 32 jobs at once (each in its own session
// folder), in alternating rounds; `zulprint --version` shows what start-up alone costs, and the
// one job without a history (`Llistats=0`) what keeping the listing in the history costs, the
// history being full (its bound of 100 listings reached) as on a machine in use.
//
//   small_jobs [rounds [zulprint]]   (default 101 rounds, the zulprint of this build)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_timing.h"
#include "rounds.h"
#include "throughput_listing.h"

namespace {

constexpr int kJobsAtOnce = 32;

void WriteSession(const std::string& folder, bool history = true) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/VaroTerm.ini") << "[Sistema]\r\nSortida=1\r\n";
  std::ofstream(folder + "/ZULPRINT.INI") << "[Dispositius]\r\nlpt1=printer.out\r\n"
                                          << (history ? "" : "[Historia]\r\nLlistats=0\r\n");
  WriteThroughputProfile(folder);
  GenerateThroughputListing(folder, 0, nullptr, 1);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 101;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: small_jobs [rounds [zulprint]]\n");
    return 2;
  }
  // Another build of zulprint, linked another way, is measured in the same rounds.
  const std::string zulprint = argc > 2 ? argv[2] : ZULPRINT_BIN;
  std::string root = (std::filesystem::temp_directory_path() / "zul-small-jobs").string();
  std::filesystem::remove_all(root);
  WriteSession(root + "/one");
  WriteSession(root + "/unkept", false);
  for (int i = 1; i <= kJobsAtOnce; ++i) WriteSession(root + "/many/" + std::to_string(i));
  setenv("LC_ALL", "C", 1);
  // Each job finds its session in the folder it runs in.
  setenv("ZULTMP", ".", 1);
  setenv("ZULTERM", ".", 1);
  unsetenv("ZULEXE");
  // The history goes to a folder of the benchmark's, never the user's.
  setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
  const std::vector<std::string> pr = {"pr", "-l", "66", "-F", "-h", "", "-D", ""};

  std::vector<Contender> contenders = {
      {"zulprint, 1 page",
       [&] { return RunHeadless({zulprint}, root + "/one", "/dev/null", "/dev/null"); },
       {}},
      {"pr, 1 page", [&] { return RunHeadless(pr, root + "/one", "listing.txt", "pr.out"); }, {}},
      {"zulprint, 32 at once",
       [&] { return RunJobs(kJobsAtOnce, {zulprint}, root + "/many", "/dev/null", "/dev/null"); },
       {}},
      {"pr, 32 at once",
       [&] { return RunJobs(kJobsAtOnce, pr, root + "/many", "listing.txt", "pr.out"); },
       {}},
      {"zulprint, 1 page, no history",
       [&] { return RunHeadless({ZULPRINT_BIN}, root + "/unkept", "/dev/null", "/dev/null"); },
       {}},
      {"zulprint --version",
       [&] {
         return RunHeadless({zulprint, "--version"}, root + "/one", "/dev/null", "/dev/null");
       },
       {}},
  };
  RunRounds(contenders, rounds);
  std::printf("one page of the throughput listing (%ju bytes printed)\n",
              static_cast<uintmax_t>(std::filesystem::file_size(root + "/one/printer.out")));
  std::printf("load average %s\n", LoadAverage().c_str());
  ReportTimes(contenders, rounds);
  std::printf("\n");
  ReportRatioHeader();
  ReportRatio("zulprint / pr, 1 page", contenders[0], contenders[1], "(target at most 1.0)");
  ReportRatio("zulprint / pr, 32 at once", contenders[2], contenders[3], "(target at most 1.0)");
  ReportRatio("history kept / none, 1 page", contenders[0], contenders[4], "");
  if (std::getenv("ZUL_KEEP_LISTING") == nullptr) std::filesystem::remove_all(root);
  return 0;
}
