#include "editor/selection/selection.h"

#include <gtest/gtest.h>

namespace vem::editor::selection {
namespace {

Range span(std::size_t anchor, std::size_t head) {
  return Range::span(anchor, head);
}
Range cursor(std::size_t at, std::optional<std::size_t> goal = std::nullopt) {
  return Range{goal, at, at};
}

struct MergeCase {
  const char* name;
  std::vector<Range> given;
  std::size_t primary;
  std::vector<Range> ranges;
  std::size_t want_primary;
};

TEST(Selection, NormalizeSortsAndMerges) {
  const MergeCase cases[] = {
      {"no ranges: one cursor at 0", {}, 3, {cursor(0)}, 0},
      {"primary clamped to the last", {cursor(1), cursor(4)}, 9, {cursor(1), cursor(4)}, 1},
      {"two cursors at one place", {cursor(5), cursor(5)}, 0, {cursor(5)}, 0},
      {"cursor touching a span", {cursor(5), span(2, 5)}, 0, {span(2, 5)}, 0},
      {"touching spans stay apart", {span(2, 5), span(5, 8)}, 1, {span(2, 5), span(5, 8)}, 1},
      {"overlapping spans merge", {span(2, 6), span(5, 8)}, 1, {span(2, 8)}, 0},
      {"backward span absorbs a cursor", {span(9, 4), cursor(6)}, 1, {span(9, 4)}, 0},
      {"goal kept from the later cursor", {cursor(3), cursor(3, 7)}, 0, {cursor(3, 7)}, 0},
      {"goal kept from the earlier cursor", {cursor(3, 7), cursor(3)}, 1, {cursor(3, 7)}, 0},
      {"primary follows sorting", {span(8, 9), span(1, 2)}, 0, {span(1, 2), span(8, 9)}, 1},
      {"span with goal loses it in a merge", {Range{4, 2, 6}, cursor(3)}, 0, {span(2, 6)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Selection s(c.given, c.primary);
    EXPECT_EQ(s.ranges(), c.ranges);
    EXPECT_EQ(s.primary_index(), c.want_primary);
  }
}

TEST(Selection, WithAddedMakesTheNewRangePrimary) {
  const Selection s({cursor(1), cursor(4)}, 0);
  const Selection added = Selection::with_added(s, cursor(10));
  EXPECT_EQ(added.ranges().size(), 3u);
  EXPECT_EQ(added.primary(), cursor(10));

  const Selection spans({cursor(1), span(4, 8)}, 0);
  const Selection inside = Selection::with_added(spans, cursor(6));
  EXPECT_EQ(inside.ranges(), (std::vector<Range>{cursor(1), span(4, 8)}));
  EXPECT_EQ(inside.primary_index(), 1u);
}

TEST(Selection, RangeAccessors) {
  const Range back = span(9, 4);
  EXPECT_EQ(back.start(), 4u);
  EXPECT_EQ(back.end(), 9u);
  EXPECT_TRUE(back.backward());
  EXPECT_FALSE(back.empty());
  EXPECT_TRUE(cursor(3).empty());
  EXPECT_NE(cursor(3), cursor(3, 1));
}

}  // namespace
}  // namespace vem::editor::selection
