#include "ui/editor/code_editor_rows.h"

#include <gtest/gtest.h>

#include "editor/display/columns.h"

namespace vem::ui::editor {
namespace {

using vem::editor::document::Document;
using vem::editor::folding::Folds;

TEST(CodeEditorLineCache, ColumnsAndOffsetsMatchTheDisplayRules) {
  std::string long_mixed;
  for (int i = 0; i < 700; ++i)
    long_mixed += i % 7 == 0 ? "\u6f22\te\u0301 " : "abc ";
  const std::string lines[] = {
      "",
      "plain ascii text",
      "\tindented\tand\ttabbed",
      "wide \u6f22\u5b57 chars",
      "combining e\u0301 and \r carriage",
      std::string("nul \0 char", 10),
      long_mixed,
  };
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const std::string& text = lines[i];
    Document doc = Document::from_disk(text);
    LineCache cache;
    cache.follow(1, doc);
    const LineLayout& layout = cache.line(doc, 0);
    const std::string shown = doc.line_text(0);
    ASSERT_EQ(layout.width, vem::editor::display::col_of(shown, std::string::npos, 4)) << i;
    // Document positions lie on grapheme boundaries; those are compared.
    for (std::size_t k = 0; k <= layout.chars; k += 1 + k / 256) {
      const LinePoint p = layout.at_char(k, 4);
      if (p.chars != k) continue;
      ASSERT_EQ(p.column, vem::editor::display::col_of(shown, k, 4)) << i << " at " << k;
    }
    for (std::size_t c = 0; c <= layout.width + 1; c += 1 + c / 256) {
      ASSERT_EQ(layout.at_column(c, 4).chars, vem::editor::display::char_at_col(shown, c, 4, false))
          << i << " at column " << c;
    }
  }
}

TEST(CodeEditorLineCache, WrapSegmentsFollowTheDisplayRules) {
  const std::string lines[] = {
      "",
      "short",
      "the quick brown fox jumps over the lazy dog and keeps running",
      "averyveryverylongwordwithoutanyspacesatallthatmustbreak here",
      "\tindented\twith\ttabs and  double  spaces   trailing   ",
      "wide \u6f22\u5b57\u6f22\u5b57\u6f22\u5b57\u6f22\u5b57 and e\u0301 combining marks here",
      "\u6f22\u5b57\u6f22",
  };
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    for (const std::size_t width : {1, 2, 3, 8, 13, 200}) {
      Document doc = Document::from_disk(lines[i]);
      LineCache cache;
      cache.follow(1, doc);
      const std::vector<std::size_t> expected =
          vem::editor::display::wrap_line(doc.line_text(0), width, 4);
      const std::vector<WrapSegment>& segments = cache.wrapped(doc, 0, width);
      std::vector<std::size_t> starts;
      for (const WrapSegment& s : segments) {
        starts.push_back(s.chars);
        EXPECT_EQ(s.column, vem::editor::display::col_of(doc.line_text(0), s.chars, 4)) << i;
      }
      EXPECT_EQ(starts, expected) << "line " << i << " width " << width;
    }
  }
}

TEST(CodeEditorLineCache, AnEditDropsTheCachedLines) {
  Document doc = Document::from_disk("short\n");
  LineCache cache;
  cache.follow(1, doc);
  EXPECT_EQ(cache.line(doc, 0).width, 5u);
  doc.set_cursor(5, false);
  doc.insert("er");
  cache.follow(1, doc);
  EXPECT_EQ(cache.line(doc, 0).width, 7u);
}

struct RowsFixture {
  Document doc;
  Folds folds;
  LineCache cache;
  RowSource source{doc, folds, cache};

  explicit RowsFixture(std::string_view text) : doc(Document::from_disk(text)) {
    cache.follow(1, doc);
  }
};

std::string lines_of(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "x\n";
  text.pop_back();
  return text;
}

TEST(CodeEditorGeometry, TheGutterHasRoomForTheLineNumbers) {
  const struct {
    int lines;
    std::size_t digits;
  } cases[] = {{1, 2}, {10, 2}, {99, 2}, {100, 3}, {1000, 4}};
  for (const auto& c : cases) {
    RowsFixture f(lines_of(c.lines));
    const CodeGeometry g =
        code_geometry(ImVec2(0, 0), ImVec2(500, 300), CodeOptions{}, 8.0f, f.source, 0);
    EXPECT_EQ(g.gutter_width, std::ceil((static_cast<float>(c.digits) + 4.8f) * 8.0f)) << c.lines;
  }
}

TEST(CodeEditorGeometry, WrapNeverGoesBelowEightColumnsAndTheMinimapNeedsRoom) {
  RowsFixture f("text");
  CodeOptions options;
  options.word_wrap = true;
  options.minimap = true;
  const CodeGeometry narrow =
      code_geometry(ImVec2(0, 0), ImVec2(100, 300), options, 8.0f, f.source, 0);
  EXPECT_EQ(narrow.wrap_columns, 8u);
  EXPECT_EQ(narrow.minimap_width, 0.0f);
  EXPECT_EQ(code_geometry(ImVec2(0, 0), ImVec2(599, 300), options, 8.0f, f.source, 0).minimap_width,
            0.0f);
  EXPECT_EQ(code_geometry(ImVec2(0, 0), ImVec2(600, 300), options, 8.0f, f.source, 0).minimap_width,
            kMinimapWidth);
}

TEST(CodeEditorRows, HitClampsToRowsAndSegments) {
  RowsFixture f("abcdefghij klmnopqrst\nline two\n");
  CodeOptions options;
  options.word_wrap = true;
  // Room for 12 columns of text: wraps at 11.
  CodeGeometry g = code_geometry(ImVec2(0, 0), ImVec2(0, 200), options, 10.0f, f.source, 0);
  g = code_geometry(ImVec2(0, 0), ImVec2(g.gutter_width + 12 * 10.0f + kBarSize, 200), options,
                    10.0f, f.source, 0);
  ASSERT_EQ(g.wrap_columns, 11u);
  ViewState state;
  const std::vector<VRow> rows = layout_rows(state, f.source, g);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_TRUE(rows[0].first);
  EXPECT_FALSE(rows[0].last);
  EXPECT_EQ(rows[1].start_col, 11u);
  const float mid = rows[0].y + g.row_height / 2;
  // Past the end of a segment that is not the line's last: the column before the next one.
  EXPECT_EQ(hit(f.source, rows, 10.0f, g.row_height, ImVec2(g.text_left + 500, mid)), 10u);
  // Left of the row: its first column.
  EXPECT_EQ(hit(f.source, rows, 10.0f, g.row_height, ImVec2(0, rows[1].y + 1)), 11u);
  // Below the last row: the last row.
  const VRow& last = rows.back();
  EXPECT_EQ(hit(f.source, rows, 10.0f, g.row_height, ImVec2(g.text_left, 10000)),
            f.doc.text.line_to_char(last.line));
}

TEST(CodeEditorRows, WrappedScrollingStopsAtBothEnds) {
  RowsFixture f(lines_of(5));
  CodeOptions options;
  options.word_wrap = true;
  const CodeGeometry g = code_geometry(ImVec2(0, 0), ImVec2(400, 300), options, 8.0f, f.source, 0);
  ViewState state;
  scroll_by(state, f.source, g.wrap_columns, ImVec2(0, -100), g.row_height);
  EXPECT_EQ(state.top_line, 0u);
  EXPECT_EQ(state.top_offset, 0.0f);
  scroll_by(state, f.source, g.wrap_columns, ImVec2(0, 10 * g.row_height + 3), g.row_height);
  EXPECT_EQ(state.top_line, 4u);
  EXPECT_EQ(state.top_offset, 0.0f);
}

TEST(CodeEditorRows, CollapsedRegionsAreSkippedAndTheTopMovesToTheirHeader) {
  RowsFixture f(lines_of(10));
  ASSERT_TRUE(f.folds.fold(2, 6));
  EXPECT_EQ(row_total(10, f.folds), 6u);
  EXPECT_EQ(line_of_row(f.folds, 3), 7u);
  CodeOptions options;
  options.word_wrap = true;
  const CodeGeometry g = code_geometry(ImVec2(0, 0), ImVec2(400, 600), options, 8.0f, f.source, 0);
  ViewState state;
  state.top_line = 4;  // hidden by the fold
  normalise_wrap(state, f.source, g);
  EXPECT_EQ(state.top_line, 2u);
  std::vector<std::size_t> lines;
  for (const VRow& row : layout_rows(state, f.source, g))
    lines.push_back(row.line);
  EXPECT_EQ(lines, (std::vector<std::size_t>{2, 7, 8, 9}));
}

TEST(CodeEditorRows, TheCaretPastTheRightEdgeKeepsFourColumnsInView) {
  RowsFixture f(std::string(200, 'a'));
  const CodeGeometry g =
      code_geometry(ImVec2(0, 0), ImVec2(400, 300), CodeOptions{}, 10.0f, f.source, 200);
  ViewState state;
  const auto columns = static_cast<std::size_t>(g.view_width / 10.0f);
  f.doc.set_cursor(columns + 1, false);
  reveal_and_clamp(state, f.source, g, true);
  EXPECT_DOUBLE_EQ(state.scroll.x, static_cast<double>(columns + 1 + 4) * 10.0 - g.view_width);
}

}  // namespace
}  // namespace vem::ui::editor
