#include "editor/text/grapheme.h"

#include <string>

#include <gtest/gtest.h>

namespace vem::editor::text {
namespace {

// Grapheme boundaries of each text, in chars.
struct BoundaryCase {
  const char* name;
  std::string text;
  std::vector<std::size_t> boundaries;
};

TEST(Grapheme, StepsOverExtendedClusters) {
  const BoundaryCase cases[] = {
      {"ascii", "ab", {0, 1, 2}},
      {"combining mark", "e\u0301x", {0, 2, 3}},
      {"crlf is one", "a\r\nb", {0, 1, 3, 4}},
      {"zwj family", "\U0001F468\u200D\U0001F469\u200D\U0001F467!", {0, 5, 6}},
      {"flags pair up", "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", {0, 2, 4}},
      {"hangul", "\u1100\u1161\u11A8", {0, 3}},
      {"empty", "", {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rope rope(c.text);
    std::vector<std::size_t> forward{0};
    for (std::size_t p = 0; p < rope.len_chars();)
      forward.push_back(p = next_grapheme(rope, p));
    EXPECT_EQ(forward, c.boundaries);
    std::vector<std::size_t> backward{rope.len_chars()};
    for (std::size_t p = rope.len_chars(); p > 0;)
      backward.insert(backward.begin(), p = prev_grapheme(rope, p));
    EXPECT_EQ(backward, c.boundaries);
  }
}

TEST(Grapheme, PositionsInsideAClusterAndPastTheEnd) {
  const Rope rope("xe\u0301\u0302y");
  EXPECT_EQ(next_grapheme(rope, 2), 4u);  // from inside the cluster to its end
  EXPECT_EQ(prev_grapheme(rope, 3), 1u);  // from inside back to its start
  EXPECT_EQ(next_grapheme(rope, 9), 5u);
  EXPECT_EQ(prev_grapheme(rope, 9), 4u);
  EXPECT_EQ(prev_grapheme(rope, 0), 0u);
}

TEST(Grapheme, LongClustersReachBeyondTheFirstWindow) {
  std::string text = "a";
  for (int i = 0; i < 300; ++i)
    text += "\u0301";
  text += "b";
  const Rope rope(text);
  EXPECT_EQ(next_grapheme(rope, 0), 301u);
  EXPECT_EQ(prev_grapheme(rope, 301), 0u);
  EXPECT_EQ(prev_grapheme(rope, 200), 0u);
}

TEST(Grapheme, LongRunsOfFlagsPairFromTheirStart) {
  std::string text = "x";
  for (int i = 0; i < 41; ++i)
    text += "\U0001F1EB";
  const Rope rope(text);
  for (std::size_t p = 1; p + 2 <= 41; p += 2) {
    ASSERT_EQ(next_grapheme(rope, p), p + 2) << p;
    ASSERT_EQ(next_grapheme(rope, p + 1), p + 2) << p;
    ASSERT_EQ(prev_grapheme(rope, p + 2), p) << p;
  }
  EXPECT_EQ(next_grapheme(rope, 41), 42u);  // the odd one out stands alone
}

TEST(Grapheme, ClustersAcrossChunkBoundaries) {
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += "e\u0301";
  const Rope rope(text);
  for (std::size_t p = 0; p < rope.len_chars(); p += 2) {
    ASSERT_EQ(next_grapheme(rope, p), p + 2);
    ASSERT_EQ(prev_grapheme(rope, p + 2), p);
  }
}

}  // namespace
}  // namespace vem::editor::text
