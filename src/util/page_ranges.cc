/*
 * Turns a page range list between text and PageRanges. ParsePageRanges cuts the text at each comma
 * and parses each piece with ParseRange, which takes numbers off the front with TakePage; one bad
 * piece rejects the whole text. PageRangesText writes each range in a form ParseRange reads back.
 */
#include "util/page_ranges.h"

namespace zul {
namespace {

constexpr int32_t kLargestPage = 999999999;

// A page number at the front of `text`, taken off it; nothing when there is no digit or it is
// out of range.
std::optional<int32_t> TakePage(std::string_view& text) {
  size_t digits = 0;
  int64_t value = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    value = value * 10 + (text[digits] - '0');
    // Checked at each digit, so the int64_t never overflows: "1000000000" fails at its tenth
    // digit.
    if (value > kLargestPage) return std::nullopt;
    ++digits;
  }
  // Page 0 is rejected but leading zeros are not: "007" gives 7.
  if (digits == 0 || value < 1) return std::nullopt;
  text.remove_prefix(digits);
  return static_cast<int32_t>(value);
}

std::optional<PageRanges::Range> ParseRange(std::string_view text) {
  PageRanges::Range range;
  const bool has_first = !text.empty() && text[0] != '-';
  if (has_first) {
    std::optional<int32_t> first = TakePage(text);
    if (!first) return std::nullopt;
    range.first = *first;
    if (text.empty()) {
      range.last = range.first;
      return range;
    }
  }
  if (text.empty() || text[0] != '-') return std::nullopt;
  text.remove_prefix(1);
  if (text.empty()) {
    // "-" alone names no page.
    if (!has_first) return std::nullopt;
    return range;
  }
  std::optional<int32_t> last = TakePage(text);
  // Rejects trailing text such as "3-5x" and a backward "5-3"; "-4" gives pages 1 to 4.
  if (!last || !text.empty() || *last < range.first) return std::nullopt;
  range.last = *last;
  return range;
}

}  // namespace

std::optional<PageRanges> ParsePageRanges(std::string_view text) {
  PageRanges pages;
  for (;;) {
    const size_t comma = text.find(',');
    // An empty piece, as in "3,,5" or after a trailing comma, fails in ParseRange.
    std::optional<PageRanges::Range> range = ParseRange(text.substr(0, comma));
    if (!range) return std::nullopt;
    pages.ranges.push_back(*range);
    if (comma == std::string_view::npos) return pages;
    text.remove_prefix(comma + 1);
  }
}

std::string PageRangesText(const PageRanges& pages) {
  std::string text;
  for (const PageRanges::Range& range : pages.ranges) {
    if (!text.empty()) text += ',';
    if (range.first == range.last) {
      text += std::to_string(range.first);
      continue;
    }
    // 1 to 5 is written "-5", but 1 with no end is written "1-", since "-" alone is rejected.
    if (range.first != 1 || range.last == PageRanges::kNoEnd) text += std::to_string(range.first);
    text += '-';
    if (range.last != PageRanges::kNoEnd) text += std::to_string(range.last);
  }
  return text;
}

}  // namespace zul
