// The generated listing of the throughput benchmarks, and its printer profile.
#ifndef ZUL_BENCH_THROUGHPUT_LISTING_H_
#define ZUL_BENCH_THROUGHPUT_LISTING_H_

#include <cstdio>
#include <fstream>
#include <string>

// Writes the command file of a listing like the suite's (3.8 million lines make about 20,500
// pages) and the same printed text with LF line ends; returns command lines, counts pages.
inline long GenerateThroughputListing(const std::string& folder, double millions,
                                      long* pages = nullptr) {
  long target = static_cast<long>(millions * 1e6);
  std::ofstream commands(folder + "/zulprint.tmp", std::ios::binary);
  std::ofstream text(folder + "/listing.txt", std::ios::binary);
  long lines = 0;
  long printed = 0;
  char buffer[256];
  while (lines < target) {
    commands << "PAGE 66\r\n";
    ++lines;
    if (pages) ++*pages;
    for (int row = 0; row < 60; ++row) {
      if (row % 15 == 0) {
        commands << "*B\r\n";
        ++lines;
      }
      ++printed;
      int n = std::snprintf(buffer, sizeof buffer, "1,F%06ld,0\r\n16,C%05ld,0\r\n",
                            printed % 1000000, printed % 977);
      commands.write(buffer, n);
      n = std::snprintf(buffer, sizeof buffer, "60,%7ld,%02ld,1\r\n", printed % 99991,
                        printed % 100);
      commands.write(buffer, n);
      lines += 3;
      n = std::snprintf(buffer, sizeof buffer, "F%06ld        C%05ld%*s%7ld,%02ld\n",
                        printed % 1000000, printed % 977, 38, "", printed % 99991, printed % 100);
      text.write(buffer, n);
    }
  }
  return lines;
}

// A common dot-matrix printer's sequences, in the profile of the throughput listing.
inline void WriteThroughputProfile(const std::string& folder) {
  std::ofstream cfg(folder + "/Printer.cfg", std::ios::binary);
  cfg << "ZULPRT 112EP"
      << " 3\x12\x1bP 3\x12\x1bM 3\x1bP\x0f 3\x1bW\x01 3\x1bW" << '\0' << " 3\x1b-\x01 3\x1b-"
      << '\0'
      << " 2\x1b"
         "E 2\x1b"
         "F 2\x1b"
         "4 2\x1b"
         "5 2\x1b"
         "2";
}

#endif  // ZUL_BENCH_THROUGHPUT_LISTING_H_
