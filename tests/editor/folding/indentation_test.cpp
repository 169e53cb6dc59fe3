// Blocks of lines by indentation.

#include "editor/folding/indentation.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/folding/helpers.h"

namespace vem::editor::folding {
namespace {

TEST(IndentOf, WidthsOfSpacesAndTabs) {
  struct Case {
    const char* line;
    std::uint64_t tab_width;
    std::optional<std::uint64_t> expected;
  };
  const Case cases[] = {
      {"x", 4, 0},
      {"  x", 4, 2},
      {"  \tx", 4, 4},
      {"\tx", 4, 4},
      {" \t x", 4, 5},
      {"\t\tx", 8, 16},
      {"\t\tx", 0, 2},  // a tab size of 0 acts as 1
      {"   ", 4, std::nullopt},
      {"\t", 4, std::nullopt},
      {"", 4, std::nullopt},
      {"  \r", 4, std::nullopt},  // a line of a "\r\n" text
      {" x\r", 4, 1},
      {"\fx", 4, 0},         // other white space is content
      {" \xC2\xA0x", 4, 1},  // no-break space
  };
  for (const Case& c : cases) {
    // The line last in the text, and followed by another.
    const std::string line = c.line;
    EXPECT_EQ(indent_of(text::Rope(line), 0, c.tab_width), c.expected) << '"' << line << '"';
    EXPECT_EQ(indent_of(text::Rope("a\n" + line + "\nz"), 1, c.tab_width), c.expected)
        << '"' << line << '"';
  }
  EXPECT_EQ(indent_of(text::Rope("  a"), 1, 4), std::nullopt);
}

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i)
    text += (i ? "\n" : "") + lines[i];
  return text;
}

// can_fold and fold_end tell, line by line, what all_regions lists.
void expect_lines_agree(const text::Rope& rope, std::uint64_t tab_width,
                        const std::vector<FoldRegion>& regions) {
  for (std::size_t line = 0; line <= rope.len_lines(); ++line) {
    std::optional<std::size_t> end;
    for (const FoldRegion& r : regions) {
      if (r.start == line) end = r.end;
    }
    ASSERT_EQ(can_fold(rope, line, tab_width), end.has_value()) << "line " << line;
    ASSERT_EQ(fold_end(rope, line, tab_width), end) << "line " << line;
  }
}

TEST(AllRegions, BlocksOfTexts) {
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t tab_width;
    std::vector<FoldRegion> expected;
  };
  const std::vector<Case> cases = {
      {"nested", join({"a:", "  b", "    c", "  d", "e"}), 4, {{0, 3, 1}, {1, 2, 2}}},
      {"a blank line inside a block", join({"a:", "  b", "", "  c", "d"}), 4, {{0, 3, 1}}},
      {"blank lines after a block", join({"a:", "  b", "", "   ", "c"}), 4, {{0, 1, 1}}},
      {"white space lines inside", join({"a:", "  b", "      ", "  c", ""}), 4, {{0, 3, 1}}},
      {"a block at the end", join({"a:", "  b", "  c"}), 4, {{0, 2, 1}}},
      {"a block at the end, then a line break", join({"a:", "  b", ""}), 4, {{0, 1, 1}}},
      {"CRLF lines", "a:\r\n  b\r\n\r\n  c\r\nd\r\n", 4, {{0, 3, 1}}},
      {"tab as wide as spaces", join({"a", "\tb", "    c", "d"}), 4, {{0, 2, 1}}},
      {"tab narrower than spaces", join({"a", "\tb", "    c", "d"}), 2, {{0, 2, 1}, {1, 2, 2}}},
      {"deeper first line", join({"    a", "b", "  c"}), 4, {{1, 2, 1}}},
      {"back out to a middle level", join({"a", "    b", "  c", "d"}), 4, {{0, 2, 1}}},
      {"several levels end at once",
       join({"a", " b", "  c", "   d", "e"}),
       4,
       {{0, 3, 1}, {1, 3, 2}, {2, 3, 3}}},
      {"siblings", join({"a", " b", "c", " d", ""}), 4, {{0, 1, 1}, {2, 3, 1}}},
      {"a form feed is content", join({"a", "\fb"}), 4, {}},
      {"empty", "", 4, {}},
      {"blank lines only", join({"", "  ", "\t"}), 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const text::Rope rope(c.text);
    const std::vector<FoldRegion> regions = all_regions(rope, c.tab_width);
    EXPECT_EQ(regions, c.expected);
    expect_lines_agree(rope, c.tab_width, regions);
  }
}

TEST(AllRegions, AgreeWithTheLinesOfRandomIndentation) {
  std::mt19937 rng(11);
  const char* const pieces[] = {"", " ", "  ", "\t", "    ", " \t"};
  for (int round = 0; round < 40; ++round) {
    std::string text;
    const std::size_t lines = 1 + rng() % 60;
    for (std::size_t i = 0; i < lines; ++i) {
      std::string indent;
      for (std::size_t k = rng() % 4; k > 0; --k)
        indent += pieces[rng() % std::size(pieces)];
      const unsigned kind = rng() % 6;
      text += indent + (kind == 0 ? "" : kind == 1 ? "\r" : "x") + (i + 1 < lines ? "\n" : "");
    }
    const text::Rope rope(text);
    const std::uint64_t tab_width = rng() % 5;
    SCOPED_TRACE(::testing::Message() << "tab " << tab_width << " text " << text);
    const std::vector<FoldRegion> regions = all_regions(rope, tab_width);
    expect_lines_agree(rope, tab_width, regions);
    for (const FoldRegion& r : regions) {
      ASSERT_LT(r.start, r.end);
      ASSERT_GE(r.depth, 1u);
    }
  }
}

TEST(AllRegions, ACrlfFileFoldsLikeItsLfText) {
  const std::string lf = join({"fn a() {", "  if x {", "    y", "  }", "", "}", "z"});
  std::string crlf;
  for (const char c : lf)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const document::Document doc = document::Document::from_disk(crlf);
  EXPECT_EQ(all_regions(doc.text, 4), all_regions(text::Rope(lf), 4));
  EXPECT_EQ(all_regions(doc.text, 4), (std::vector<FoldRegion>{{0, 3, 1}, {1, 2, 2}}));
}

}  // namespace
}  // namespace vem::editor::folding
