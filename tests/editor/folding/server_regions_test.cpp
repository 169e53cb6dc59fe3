// Fold regions from a language server's folding ranges, and how they follow
// edits.

#include "editor/folding/server_regions.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/folding/helpers.h"

namespace vem::editor::folding {
namespace {

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
using ServerRegions = std::vector<FoldRegion>;
using fixtures::at;
using fixtures::numbered_lines;
using fixtures::replace;

TEST(RegionsFrom, KeepsNestedRangesOfTheText) {
  struct Case {
    const char* name;
    Ranges ranges;
    std::size_t line_count;
    std::size_t limit;
    ServerRegions expected;
  };
  const Case cases[] = {
      {"of one start the longest", {{4, 9}, {4, 6}}, 20, 100, {{4, 9, 1}}},
      {"empty range", {{3, 3}}, 20, 100, {}},
      {"reversed range", {{5, 2}}, 20, 100, {}},
      {"end past the last line", {{2, 20}, {2, 19}}, 20, 100, {{2, 19, 1}}},
      {"crossing range", {{0, 10}, {5, 15}}, 20, 100, {{0, 10, 1}}},
      {"starting on the last line of another", {{2, 5}, {5, 8}}, 20, 100, {{2, 5, 1}}},
      {"after another", {{2, 5}, {6, 8}}, 20, 100, {{2, 5, 1}, {6, 8, 1}}},
      {"nested, given out of order",
       {{6, 9}, {3, 4}, {0, 10}, {2, 5}},
       20,
       100,
       {{0, 10, 1}, {2, 5, 2}, {3, 4, 3}, {6, 9, 2}}},
      // The shorter range of a start is gone even when the longer one crosses.
      {"longest of a start dropped", {{0, 5}, {3, 9}, {3, 4}}, 20, 100, {{0, 5, 1}}},
      {"limit", {{0, 1}, {2, 3}, {4, 5}}, 20, 2, {{0, 1, 1}, {2, 3, 1}}},
      {"limit 0", {{0, 1}}, 20, 0, {}},
      {"no lines", {{0, 1}}, 0, 100, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(regions_from(c.ranges, c.line_count, c.limit), c.expected) << c.name;
}

TEST(RegionsFollow, EditsMoveAndCloseRegions) {
  const ServerRegions before = {{2, 5, 1}, {3, 4, 2}, {7, 8, 1}};
  struct Case {
    const char* name;
    std::size_t line, column, removed_lines;  // removes whole lines from (line, column)
    const char* inserted;
    ServerRegions expected;
  };
  const Case cases[] = {
      {"two lines inserted above", 1, 0, 0, "x\ny\n", {{4, 7, 1}, {5, 6, 2}, {9, 10, 1}}},
      {"typing inside one line", 3, 1, 0, "zz", before},
      {"the lines of a region deleted", 3, 0, 2, "", {{2, 3, 1}, {5, 6, 1}}},
      {"a line broken inside a header", 2, 1, 0, "\n", {{2, 6, 1}, {4, 5, 2}, {8, 9, 1}}},
      {"a line break at the end", 9, 5, 0, "\n", before},
  };
  for (const Case& c : cases) {
    document::Document doc = numbered_lines(10);
    const std::size_t start = at(doc, c.line, c.column);
    const std::size_t end = c.removed_lines ? at(doc, c.line + c.removed_lines, 0) : start;
    ServerRegions regions = before;
    regions_follow(regions, replace(doc, start, end, c.inserted));
    EXPECT_EQ(regions, c.expected) << c.name;
  }
}

TEST(RegionsFollow, SeveralEditsInTheirOrder) {
  document::Document doc = numbered_lines(10);
  doc.text_edits.clear();
  // One command with two cursors: a line break at the start of lines 1 and 6.
  doc.replace({{"\n", at(doc, 1, 0), at(doc, 1, 0)}, {"\n", at(doc, 6, 0), at(doc, 6, 0)}},
              history::EditKind::Other);
  ASSERT_EQ(doc.text_edits.size(), 2u);
  ServerRegions regions = {{2, 5, 1}, {3, 4, 2}, {7, 8, 1}};
  regions_follow(regions, doc.text_edits);
  EXPECT_EQ(regions, (ServerRegions{{3, 6, 1}, {4, 5, 2}, {9, 10, 1}}));
}

}  // namespace
}  // namespace vem::editor::folding
