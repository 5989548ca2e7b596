// Jobs through a print scheduler's queue, against `lp -o raw`, on the tests' private scheduler
// (127.0.0.1) with a pass-through queue whose backend notes the time the bytes are through:
//   - a 10-page job alone, in alternating rounds: how long after its bytes reached the printer
//     zulprint's run ends (zulprint waits for the job to be completed; lp only hands it over),
//     and zulprint's whole run against the time lp takes to get the bytes to the printer;
//   - 200 runs at once to the one queue, in alternating rounds: all printed, the requests the
//     scheduler answered per job, and the processor time per run.
//
//   cups_jobs [rounds at once]   (default 5; the 10-page job runs 21 rounds)
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_timing.h"
#include "rounds.h"
#include "support/print_scheduler.h"
#include "throughput_listing.h"

namespace {

using zul::testing::PrintScheduler;

constexpr int kPages = 10;
constexpr int kAtOnce = 200;
constexpr int kSoloRounds = 21;
constexpr char kQueue[] = "pass";
// Command lines per page of the generated listing: PAGE, four "*B" and 60 rows of three.
constexpr double kLinesPerPage = 185;

double RealNow() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void WriteSession(const std::string& folder, const std::string& printer) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/VaroTerm.ini") << "[Sistema]\r\nSortida=1\r\n";
  std::ofstream(folder + "/ZULPRINT.INI") << "[Dispositius]\r\nlpt1=" << printer << "\r\n";
  WriteThroughputProfile(folder);
  GenerateThroughputListing(folder, kPages * kLinesPerPage / 1e6, nullptr);
}

size_t Size(const std::string& text) { return text.size(); }

// Waits until the queue's output holds `bytes` bytes, or 120 s; false when it never did.
bool DrainedTo(const PrintScheduler& scheduler, size_t bytes) {
  const double until = Now() + 120;
  while (Now() < until) {
    if (Size(scheduler.Output(kQueue)) >= bytes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

double Median(const std::vector<double>& values) { return Quantile(values, 0.5); }

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: cups_jobs [rounds at once]\n");
    return 2;
  }
  PrintScheduler scheduler;
  if (!scheduler.trouble().empty()) {
    std::printf("cups_jobs: skipped, %s\n", scheduler.trouble().c_str());
    return 0;
  }
  // The backend notes when the bytes are through, as the time of day.
  if (!scheduler.AddQueue(kQueue, std::string(PrintScheduler::kPassThrough) +
                                      "date +%s.%N > \"$flags/through\"\n")) {
    std::printf("the scheduler refused the queue: %s\n", scheduler.Log().c_str());
    return 1;
  }
  setenv("LC_ALL", "C", 1);
  unsetenv("ZULEXE");
  setenv("ZULTMP", ".", 1);
  setenv("ZULTERM", ".", 1);
  // lp finds the scheduler here; a home of its own keeps the user's settings out.
  setenv("CUPS_SERVER", scheduler.server().c_str(), 1);
  const std::string root = (std::filesystem::temp_directory_path() / "zul-cups-jobs").string();
  std::filesystem::remove_all(root);
  setenv("HOME", root.c_str(), 1);
  const std::string queue = "cups:" + std::string(kQueue) + "@" + scheduler.server();

  // lp sends the bytes zulprint sends.
  WriteSession(root + "/file", "printer.out");
  RunHeadless({ZULPRINT_BIN}, root + "/file", "/dev/null", "/dev/null");
  const std::string bytes_file = root + "/file/printer.out";
  const size_t job_bytes = std::filesystem::file_size(bytes_file);
  WriteSession(root + "/one", queue);
  for (int i = 1; i <= kAtOnce; ++i) WriteSession(root + "/many/" + std::to_string(i), queue);
  const std::vector<std::string> lp = {"lp",  "-d", kQueue,    "-o",
                                       "raw", "-t", "listing", bytes_file};

  size_t printed = 0;
  bool all_printed = true;
  // One job: the time from the start to the bytes through, and from there to the run's end.
  std::vector<double> zul_after, zul_wall, lp_through;
  for (int round = 0; round < kSoloRounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool zulprint = (turn + round) % 2 == 0;
      scheduler.SetFlag("through");
      const double start = RealNow();
      const Timing timing =
          zulprint ? RunHeadless({ZULPRINT_BIN}, root + "/one", "/dev/null", "/dev/null")
                   : RunHeadless(lp, root + "/one", "/dev/null", "/dev/null");
      const double end = RealNow();
      printed += job_bytes;
      all_printed = DrainedTo(scheduler, printed) && timing.status == 0 && all_printed;
      const double through = std::atof(scheduler.FlagText("through").c_str());
      if (zulprint) {
        zul_after.push_back(end - through);
        zul_wall.push_back(timing.seconds);
      } else {
        lp_through.push_back(through - start);
      }
    }
  }

  std::vector<Contender> contenders = {
      {"zulprint, 200 at once",
       [&] { return RunJobs(kAtOnce, {ZULPRINT_BIN}, root + "/many", "/dev/null", "/dev/null"); },
       {}},
      {"lp -o raw, 200 at once",
       [&] { return RunJobs(kAtOnce, lp, root + "/many", "/dev/null", "/dev/null"); },
       {}},
  };
  std::vector<double> requests[2];
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < contenders.size(); ++i) {
      const size_t which = (i + static_cast<size_t>(round)) % contenders.size();
      const int before = scheduler.Requests();
      contenders[which].timings.push_back(contenders[which].run());
      printed += kAtOnce * job_bytes;
      // The queue prints on after lp has handed its jobs over: the next round waits for it.
      all_printed = DrainedTo(scheduler, printed) && all_printed;
      requests[which].push_back(static_cast<double>(scheduler.Requests() - before) / kAtOnce);
    }
  }

  std::printf("a %d-page job (%zu bytes) through cups: to a pass-through queue, %d rounds\n",
              kPages, job_bytes, kSoloRounds);
  std::printf("load average %s\n", LoadAverage().c_str());
  std::printf("  zulprint's run ends after the bytes are through: median %.3f s, p25 %.3f s\n",
              Median(zul_after), Quantile(zul_after, 0.25));
  std::printf("  zulprint's whole run: median %.3f s; lp's bytes through: median %.3f s\n",
              Median(zul_wall), Median(lp_through));
  std::printf("  zulprint / lp's bytes through: %.2f (target at most 5)\n",
              Median(zul_wall) / Median(lp_through));
  std::printf("\n%d runs at once to one queue\n", kAtOnce);
  ReportTimes(contenders, rounds);
  for (size_t i = 0; i < contenders.size(); ++i) {
    std::printf("%-30s requests per job: median %.2f; processor per run: median %.4f s\n",
                contenders[i].name.c_str(), Median(requests[i]),
                Median(contenders[i].Cpu()) / kAtOnce);
  }
  ReportRatioHeader();
  ReportRatio("zulprint / lp, 200 at once", contenders[0], contenders[1],
              "(processor: target at most 1.1)");
  std::printf("%s\n", all_printed ? "every job printed" : "NOT every job printed");
  std::printf("load average at the end %s\n", LoadAverage().c_str());
  if (std::getenv("ZUL_KEEP_LISTING") == nullptr) std::filesystem::remove_all(root);
  return all_printed ? 0 : 1;
}
