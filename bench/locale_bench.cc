// Per-call time of the locale formatting the pop-ups lean on: FormatNumber on the calculator's
// longest mask and FormatDate in the long style. Prints the median of nine rounds, in processor
// time, which a busy machine inflates far less than wall-clock time.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "locale/date_text.h"
#include "locale/number_mask.h"

namespace {

constexpr int kRounds = 9;
constexpr int kCallsPerRound = 1 << 20;

// Runs `call(i)` kCallsPerRound times per round; returns the median processor nanoseconds per
// call.
template <typename Call>
double MedianNanosPerCall(Call call) {
  std::vector<double> rounds;
  for (int round = 0; round < kRounds; ++round) {
    const std::clock_t start = std::clock();
    for (int i = 0; i < kCallsPerRound; ++i) call(i);
    const double spent = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC * 1e9;
    rounds.push_back(spent / kCallsPerRound);
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[kRounds / 2];
}

}  // namespace

int main() {
  // Amounts as a desk calculator meets them, from cents to billions, both signs.
  std::vector<double> amounts;
  for (int i = 0; i < 1024; ++i) {
    amounts.push_back((i % 2 ? -1 : 1) * (i * 7919 % 100000) * 13.37 / (1 + i % 5));
  }
  std::vector<std::string> dates;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 28; ++day) {
      dates.push_back(
          {'\x94', '\x98', static_cast<char>(128 + month), static_cast<char>(128 + day)});
    }
  }
  const zul::Language languages[] = {zul::Language::kCatalan, zul::Language::kSpanish,
                                     zul::Language::kGalician, zul::Language::kAranese};

  size_t sink = 0;
  const std::string longest = "-Z,ZZZ,ZZZ,ZZZ,ZZZ,ZZ9.999999999999999";
  const std::string field = "-Z,ZZZ,ZZZ,ZZZ,ZZZ,ZZ9.99";
  const double longest_ns = MedianNanosPerCall([&](int i) {
    sink += zul::FormatNumber(longest, amounts[static_cast<size_t>(i) % 1024], '\'', '.')[30];
  });
  const double field_ns = MedianNanosPerCall([&](int i) {
    sink += zul::FormatNumber(field, amounts[static_cast<size_t>(i) % 1024], '\'', '.')[20];
  });
  const double date_ns = MedianNanosPerCall([&](int i) {
    const size_t k = static_cast<size_t>(i);
    sink += zul::FormatDate(dates[k % dates.size()], 2, "dma", languages[k % 4], '/', "DMA").size();
  });
  const double short_date_ns = MedianNanosPerCall([&](int i) {
    const size_t k = static_cast<size_t>(i);
    sink +=
        zul::FormatDate(dates[k % dates.size()], 0, "dma", zul::Language::kCatalan, '/', "DMA")[0];
  });

  std::printf("FormatNumber, mask %s (38 characters): %6.1f ns per call\n", longest.c_str(),
              longest_ns);
  std::printf("FormatNumber, mask %s (25 characters):          %6.1f ns per call\n", field.c_str(),
              field_ns);
  std::printf("FormatDate, style 2, fields dma, four languages:               %6.1f ns per call\n",
              date_ns);
  std::printf("FormatDate, style 0, fields dma:                               %6.1f ns per call\n",
              short_date_ns);
  std::printf("(processor time, median of %d rounds of %d calls; checksum %zu)\n", kRounds,
              kCallsPerRound, sink);
  return 0;
}
