// The comparison of a document with an older text: rows and change blocks,
// side marks, the position tables that keep both sides level, reverting one
// block, and following the document's edits.

#include "workbench/compare/compare.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/document/document.h"

namespace vem::workbench::compare {
namespace {

using editor::text::Rope;

Compare compare_texts(std::string_view old_text, std::string_view new_text,
                      CompareKind kind = CompareKind::Disk) {
  return Compare::build(kind, old_text, Rope(new_text), 1, std::nullopt);
}

// The rows as letters: = equal, - deleted, + inserted, ~ modified.
std::string row_letters(const Compare& compare) {
  std::string out;
  for (const DiffRow& row : compare.rows) {
    out.push_back("=-+~"[static_cast<int>(row.kind)]);
  }
  return out;
}

std::vector<std::size_t> changed_lines(const SideMarks& marks) {
  std::vector<std::size_t> out;
  for (std::size_t line = 0; line < marks.changed.size(); ++line) {
    if (marks.is_changed(line)) out.push_back(line);
  }
  return out;
}

struct HunkCase {
  const char* name;
  const char* old_text;
  const char* new_text;
  const char* rows;
  std::size_t changes;
  std::vector<std::size_t> old_changed;
  std::vector<std::size_t> new_changed;
  std::vector<std::size_t> old_gaps;
  std::vector<std::size_t> new_gaps;
};

TEST(CompareRows, HunksAndMarks) {
  const std::vector<HunkCase> cases = {
      {"same", "a\nb\nc\n", "a\nb\nc\n", "===", 0, {}, {}, {}, {}},
      {"modified", "a\nb\nc\n", "a\nB\nc\n", "=~=", 1, {1}, {1}, {}, {}},
      {"inserted", "a\nc\n", "a\nb\nc\n", "=+=", 1, {}, {1}, {1}, {}},
      {"deleted", "a\nb\nc\n", "a\nc\n", "=-=", 1, {1}, {}, {}, {1}},
      {"inserted at the end", "a\n", "a\nb\nc\n", "=++", 1, {}, {1, 2}, {1}, {}},
      {"two blocks", "a\nb\nc\nd\ne\n", "A\nb\nc\nd\nE\n", "~===~", 2, {0, 4}, {0, 4}, {}, {}},
      {"longer replacement", "a\nb\nz\n", "a\nx\ny\nw\nz\n", "=~~~=", 1, {1}, {1, 2, 3}, {}, {}},
      {"empty old text", "", "a\nb", "++", 1, {}, {0, 1}, {0}, {}},
      {"everything deleted", "a\nb\n", "", "--", 1, {0, 1}, {}, {}, {0}},
  };
  for (const HunkCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Compare compare = compare_texts(c.old_text, c.new_text);
    EXPECT_EQ(row_letters(compare), c.rows);
    EXPECT_EQ(compare.change_count, c.changes);
    EXPECT_EQ(changed_lines(compare.old_marks), c.old_changed);
    EXPECT_EQ(changed_lines(compare.new_marks), c.new_changed);
    EXPECT_EQ(compare.old_marks.gaps, c.old_gaps);
    EXPECT_EQ(compare.new_marks.gaps, c.new_gaps);
    EXPECT_EQ(compare.old_positions.size(), compare.rows.size() + 1);
    EXPECT_EQ(compare.new_positions.size(), compare.rows.size() + 1);
  }
}

TEST(CompareRows, ChangedWordsPerLine) {
  const Compare compare = compare_texts("let x = 1;\nkeep\n", "let y = 1;\nkeep\n");
  EXPECT_EQ(compare.old_marks.words_of(0), (std::vector<Range>{{4, 5}}));
  EXPECT_EQ(compare.new_marks.words_of(0), (std::vector<Range>{{4, 5}}));
  EXPECT_TRUE(compare.old_marks.words_of(1).empty());
  // A change across two lines is cut at the line break, in chars.
  const Compare wide = compare_texts("ä one\ntwo\n", "ä ONE\nTWO\n");
  EXPECT_EQ(wide.old_marks.words_of(0), (std::vector<Range>{{2, 5}}));
  EXPECT_EQ(wide.old_marks.words_of(1), (std::vector<Range>{{0, 3}}));
}

TEST(CompareRows, OldTextLosesCarriageReturnsBeforeLineBreaks) {
  const Compare compare = compare_texts("a\r\nb\r\n", "a\nb\n");
  EXPECT_EQ(compare.old_text.to_string(), "a\nb\n");
  EXPECT_EQ(compare.change_count, 0u);
  // A lone carriage return is no line break for the document.
  const Compare lone = compare_texts("a\rb\nc\n", "a\rb\nC\n");
  EXPECT_EQ(row_letters(lone), "=~");
}

TEST(CompareRows, PositionTables) {
  const Compare inserted = compare_texts("a\nc\n", "a\nb\nc\n");
  EXPECT_EQ(inserted.old_positions, (std::vector<std::size_t>{0, 1, 1, 2}));
  EXPECT_EQ(inserted.new_positions, (std::vector<std::size_t>{0, 1, 2, 3}));
  const Compare deleted = compare_texts("a\nb\nc\n", "a\nc\n");
  EXPECT_EQ(deleted.old_positions, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(deleted.new_positions, (std::vector<std::size_t>{0, 1, 1, 2}));
  // The old side's last empty line and the document's lie past the tables.
  EXPECT_EQ(inserted.total_rows(4), 4u);
  EXPECT_EQ(compare_texts("a\nb\nc\nd\n", "a\n").total_rows(2), 5u);
}

TEST(CompareScroll, BothSidesFollowOneOffset) {
  // Rows: a=a, +b, c=c; 20-point rows below a 4-point top.
  const Compare compare = compare_texts("a\nc\n", "a\nb\nc\n");
  struct Row {
    double row_space;
    double old_offset;
    double new_offset;
  };
  const std::vector<Row> table = {
      {0, 0, 0},    {4, 4, 4},    {14, 14, 14}, {24, 24, 24},
      {34, 24, 34},  // halfway through the inserted row: the old side waits
      {44, 24, 44}, {54, 34, 54}, {64, 44, 64}, {84, 64, 84},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.row_space);
    EXPECT_DOUBLE_EQ(compare.side_offset(Side::Old, row.row_space, 20), row.old_offset);
    EXPECT_DOUBLE_EQ(compare.side_offset(Side::New, row.row_space, 20), row.new_offset);
    // Scrolling the document side back gives the same row-space offset.
    EXPECT_DOUBLE_EQ(compare.row_space_of_new(row.new_offset, 20), row.row_space);
  }
}

TEST(CompareScroll, DocumentOffsetSkipsRowsItHasNoLinesIn) {
  // Rows: a=a, -b, -x, c=c. The document's line 1 (c) is row 3.
  const Compare compare = compare_texts("a\nb\nx\nc\n", "a\nc\n");
  struct Row {
    double new_offset;
    double row_space;
  };
  const std::vector<Row> table = {{4, 4}, {14, 14}, {24, 64}, {34, 74}, {44, 84}, {64, 104}};
  for (const Row& row : table) {
    SCOPED_TRACE(row.new_offset);
    EXPECT_DOUBLE_EQ(compare.row_space_of_new(row.new_offset, 20), row.row_space);
  }
  // The old side scrolls through the deleted lines while the document waits.
  EXPECT_DOUBLE_EQ(compare.side_offset(Side::New, 44, 20), 24);
  EXPECT_DOUBLE_EQ(compare.side_offset(Side::Old, 44, 20), 44);
  EXPECT_DOUBLE_EQ(compare.side_offset(Side::New, 64, 20), 24);
}

TEST(CompareNavigation, NextAndPreviousWrap) {
  // Blocks start at rows 1 and 4.
  const Compare compare = compare_texts("a\nb\nc\nd\ne\nf\n", "a\nB\nc\nd\nE\nf\n");
  struct Step {
    std::size_t row;
    bool forward;
    std::optional<std::size_t> block;
  };
  const std::vector<Step> steps = {{0, true, 1},  {1, true, 4},  {3, true, 4},
                                   {4, true, 1},  {5, true, 1},  {5, false, 4},
                                   {4, false, 1}, {1, false, 4}, {0, false, 4}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.row << (step.forward ? " forwards" : " backwards"));
    EXPECT_EQ(compare.next_change(step.row, step.forward), step.block);
  }
  EXPECT_EQ(compare_texts("same\n", "same\n").next_change(0, true), std::nullopt);
  EXPECT_EQ(compare.block_at(4), (Block{4, 5, Range{4, 5}, Range{4, 5}}));
  EXPECT_EQ(compare.block_at(0), std::nullopt);
}

// Reverts the block that starts at `row` in a document of `new_text`.
std::string revert_block(std::string_view old_text, std::string_view new_text, std::size_t row) {
  editor::document::Document doc = editor::document::Document::from_disk(new_text);
  const Compare compare = Compare::build(CompareKind::Disk, old_text, doc.text, 1, std::nullopt);
  const std::optional<Block> block = compare.block_at(row);
  EXPECT_TRUE(block.has_value());
  if (!block) return {};
  BlockRevert edit = compare.revert(*block, doc.text);
  doc.replace_ranges({editor::document::Repl{std::move(edit.text), edit.start, edit.end}});
  return doc.text.to_string();
}

TEST(CompareRevert, OneBlockOfTheDocument) {
  struct Case {
    const char* name;
    const char* old_text;
    const char* new_text;
    std::size_t row;
    const char* reverted;
  };
  const std::vector<Case> cases = {
      {"first of two", "a\nb\nc\nd\n", "A\nb\nc\nD\n", 0, "a\nb\nc\nD\n"},
      {"second of two", "a\nb\nc\nd\n", "A\nb\nc\nD\n", 3, "A\nb\nc\nd\n"},
      {"insertion", "a\nc\n", "a\nb\nb2\nc\n", 1, "a\nc\n"},
      {"deletion", "a\nb\nc\n", "a\nc\n", 1, "a\nb\nc\n"},
      {"last line without a break", "a\nb", "a\nc", 1, "a\nb"},
      {"break added at the end", "a\nb", "a\nb\n", 1, "a\nb"},
      {"lines added after a last line without a break", "a\nb", "a\nb\nc\nd", 1, "a\nb"},
      {"break removed at the end", "a\nb\n", "a\nb", 1, "a\nb\n"},
      {"everything", "x\ny\n", "p\n", 0, "x\ny\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(revert_block(c.old_text, c.new_text, c.row), c.reverted);
  }
}

TEST(CompareRefresh, FollowsTheDocumentByVersion) {
  editor::document::Document doc = editor::document::Document::from_disk("a\nb\nc\n");
  Compare compare = Compare::build(CompareKind::Disk, "a\nb\nc\n", doc.text, 1, std::nullopt);
  EXPECT_EQ(compare.change_count, 0u);
  const std::uint64_t seen = compare.refreshes;
  EXPECT_FALSE(compare.refresh(doc.text, 1, std::chrono::milliseconds(60)));
  EXPECT_EQ(compare.refreshes, seen);
  doc.replace_ranges({editor::document::Repl{"B", 2, 3}});
  EXPECT_TRUE(compare.refresh(doc.text, 2, std::chrono::milliseconds(60)));
  EXPECT_EQ(compare.version, 2u);
  EXPECT_EQ(compare.change_count, 1u);
  EXPECT_EQ(row_letters(compare), "=~=");
  EXPECT_GT(compare.refreshes, seen);
}

TEST(CompareTitle, ByKind) {
  Compare revision = compare_texts("", "", CompareKind::Revision);
  EXPECT_EQ(compare_texts("", "", CompareKind::Disk).title(), "Disk \u2194 Unsaved");
  EXPECT_EQ(compare_texts("", "", CompareKind::Head).title(), "HEAD \u2194 Working");
  EXPECT_EQ(revision.title(), "Commit \u2194 Working");
  revision.revision_label = {"abc1234", "Fix the parser"};
  EXPECT_EQ(revision.title(), "abc1234 \u2194 Working");
}

TEST(CompareSyntax, OldSideIsHighlightedWithTheLanguage) {
  const Compare compare = Compare::build(CompareKind::Disk, "fn main() {}\n", Rope("\n"), 1,
                                         editor::syntax::Language::Rust);
  ASSERT_TRUE(compare.old_syntax.has_value());
  const std::string big(kOldSyntaxLimit + 1, 'x');
  EXPECT_FALSE(Compare::build(CompareKind::Disk, big, Rope(""), 1, editor::syntax::Language::Rust)
                   .old_syntax.has_value());
}

}  // namespace
}  // namespace vem::workbench::compare
