// Folding operations of an open document, by indentation and by the
// language server's regions.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "workbench/documents/doc_fixture.h"

namespace vem::workbench::documents {
namespace {

using editor::folding::CollapsedRegion;
using editor::folding::FoldRegion;
using testing::open_text;

constexpr std::string_view kBlocks =
    "def a():\n"       // 0
    "    x = 1\n"      // 1
    "    if x:\n"      // 2
    "        y = 2\n"  // 3
    "        z = 3\n"  // 4
    "    w = 4\n"      // 5
    "b = 5\n";         // 6

std::size_t pos_of(const OpenDocument& document, std::size_t line, std::size_t column) {
  return document.doc.pos_at(line, column);
}

enum class Op { Toggle, FoldAtCursor, UnfoldAtCursor, Level, LevelAll };

struct FoldCase {
  std::string name;
  std::size_t cursor_line;
  std::vector<std::pair<Op, std::uint64_t>> ops;
  std::vector<std::uint64_t> results;  // bools as 0/1, counts as they are
  std::vector<CollapsedRegion> folds;
};

class FoldOps : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldOps, GiveTheCollapsedRegions) {
  const FoldCase& c = GetParam();
  OpenDocument document = open_text("a.py", kBlocks);
  testing::put_cursor(document, pos_of(document, c.cursor_line, 0));
  std::vector<std::uint64_t> results;
  for (const auto& [op, arg] : c.ops) {
    const std::uint64_t before = document.generation;
    std::uint64_t result = 0;
    switch (op) {
      case Op::Toggle:
        result = document.toggle_fold(arg);
        break;
      case Op::FoldAtCursor:
        result = document.fold_at_cursor();
        break;
      case Op::UnfoldAtCursor:
        result = document.unfold_at_cursor();
        break;
      case Op::Level:
        result = document.fold_level(true, arg);
        break;
      case Op::LevelAll:
        result = document.fold_level(false, arg);
        break;
    }
    results.push_back(result);
    if (result != 0) {
      EXPECT_GT(document.generation, before) << c.name;
    }
  }
  EXPECT_EQ(results, c.results) << c.name;
  EXPECT_EQ(document.folds.regions(), c.folds) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FoldOps,
    ::testing::Values(
        FoldCase{"toggle folds then unfolds", 0, {{Op::Toggle, 0}, {Op::Toggle, 0}}, {1, 1}, {}},
        FoldCase{"a line that starts no block", 0, {{Op::Toggle, 1}}, {0}, {}},
        FoldCase{"toggle inside a collapsed region is refused",
                 0,
                 {{Op::Toggle, 0}, {Op::Toggle, 2}},
                 {1, 0},
                 {{0, 5}}},
        FoldCase{"fold at cursor folds the innermost, then the next outer",
                 3,
                 {{Op::FoldAtCursor, 0}, {Op::FoldAtCursor, 0}},
                 {1, 1},
                 {{0, 5}}},
        FoldCase{"fold at cursor on a header folds its own block",
                 2,
                 {{Op::FoldAtCursor, 0}},
                 {1},
                 {{2, 4}}},
        FoldCase{"nothing encloses the last line", 6, {{Op::FoldAtCursor, 0}}, {0}, {}},
        FoldCase{"unfold at cursor on the header",
                 2,
                 {{Op::Toggle, 2}, {Op::UnfoldAtCursor, 0}, {Op::UnfoldAtCursor, 0}},
                 {1, 1, 0},
                 {}},
        FoldCase{"level 2 folds the inner block", 0, {{Op::Level, 2}}, {1}, {{2, 4}}},
        FoldCase{
            "level 2 leaves a block open whose body holds a cursor", 3, {{Op::Level, 2}}, {0}, {}},
        FoldCase{"level 1 expands first, and folds a block whose header holds a cursor",
                 0,
                 {{Op::Toggle, 2}, {Op::Level, 1}},
                 {1, 1},
                 {{0, 5}}},
        FoldCase{"level 0 counts as level 1", 6, {{Op::Level, 0}}, {1}, {{0, 5}}},
        FoldCase{"without by-level the level is 1", 6, {{Op::LevelAll, 3}}, {1}, {{0, 5}}}),
    [](const ::testing::TestParamInfo<FoldCase>& info) {
      return "case" + std::to_string(info.index);
    });

TEST(Folding, FoldingMovesHiddenSelectionEndsToTheHeaderEnd) {
  OpenDocument document = open_text("a.py", kBlocks);
  const std::size_t outside = pos_of(document, 6, 2);
  const std::size_t inside = pos_of(document, 3, 4);
  document.doc.set_selection(
      editor::selection::Selection({editor::selection::Range::span(outside, inside)}, 0));
  ASSERT_TRUE(document.toggle_fold(2));
  const editor::selection::Range& range = document.doc.selection.primary();
  EXPECT_EQ(range.anchor, outside);
  EXPECT_EQ(range.head, pos_of(document, 2, 9));  // the end of "    if x:"
}

TEST(Folding, SettlingMovesCursorsOutOfFolds) {
  OpenDocument document = open_text("a.py", kBlocks);
  ASSERT_TRUE(document.toggle_fold(2));
  // Down from the header onto a hidden line lands after the fold, same column.
  testing::put_cursor(document, pos_of(document, 3, 6));
  document.settle_folds(SettleMode::Down);
  EXPECT_EQ(document.doc.selection.primary().head, pos_of(document, 5, 6));
  EXPECT_EQ(document.doc.selection.primary().anchor, pos_of(document, 5, 6));
  EXPECT_EQ(document.doc.selection.primary().goal, 6u);
  // Up into a fold lands on its header.
  testing::put_cursor(document, pos_of(document, 4, 3));
  document.settle_folds(SettleMode::Up);
  EXPECT_EQ(document.doc.selection.primary().head, pos_of(document, 2, 3));
  // Reveal opens the fold instead.
  testing::put_cursor(document, pos_of(document, 4, 3));
  document.settle_folds(SettleMode::Reveal);
  EXPECT_TRUE(document.folds.regions().empty());
  EXPECT_EQ(document.doc.selection.primary().head, pos_of(document, 4, 3));
}

TEST(Folding, ServerRegionsReplaceIndentation) {
  OpenDocument document = open_text("a.py", kBlocks);
  document.lang.folds = std::vector<FoldRegion>{{0, 6, 1}, {1, 5, 2}, {1, 3, 2}, {3, 4, 3}};
  EXPECT_TRUE(document.can_fold(1));
  EXPECT_FALSE(document.can_fold(2));  // indentation would say yes
  // Of the two regions at line 1 the toggle takes the shorter.
  ASSERT_TRUE(document.toggle_fold(1));
  EXPECT_EQ(document.folds.regions(), (std::vector<CollapsedRegion>{{1, 3}}));
  ASSERT_TRUE(document.unfold_all());
  // From the inside out: the deepest region not yet folded, the last of equals.
  testing::put_cursor(document, pos_of(document, 3, 0));
  ASSERT_TRUE(document.fold_at_cursor());
  EXPECT_EQ(document.folds.regions(), (std::vector<CollapsedRegion>{{3, 4}}));
  ASSERT_TRUE(document.fold_at_cursor());
  EXPECT_EQ(document.folds.regions(), (std::vector<CollapsedRegion>{{1, 3}}));
  // A cursor in the body of 1..5 keeps that region open at level 2.
  testing::put_cursor(document, pos_of(document, 4, 0));
  EXPECT_EQ(document.fold_level(true, 2), 1u);
  EXPECT_EQ(document.folds.regions(), (std::vector<CollapsedRegion>{{1, 3}}));
  document.lang.folds.reset();
  EXPECT_TRUE(document.can_fold(2));
}

TEST(Folding, FoldAtCursorLooksAtMostTwentyThousandLinesUp) {
  std::string text = "top:\n";
  for (int i = 0; i < 30001; ++i)
    text += "    body\n";
  OpenDocument document = open_text("deep.py", text);
  testing::put_cursor(document, pos_of(document, 30000, 0));
  EXPECT_FALSE(document.fold_at_cursor());
  testing::put_cursor(document, pos_of(document, 20000, 0));
  EXPECT_TRUE(document.fold_at_cursor());
  EXPECT_EQ(document.folds.regions().front().start, 0u);
}

TEST(Folding, UnfoldAllCountsAsAChangeOnlyWithFolds) {
  OpenDocument document = open_text("a.py", kBlocks);
  EXPECT_FALSE(document.unfold_all());
  ASSERT_TRUE(document.toggle_fold(0));
  const std::uint64_t before = document.generation;
  EXPECT_TRUE(document.unfold_all());
  EXPECT_EQ(document.generation, before + 1);
}

}  // namespace
}  // namespace vem::workbench::documents
