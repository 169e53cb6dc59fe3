#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "workbench/groups/editor_groups.h"
#include "workbench/groups/node.h"
#include "workbench/groups/tab_labels.h"

namespace vem::workbench::groups {
namespace {

Layout lay_out(const Node& tree, Rect area) {
  Layout out;
  std::vector<bool> path;
  tree.rects(area, out.groups, out.dividers, path);
  EXPECT_TRUE(path.empty()) << "the path is restored";
  return out;
}

TEST(SplitLayout, OneSplitDividesItsRoom) {
  struct Case {
    SplitAxis axis;
    float ratio;
    Rect area;
    Rect first;
    Rect divider;
    Rect second;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      // 296 points of room, less than twice 160: halves whatever the ratio.
      {SplitAxis::Row,
       0.9f,
       {0, 0, 300, 100},
       {0, 0, 148, 100},
       {148, 0, 4, 100},
       {152, 0, 148, 100}},
      // The minimum of 160 for the first child.
      {SplitAxis::Row,
       0.1f,
       {0, 0, 600, 100},
       {0, 0, 160, 100},
       {160, 0, 4, 100},
       {164, 0, 436, 100}},
      // And for the second.
      {SplitAxis::Row,
       0.95f,
       {10, 20, 600, 100},
       {10, 20, 436, 100},
       {446, 20, 4, 100},
       {450, 20, 160, 100}},
      // Rounding: 0.5 * 595 = 297.5 goes away from zero.
      {SplitAxis::Row, 0.5f, {0, 0, 599, 50}, {0, 0, 298, 50}, {298, 0, 4, 50}, {302, 0, 297, 50}},
      // Not a number and infinite ratios count as 0.5.
      {SplitAxis::Row, nan, {0, 0, 404, 10}, {0, 0, 200, 10}, {200, 0, 4, 10}, {204, 0, 200, 10}},
      {SplitAxis::Row, inf, {0, 0, 404, 10}, {0, 0, 200, 10}, {200, 0, 4, 10}, {204, 0, 200, 10}},
      // Stacked children have a minimum of 90.
      {SplitAxis::Column, 0.1f, {0, 0, 50, 404}, {0, 0, 50, 90}, {0, 90, 50, 4}, {0, 94, 50, 310}},
      {SplitAxis::Column, 0.3f, {0, 0, 50, 150}, {0, 0, 50, 73}, {0, 73, 50, 4}, {0, 77, 50, 73}},
      // No room at all.
      {SplitAxis::Column, 0.3f, {0, 0, 50, 3}, {0, 0, 50, 0}, {0, 0, 50, 4}, {0, 4, 50, 0}},
  };
  for (const Case& c : cases) {
    const Node tree = Node::split(c.axis, c.ratio, Node::leaf(1), Node::leaf(2));
    const Layout layout = lay_out(tree, c.area);
    ASSERT_EQ(layout.groups.size(), 2u);
    EXPECT_EQ(layout.groups[0], (std::pair<std::uint64_t, Rect>{1, c.first}))
        << "ratio " << c.ratio << " width " << c.area.width;
    EXPECT_EQ(layout.groups[1], (std::pair<std::uint64_t, Rect>{2, c.second}))
        << "ratio " << c.ratio << " width " << c.area.width;
    ASSERT_EQ(layout.dividers.size(), 1u);
    EXPECT_EQ(layout.dividers[0], (Divider{{}, c.divider, c.area, c.axis}));
  }
}

TEST(SplitLayout, NestedSplitsReportTheirPaths) {
  const Node tree = Node::split(SplitAxis::Row, 0.5f, Node::leaf(1),
                                Node::split(SplitAxis::Column, 0.5f, Node::leaf(2), Node::leaf(3)));
  const Layout layout = lay_out(tree, Rect{0, 0, 1004, 504});
  EXPECT_EQ(
      layout.groups,
      (GroupRects{{1, {0, 0, 500, 504}}, {2, {504, 0, 500, 250}}, {3, {504, 254, 500, 250}}}));
  ASSERT_EQ(layout.dividers.size(), 2u);
  EXPECT_EQ(layout.dividers[0].path, std::vector<bool>{});
  EXPECT_EQ(layout.dividers[1].path, std::vector<bool>{true});
  EXPECT_EQ(layout.dividers[1].area, (Rect{504, 0, 500, 504}));
  EXPECT_EQ(layout.dividers[1].rect, (Rect{504, 250, 500, 4}));
}

TEST(SplitTree, EqualityAndEditing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Node odd = Node::split(SplitAxis::Row, nan, Node::leaf(1), Node::leaf(2));
  EXPECT_FALSE(odd == odd) << "a ratio that is not a number equals nothing";
  const Node a = Node::split(SplitAxis::Row, 0.5f, Node::leaf(1), Node::leaf(2));
  EXPECT_EQ(a, Node::split(SplitAxis::Row, 0.5f, Node::leaf(1), Node::leaf(2)));
  EXPECT_NE(a, Node::split(SplitAxis::Column, 0.5f, Node::leaf(1), Node::leaf(2)));
  EXPECT_NE(a, Node::split(SplitAxis::Row, 0.4f, Node::leaf(1), Node::leaf(2)));
  EXPECT_NE(a, Node::leaf(1));

  Node copy = a;
  EXPECT_TRUE(
      copy.replace_leaf(2, Node::split(SplitAxis::Column, 0.5f, Node::leaf(2), Node::leaf(3))));
  EXPECT_EQ(a.leaves(), (std::vector<std::uint64_t>{1, 2})) << "copies are deep";
  EXPECT_EQ(copy.leaves(), (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_FALSE(copy.replace_leaf(9, Node::leaf(9)));
  EXPECT_TRUE(copy.remove_leaf(1));
  EXPECT_EQ(copy, Node::split(SplitAxis::Column, 0.5f, Node::leaf(2), Node::leaf(3)));
  EXPECT_TRUE(copy.remove_leaf(3));
  EXPECT_EQ(copy, Node::leaf(2));
  EXPECT_FALSE(copy.remove_leaf(2)) << "a tree that is only the leaf stays";
  EXPECT_EQ(copy, Node::leaf(2));
}

TEST(TabLabels, ShortestSuffixThatTellsPathsApart) {
  struct Case {
    std::vector<std::string> texts;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {{"README.md"}, {"README.md"}},
      {{"src/a/mod.rs", "src/b/mod.rs"}, {"mod.rs \u2014 a", "mod.rs \u2014 b"}},
      {{"a/x/main.rs", "b/x/main.rs"}, {"main.rs \u2014 a/x", "main.rs \u2014 b/x"}},
      {{"x/main.rs", "main.rs"}, {"main.rs \u2014 x", "main.rs"}},
      {{"a/f.rs", "a/f.rs"}, {"f.rs", "f.rs"}},  // the same file twice
      {{"a/f.rs", "b/g.rs", "c/f.rs"}, {"f.rs \u2014 a", "g.rs", "f.rs \u2014 c"}},
      {{"Git", "a/Git"}, {"Git", "Git \u2014 a"}},
      {{"a//f", "b//f"}, {"f \u2014 a/", "f \u2014 b/"}},  // empty components count
      {{}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tab_labels(c.texts), c.labels);
}

}  // namespace
}  // namespace vem::workbench::groups
