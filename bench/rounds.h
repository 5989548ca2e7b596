// Contenders run in alternating rounds, the order turning each round, so that the machine's other
// work falls on all of them alike; medians and lower quartiles, and ratios taken round by round.
#ifndef ZUL_BENCH_ROUNDS_H_
#define ZUL_BENCH_ROUNDS_H_

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "child_timing.h"

// The value below which a quarter of `values` lie (0.25), or the median (0.5).
inline double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  double at = q * static_cast<double>(values.size() - 1);
  size_t low = static_cast<size_t>(at);
  size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

struct Contender {
  std::string name;
  std::function<Timing()> run;
  std::vector<Timing> timings;
  double units = 0;  // pages, when pages per second are to be shown

  std::vector<double> Wall() const {
    std::vector<double> v;
    for (const Timing& t : timings) v.push_back(t.seconds);
    return v;
  }
  std::vector<double> Cpu() const {
    std::vector<double> v;
    for (const Timing& t : timings) v.push_back(t.cpu_seconds);
    return v;
  }
  double PeakMb() const {
    long peak = 0;
    for (const Timing& t : timings) peak = std::max(peak, t.peak_kib);
    return static_cast<double>(peak) / 1024.0;
  }
  bool Failed() const {
    return std::any_of(timings.begin(), timings.end(),
                       [](const Timing& t) { return t.status != 0; });
  }
};

inline void RunRounds(std::vector<Contender>& contenders, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < contenders.size(); ++i) {
      Contender& c = contenders[(i + static_cast<size_t>(round)) % contenders.size()];
      c.timings.push_back(c.run());
    }
  }
}

// The table of times, with units (pages) per second at the median where a contender has them.
inline void ReportTimes(const std::vector<Contender>& contenders, int rounds,
                        const char* unit_name = "") {
  std::printf("%d alternating rounds, the order turned each round; seconds\n", rounds);
  std::printf("%-30s %8s %8s   %8s %8s   %9s", "", "wall", "p25", "cpu", "p25", "peak");
  if (*unit_name) std::printf("   %s/s", unit_name);
  std::printf("\n");
  for (const Contender& c : contenders) {
    double wall = Quantile(c.Wall(), 0.5);
    std::printf("%-30s %8.4f %8.4f   %8.4f %8.4f   %6.1f MB", c.name.c_str(), wall,
                Quantile(c.Wall(), 0.25), Quantile(c.Cpu(), 0.5), Quantile(c.Cpu(), 0.25),
                c.PeakMb());
    if (c.units > 0) std::printf("   %7.0f", c.units / wall);
    std::printf("%s\n", c.Failed() ? "  (failed runs)" : "");
  }
}

inline std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) r.push_back(a[i] / b[i]);
  return r;
}

inline void ReportRatioHeader() {
  std::printf("ratios, round by round          %8s %8s   %8s %8s\n", "wall", "p25", "cpu", "p25");
}

inline void ReportRatio(const std::string& name, const Contender& a, const Contender& b,
                        const char* target) {
  std::vector<double> wall = Ratios(a.Wall(), b.Wall());
  std::vector<double> cpu = Ratios(a.Cpu(), b.Cpu());
  std::printf("%-30s %8.3f %8.3f   %8.3f %8.3f   %s\n", name.c_str(), Quantile(wall, 0.5),
              Quantile(wall, 0.25), Quantile(cpu, 0.5), Quantile(cpu, 0.25), target);
}

// The machine's load average now, for the record of a run.
inline std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

#endif  // ZUL_BENCH_ROUNDS_H_
