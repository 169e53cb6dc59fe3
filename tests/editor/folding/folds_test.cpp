// The collapsed regions of a view: folding, hidden lines, screen rows and how
// folds follow edits.

#include "editor/folding/folds.h"

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "editor/folding/helpers.h"

namespace vem::editor::folding {
namespace {

using Regions = std::vector<CollapsedRegion>;
using fixtures::at;
using fixtures::numbered_lines;
using fixtures::replace;

Folds folds_of(const Regions& regions) {
  Folds folds;
  for (const CollapsedRegion& r : regions)
    EXPECT_TRUE(folds.fold(r.start, r.end));
  return folds;
}

TEST(Folds, Fold) {
  struct Case {
    const char* name;
    Regions before;
    CollapsedRegion fold;
    bool accepted;
    Regions after;
  };
  const Case cases[] = {
      {"an empty region", {}, {3, 3}, false, {}},
      {"a reversed region", {}, {4, 3}, false, {}},
      {"a header on a fold's last line", {{2, 5}}, {5, 9}, false, {{2, 5}}},
      {"a hidden header", {{2, 5}}, {4, 9}, false, {{2, 5}}},
      {"right after a fold", {{2, 5}}, {6, 9}, true, {{2, 5}, {6, 9}}},
      {"before a fold", {{3, 5}}, {0, 1}, true, {{0, 1}, {3, 5}}},
      {"around folds", {{3, 5}, {8, 12}}, {1, 20}, true, {{1, 20}}},
      {"the same header again", {{3, 5}}, {3, 6}, true, {{3, 6}}},
      {"over a fold's header only", {{3, 5}}, {1, 4}, true, {{1, 4}}},
      {"between folds", {{2, 5}, {8, 12}}, {6, 9}, true, {{2, 5}, {6, 9}}},
  };
  for (const Case& c : cases) {
    Folds folds = folds_of(c.before);
    EXPECT_EQ(folds.fold(c.fold.start, c.fold.end), c.accepted) << c.name;
    EXPECT_EQ(folds.regions(), c.after) << c.name;
  }
}

TEST(Folds, UnfoldAndCollapsedAt) {
  Folds folds = folds_of({{2, 5}, {8, 9}});
  EXPECT_EQ(folds.collapsed_at(2), 5u);
  EXPECT_EQ(folds.collapsed_at(8), 9u);
  EXPECT_EQ(folds.collapsed_at(3), std::nullopt);
  EXPECT_EQ(folds.collapsed_at(0), std::nullopt);
  EXPECT_EQ(folds.collapsed_at(10), std::nullopt);
  EXPECT_FALSE(folds.unfold(3));
  EXPECT_TRUE(folds.unfold(2));
  EXPECT_EQ(folds.regions(), (Regions{{8, 9}}));
  EXPECT_EQ(folds.collapsed_at(2), std::nullopt);
}

TEST(Folds, PrevVisibleAndRowOf) {
  struct Case {
    Regions folds;
    std::size_t line;
    std::optional<std::size_t> prev_visible;
    std::uint64_t row;
  };
  const Case cases[] = {
      {{}, 0, std::nullopt, 0},
      {{}, 7, 6, 7},
      {{{2, 5}}, 0, std::nullopt, 0},
      {{{2, 5}}, 1, 0, 1},
      {{{2, 5}}, 2, 1, 2},
      {{{2, 5}}, 3, 1, 2},  // hidden: as its header
      {{{2, 5}}, 5, 1, 2},
      {{{2, 5}}, 6, 2, 3},
      {{{2, 5}}, 7, 6, 4},
      {{{0, 3}}, 2, std::nullopt, 0},
      {{{0, 3}}, 4, 0, 1},
      {{{2, 5}, {6, 8}}, 6, 2, 3},
      {{{2, 5}, {6, 8}}, 9, 6, 4},
      {{{2, 5}, {8, 10}}, 9, 7, 5},
      {{{2, 5}, {8, 10}}, 11, 8, 6},
  };
  for (const Case& c : cases) {
    const Folds folds = folds_of(c.folds);
    EXPECT_EQ(folds.prev_visible(c.line), c.prev_visible) << "line " << c.line;
    EXPECT_EQ(folds.row_of(c.line), c.row) << "line " << c.line;
  }
}

TEST(Folds, FollowEdits) {
  using Doc = document::Document;
  const Regions before = {{5, 8}, {12, 15}};
  struct Case {
    const char* name;
    std::function<void(Doc&, Folds&)> edit;
    Regions expected;
  };
  // Each edit runs on the lines "line0" to "line19" with the folds above.
  const auto edit = [](std::size_t line, std::size_t column, std::size_t end_line,
                       std::size_t end_column, const char* text) {
    return [=](Doc& doc, Folds& folds) {
      folds.apply_edits(replace(doc, at(doc, line, column), at(doc, end_line, end_column), text));
    };
  };
  const Case cases[] = {
      {"typing in a header", edit(5, 2, 5, 2, "x"), before},
      {"typing at a header's start", edit(5, 0, 5, 0, "x"), before},
      {"deleting in a header", edit(5, 1, 5, 3, ""), before},
      {"Enter inside a header", edit(5, 2, 5, 2, "\n"), {{13, 16}}},
      {"Enter at a header's start", edit(5, 0, 5, 0, "\n"), {{6, 9}, {13, 16}}},
      {"a line deleted above", edit(3, 0, 4, 0, ""), {{4, 7}, {11, 14}}},
      {"lines deleted up to the header", edit(3, 0, 5, 0, ""), {{3, 6}, {10, 13}}},
      {"lines pasted above", edit(2, 0, 2, 0, "a\nb\n"), {{7, 10}, {14, 17}}},
      {"lines pasted at a header's start", edit(5, 0, 5, 0, "a\nb\n"), {{7, 10}, {14, 17}}},
      {"the header joined to the line above", edit(4, 5, 5, 0, ""), {{4, 7}, {11, 14}}},
      {"a deletion from above into the header", edit(3, 0, 5, 2, ""), {{10, 13}}},
      {"typing between the folds", edit(10, 1, 10, 1, "x"), before},
      {"Enter between the folds", edit(10, 1, 10, 1, "\n"), {{5, 8}, {13, 16}}},
      {"typing in a fold's body", edit(6, 1, 6, 1, "x"), {{12, 15}}},
      {"typing on a fold's last line", edit(8, 1, 8, 1, "x"), {{12, 15}}},
      {"Enter after a fold's last line", edit(8, 5, 8, 5, "\n"), {{13, 16}}},
      {"the lines of a fold deleted", edit(12, 0, 16, 0, ""), {{5, 8}}},
      {"typing after the last fold", edit(19, 0, 19, 0, "x"), before},
  };
  for (const Case& c : cases) {
    Doc doc = numbered_lines(20);
    Folds folds = folds_of(before);
    c.edit(doc, folds);
    EXPECT_EQ(folds.regions(), c.expected) << c.name;
  }
}

TEST(Folds, FollowASessionOfEditsAndUndo) {
  document::Document doc = numbered_lines(20);
  Folds folds = folds_of({{5, 8}});
  // Enter at the header's start moves the fold down; undoing it moves the
  // fold back up.
  folds.apply_edits(replace(doc, at(doc, 5, 0), at(doc, 5, 0), "\n"));
  EXPECT_EQ(folds.regions(), (Regions{{6, 9}}));
  doc.text_edits.clear();
  ASSERT_TRUE(doc.undo());
  folds.apply_edits(doc.text_edits);
  EXPECT_EQ(folds.regions(), (Regions{{5, 8}}));
  // Typing in the header keeps it; the fold is then refolded wider.
  folds.apply_edits(replace(doc, at(doc, 5, 4), at(doc, 5, 4), "!"));
  EXPECT_TRUE(folds.fold(5, 10));
  EXPECT_EQ(folds.regions(), (Regions{{5, 10}}));
  // Two cursors, above and inside: the edits apply in order, so the fold
  // first moves and then is reached into.
  doc.text_edits.clear();
  doc.replace({{"\n", at(doc, 1, 0), at(doc, 1, 0)}, {"x", at(doc, 7, 1), at(doc, 7, 1)}},
              history::EditKind::Other);
  folds.apply_edits(doc.text_edits);
  EXPECT_TRUE(folds.regions().empty());
}

}  // namespace
}  // namespace vem::editor::folding
