#include "core/git/graph.h"

#include <gtest/gtest.h>

namespace vem::core::git::graph {
namespace {

using Parents = std::vector<std::string>;
constexpr auto kNone = std::nullopt;

TEST(Graph, LinearHistory) {
  GraphBuilder b;
  const GraphRow c = b.push("c", Parents{"b"});
  const GraphRow m = b.push("b", Parents{"a"});
  const GraphRow r = b.push("a", Parents{});
  EXPECT_EQ(c, (GraphRow{0, 0, {{kNone, 0, 0}}}));
  EXPECT_EQ(m, (GraphRow{0, 0, {{0, kNone, 0}, {kNone, 0, 0}}}));
  EXPECT_EQ(r, (GraphRow{0, 0, {{0, kNone, 0}}}));
  for (const auto& row : {c, m, r})
    EXPECT_EQ(row.width(), 1u);
}

TEST(Graph, MergeBendsIntoItsFirstParent) {
  GraphBuilder b;
  const GraphRow m = b.push("M", Parents{"A", "B"});
  EXPECT_EQ(m, (GraphRow{0, 0, {{kNone, 0, 0}, {kNone, 1, 1}}}));
  EXPECT_EQ(m.width(), 2u);
  const GraphRow side = b.push("B", Parents{"A"});
  EXPECT_EQ(side, (GraphRow{1, 1, {{0, 0, 0}, {1, kNone, 1}, {kNone, 0, 0}}}));
  const GraphRow a = b.push("A", Parents{});
  EXPECT_EQ(a, (GraphRow{0, 0, {{0, kNone, 0}}}));
}

TEST(Graph, TwoTipsOfOneParent) {
  GraphBuilder b;
  b.push("T1", Parents{"P"});
  const GraphRow t2 = b.push("T2", Parents{"P"});
  EXPECT_EQ(t2, (GraphRow{1, 1, {{0, 0, 0}, {kNone, 0, 0}}}));
  const GraphRow p = b.push("P", Parents{});
  EXPECT_EQ(p, (GraphRow{0, 0, {{0, kNone, 0}}}));
}

TEST(Graph, FirstParentAwaitedOnTheRightContinuesStraight) {
  GraphBuilder b;
  b.push("A", Parents{"B", "P"});
  const GraphRow row_b = b.push("B", Parents{"P"});
  EXPECT_EQ(row_b, (GraphRow{0, 0, {{0, kNone, 0}, {1, 1, 1}, {kNone, 0, 0}}}));
  const GraphRow p = b.push("P", Parents{});
  EXPECT_EQ(p, (GraphRow{0, 0, {{0, kNone, 0}, {1, kNone, 1}}}));
}

TEST(Graph, InnerEmptyLanesAreReusedAndColoursKeepCounting) {
  GraphBuilder b;
  b.push("A", Parents{"X"});
  b.push("B", Parents{"Y"});
  b.push("C", Parents{"Z"});
  b.push("Y", Parents{});  // lane 1 empties, lane 2 stays
  const GraphRow tip = b.push("D", Parents{"Z"});
  EXPECT_EQ(tip.lane, 1);
  EXPECT_EQ(tip.colour, 3);
  GraphBuilder many;
  std::uint16_t last = 0;
  for (int i = 0; i < 10; ++i)
    last = many.push("t" + std::to_string(i), Parents{}).colour;
  EXPECT_EQ(last, 9);
  EXPECT_EQ(many.id("t3"), 3u);
}

}  // namespace
}  // namespace vem::core::git::graph
