// The shown window of a matching line.

#include "core/search/line_match.h"

#include <string>

#include <gtest/gtest.h>

namespace vem::core::search {
namespace {

TEST(LineMatch, ShortLinesAreShownWhole) {
  const std::string line(400, 'a');
  const LineMatch shown = LineMatch::build(3, line, {{10, 12}});
  EXPECT_EQ(shown.text, line);
  EXPECT_EQ(shown.offset, 0u);
  EXPECT_FALSE(shown.truncated);
  EXPECT_EQ(shown.matched, "aa");
  EXPECT_EQ(shown.line, 3u);

  const LineMatch crlf = LineMatch::build(1, "a\xFFz\r", {{0, 4}});
  EXPECT_EQ(crlf.text, "a\xEF\xBF\xBDz");
  EXPECT_EQ(crlf.matched, "a\xEF\xBF\xBDz\r");
}

TEST(LineMatch, LongLinesShowAWindow) {
  struct Case {
    std::size_t length;
    std::size_t first;
    std::size_t offset;
    std::size_t shown;
    bool truncated;
  };
  const std::vector<Case> cases = {
      {1000, 300, 200, 400, true}, {401, 300, 200, 201, false},  {1000, 50, 0, 400, true},
      {1000, 100, 0, 400, true},   {1000, 990, 890, 110, false},
  };
  for (const Case& c : cases) {
    const LineMatch shown =
        LineMatch::build(1, std::string(c.length, 'x'), {{c.first, c.first + 1}});
    EXPECT_EQ(shown.offset, c.offset) << c.length << "/" << c.first;
    EXPECT_EQ(shown.text.size(), c.shown) << c.length << "/" << c.first;
    EXPECT_EQ(shown.truncated, c.truncated) << c.length << "/" << c.first;
  }
}

TEST(LineMatch, WindowEndsOnCharacterBoundaries) {
  // Byte 1 is the middle of "é": a first match at 101 starts the window at 0.
  std::string line = "\xC3\xA9";
  line += std::string(998, 'y');
  const LineMatch start = LineMatch::build(1, line, {{101, 102}});
  EXPECT_EQ(start.offset, 0u);
  // The window's end would split "é" at bytes 400 and 401: it stops before it.
  std::string tail(399, 'z');
  tail += "\xC3\xA9";
  tail += std::string(600, 'z');
  const LineMatch end = LineMatch::build(1, tail, {{0, 1}});
  EXPECT_EQ(end.text.size(), 399u);
  EXPECT_TRUE(end.truncated);
}

TEST(LineMatch, OddRanges) {
  EXPECT_EQ(LineMatch::build(1, "abc", {}).matched, "");
  EXPECT_EQ(LineMatch::build(1, "abc", {{2, 1}}).matched, "");
  EXPECT_EQ(LineMatch::build(1, "abc", {{1, 99}}).matched, "bc");
  EXPECT_EQ(LineMatch::build(1, std::string(1000, 'a'), {{0, 1000}}).matched.size(), 400u);
  // A first match far past the line shows the line's end, not nothing.
  const LineMatch past = LineMatch::build(1, std::string(500, 'a'), {{5000, 5001}});
  EXPECT_EQ(past.matched, "");
  EXPECT_LE(past.offset, 500u);
}

}  // namespace
}  // namespace vem::core::search
