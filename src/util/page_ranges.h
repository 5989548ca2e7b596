#ifndef ZUL_UTIL_PAGE_RANGES_H_
#define ZUL_UTIL_PAGE_RANGES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zul {

// A list of page ranges as a user writes it: "3-5,8", "37-", "-4", "2". Pages count from 1; a
// range without an end runs to the end of the listing.
struct PageRanges {
  static constexpr int32_t kNoEnd = INT32_MAX;
  struct Range {
    int32_t first = 1;
    int32_t last = kNoEnd;
    bool operator==(const Range&) const = default;
  };
  std::vector<Range> ranges;  // never empty once parsed

  bool Contains(int32_t page) const {
    for (const Range& range : ranges) {
      if (page >= range.first && page <= range.last) return true;
    }
    return false;
  }
  // Whether any page from 1 to `pages` is in the list.
  bool Meets(int32_t pages) const {
    for (const Range& range : ranges) {
      if (range.first <= pages) return true;
    }
    return false;
  }
  bool operator==(const PageRanges&) const = default;
};

// Reads a page range list: ranges separated by commas, each a page, "first-last", "first-" or
// "-last", pages being decimal numbers from 1 to 999999999 and no range running backwards.
// Blanks are not allowed. Nothing when the text is not such a list.
std::optional<PageRanges> ParsePageRanges(std::string_view text);

// The list as ParsePageRanges reads it back.
std::string PageRangesText(const PageRanges& pages);

}  // namespace zul

#endif  // ZUL_UTIL_PAGE_RANGES_H_
