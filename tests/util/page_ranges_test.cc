/*
 * Checks reading page lists such as "3-5,8,20-" into ranges, writing them back, and asking which
 * pages they hold; an open end is stored as kNoEnd and a leading hyphen starts at page 1.
 */
#include "util/page_ranges.h"

#include <gtest/gtest.h>

namespace zul {
namespace {

using Range = PageRanges::Range;
constexpr int32_t kEnd = PageRanges::kNoEnd;

TEST(PageRanges, ReadsTheListsUsersWrite) {
  struct Case {
    const char* text;
    std::vector<Range> ranges;
    const char* written;
  } const kCases[] = {
      {"2", {{2, 2}}, "2"},
      {"3-5,8", {{3, 5}, {8, 8}}, "3-5,8"},
      {"37-", {{37, kEnd}}, "37-"},
      {"1-", {{1, kEnd}}, "1-"},
      {"-4", {{1, 4}}, "-4"},
      {"5-5", {{5, 5}}, "5"},
      {"8,3-5", {{8, 8}, {3, 5}}, "8,3-5"},
      {"999999999", {{999999999, 999999999}}, "999999999"},
  };
  // The text is rebuilt from the ranges: "5-5" shrinks to "5", {1,4} is written "-4" but {1,kEnd}
  // "1-", and ranges keep the order typed.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::optional<PageRanges> pages = ParsePageRanges(c.text);
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(pages->ranges, c.ranges);
    EXPECT_EQ(PageRangesText(*pages), c.written);
  }
}

// Refused: empty pieces, page 0, a start past its end, extra hyphens, spaces, signs and pages over
// 999999999.
TEST(PageRanges, RefusesWhatIsNoList) {
  for (const char* text : {"", "-", "0", "0-3", "5-3", "3-5,", ",3", "3--5", "3-5-7", " 3", "3 ",
                           "a", "3,a", "1000000000", "99999999999999999999", "+3", "3-+5"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParsePageRanges(text).has_value());
  }
}

TEST(PageRanges, TellsWhichPagesItHolds) {
  const PageRanges pages = *ParsePageRanges("3-5,8,20-");
  for (int32_t page : {3, 4, 5, 8, 20, 21, 1000000}) EXPECT_TRUE(pages.Contains(page)) << page;
  for (int32_t page : {1, 2, 6, 7, 9, 19}) EXPECT_FALSE(pages.Contains(page)) << page;
  EXPECT_TRUE(pages.Meets(3));
  EXPECT_FALSE(pages.Meets(2));
  EXPECT_FALSE(ParsePageRanges("6-")->Meets(5));
  EXPECT_TRUE(ParsePageRanges("-9")->Meets(1));
}

}  // namespace
}  // namespace zul
