#include "platform/terminfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zul {
namespace {

using namespace std::string_literals;

// A compiled entry named "t": header, names, no booleans, one number, and eleven string offsets
// of which the last (cursor_address) is `cup`, then a string table "\x1b[H\0".
std::string Entry(bool wide_numbers, const std::string& cup) {
  std::string entry = wide_numbers ? "\x1e\x02"s : "\x1a\x01"s;
  entry +=
      "\x02\x00"s   // names: "t\0"
      "\x00\x00"s   // booleans
      "\x01\x00"s   // numbers
      "\x0b\x00"s   // strings
      "\x04\x00"s;  // table size
  entry += "t\0"s;
  entry += wide_numbers ? "\x50\x00\x00\x00"s : "\x50\x00"s;  // 80 columns
  for (int i = 0; i < 10; ++i) entry += "\xff\xff"s;
  entry += cup;
  entry += "\x1b[H\0"s;
  return entry;
}

TEST(TerminfoHasCursorAddress, FindsTheCapabilityInBothFormats) {
  struct Case {
    std::string name;
    std::string entry;
    bool expected;
  };
  const Case kCases[] = {
      {"legacy", Entry(false, "\x00\x00"s), true},
      {"32-bit numbers", Entry(true, "\x00\x00"s), true},
      {"absent", Entry(false, "\xff\xff"s), false},
      {"cancelled", Entry(false, "\xfe\xff"s), false},
      {"offset past the table", Entry(false, "\x04\x00"s), false},
      {"offset at the final NUL", Entry(false, "\x03\x00"s), false},
      {"truncated table", Entry(false, "\x00\x00"s).substr(0, 40), false},
      {"wrong magic", "\x1a\x02"s + Entry(false, "\x00\x00"s).substr(2), false},
      {"too few strings", Entry(false, "\x00\x00"s).replace(8, 2, "\x0a\x00"s), false},
      {"negative size", Entry(false, "\x00\x00"s).replace(2, 2, "\xff\xff"s), false},
      {"empty", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TerminfoHasCursorAddress(c.entry), c.expected);
  }
}

TEST(TerminfoCandidates, SearchOrderAndNames) {
  EXPECT_EQ(
      TerminfoCandidates("xterm", "/ti", "/home/u", "/a::/b"),
      (std::vector<std::string>{
          "/ti/x/xterm", "/ti/78/xterm", "/home/u/.terminfo/x/xterm", "/home/u/.terminfo/78/xterm",
          "/a/x/xterm", "/a/78/xterm", "/usr/share/terminfo/x/xterm",
          "/usr/share/terminfo/78/xterm", "/b/x/xterm", "/b/78/xterm", "/etc/terminfo/x/xterm",
          "/etc/terminfo/78/xterm", "/lib/terminfo/x/xterm", "/lib/terminfo/78/xterm",
          "/usr/share/terminfo/x/xterm", "/usr/share/terminfo/78/xterm"}));
  EXPECT_EQ(TerminfoCandidates("vt100", "", "", "").size(), 6u);
  // A type that is not a plain name never becomes a path.
  for (const char* term : {"", "../../etc/passwd", "a/b", ".hidden"}) {
    SCOPED_TRACE(term);
    EXPECT_TRUE(TerminfoCandidates(term, "/ti", "/home/u", "").empty());
  }
}

}  // namespace
}  // namespace zul
