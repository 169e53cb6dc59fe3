#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/diff/diff.h"
#include "editor/diff/printers.h"

namespace vem::editor::diff {
namespace {

using namespace std::chrono_literals;

constexpr Clock::duration kNoDeadline = Clock::duration::max();

LineDiff equal(Range old_lines, Range new_lines) {
  return {DiffKind::Equal, old_lines, new_lines};
}
LineDiff del(Range old_lines, std::size_t at) {
  return {DiffKind::Delete, old_lines, {at, at}};
}
LineDiff ins(std::size_t at, Range new_lines) {
  return {DiffKind::Insert, {at, at}, new_lines};
}
LineDiff rep(Range old_lines, Range new_lines) {
  return {DiffKind::Replace, old_lines, new_lines};
}

struct KnownCase {
  const char* name;
  std::string old_text;
  std::string new_text;
  std::vector<LineDiff> expected;
};

TEST(DiffLines, KnownCases) {
  const std::vector<KnownCase> cases = {
      {"both empty", "", "", {}},
      {"from empty", "", "a\n", {ins(0, {0, 1})}},
      {"delete all", "a\nb\n", "", {del({0, 2}, 0)}},
      {"equal", "a\nb\n", "a\nb\n", {equal({0, 2}, {0, 2})}},
      {"insert at start", "b\nc\n", "a\nb\nc\n", {ins(0, {0, 1}), equal({0, 2}, {1, 3})}},
      {"insert at end", "a\nb\n", "a\nb\nc\n", {equal({0, 2}, {0, 2}), ins(2, {2, 3})}},
      {"replace middle",
       "a\nb\nc\n",
       "a\nx\nc\n",
       {equal({0, 1}, {0, 1}), rep({1, 2}, {1, 2}), equal({2, 3}, {2, 3})}},
      {"repeated lines", "a\na\na\n", "a\na\n", {equal({0, 2}, {0, 2}), del({2, 3}, 2)}},
      {"several steps",
       "a\nb\nc\nd\n",
       "b\nc\ne\n",
       {del({0, 1}, 0), equal({1, 3}, {0, 2}), rep({3, 4}, {2, 3})}},
      {"final newline added", "a\nb", "a\nb\n", {equal({0, 1}, {0, 1}), rep({1, 2}, {1, 2})}},
      {"final newline removed", "a\nb\n", "a\nb", {equal({0, 1}, {0, 1}), rep({1, 2}, {1, 2})}},
      {"last line without newline", "a\nb", "a\nc", {equal({0, 1}, {0, 1}), rep({1, 2}, {1, 2})}},
      {"crlf is one terminator",
       "a\r\nb\r\n",
       "a\r\nc\r\n",
       {equal({0, 1}, {0, 1}), rep({1, 2}, {1, 2})}},
      {"crlf and lf lines differ",
       "a\r\nb\n",
       "a\nb\n",
       {rep({0, 1}, {0, 1}), equal({1, 2}, {1, 2})}},
      {"lone cr ends a line", "a\rb\n", "a\rc\n", {equal({0, 1}, {0, 1}), rep({1, 2}, {1, 2})}},
      {"cr before crlf", "\r\r\nx", "\r\nx", {del({0, 1}, 0), equal({1, 3}, {0, 2})}},
      {"empty lines", "\n\n\n", "\n\n", {equal({0, 2}, {0, 2}), del({2, 3}, 2)}},
      {"nothing in common", "a\nb\n", "c\n", {rep({0, 2}, {0, 1})}},
  };
  for (const KnownCase& c : cases) {
    EXPECT_EQ(diff_lines(c.old_text, c.new_text, kNoDeadline), c.expected) << c.name;
  }
}

// With the deadline already past no middle snake is searched: only the common
// beginning and ending are found and everything between them is replaced.
TEST(DiffLines, ExpiredDeadlineGivesCoarseDiff) {
  const std::string old_text = "a\nb\nc\nd\ne\n";
  const std::string new_text = "a\nX\nc\nY\ne\n";
  const std::vector<LineDiff> coarse = {equal({0, 1}, {0, 1}), rep({1, 4}, {1, 4}),
                                        equal({4, 5}, {4, 5})};
  EXPECT_EQ(diff_lines(old_text, new_text, 0ms), coarse);
  EXPECT_EQ(diff_lines(old_text, new_text, -5s), coarse);
  EXPECT_EQ(
      diff_lines(old_text, new_text, 1h),
      (std::vector<LineDiff>{equal({0, 1}, {0, 1}), rep({1, 2}, {1, 2}), equal({2, 3}, {2, 3}),
                             rep({3, 4}, {3, 4}), equal({4, 5}, {4, 5})}));
  // A pure insertion needs no search, so it stays exact.
  EXPECT_EQ(diff_lines("a\nc\n", "a\nb\nc\n", 0ms),
            (std::vector<LineDiff>{equal({0, 1}, {0, 1}), ins(1, {1, 2}), equal({1, 2}, {2, 3})}));
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lines.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::size_t lcs_length(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::vector<std::size_t>> table(a.size() + 1,
                                              std::vector<std::size_t>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1
                                         : std::max(table[i - 1][j], table[i][j - 1]);
    }
  }
  return table[a.size()][b.size()];
}

// Checks that the steps cover both texts in order, that equal steps pair equal
// lines, that neighbouring steps are of different sorts, and that the steps
// rebuild the new text from the old one; returns the number of lines deleted
// plus the number inserted.
std::size_t check_steps(const std::vector<std::string>& old_lines,
                        const std::vector<std::string>& new_lines,
                        const std::vector<LineDiff>& steps) {
  std::size_t old_pos = 0;
  std::size_t new_pos = 0;
  std::size_t edits = 0;
  std::string rebuilt;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const LineDiff& step = steps[i];
    EXPECT_EQ(step.old_lines.start, old_pos);
    EXPECT_EQ(step.new_lines.start, new_pos);
    EXPECT_LE(step.old_lines.start, step.old_lines.end);
    EXPECT_LE(step.new_lines.start, step.new_lines.end);
    if (i > 0) {
      EXPECT_NE(step.kind == DiffKind::Equal, steps[i - 1].kind == DiffKind::Equal);
    }
    switch (step.kind) {
      case DiffKind::Equal:
        EXPECT_EQ(step.old_lines.size(), step.new_lines.size());
        EXPECT_FALSE(step.old_lines.empty());
        for (std::size_t k = 0; k < step.old_lines.size(); ++k) {
          EXPECT_EQ(old_lines.at(step.old_lines.start + k), new_lines.at(step.new_lines.start + k));
          rebuilt += old_lines.at(step.old_lines.start + k);
        }
        break;
      case DiffKind::Delete:
        EXPECT_FALSE(step.old_lines.empty());
        EXPECT_TRUE(step.new_lines.empty());
        break;
      case DiffKind::Insert:
        EXPECT_TRUE(step.old_lines.empty());
        EXPECT_FALSE(step.new_lines.empty());
        break;
      case DiffKind::Replace:
        EXPECT_FALSE(step.old_lines.empty());
        EXPECT_FALSE(step.new_lines.empty());
        break;
    }
    if (step.kind != DiffKind::Equal) {
      edits += step.old_lines.size() + step.new_lines.size();
      for (std::size_t k = step.new_lines.start; k < step.new_lines.end; ++k) {
        rebuilt += new_lines.at(k);
      }
    }
    old_pos = step.old_lines.end;
    new_pos = step.new_lines.end;
  }
  EXPECT_EQ(old_pos, old_lines.size());
  EXPECT_EQ(new_pos, new_lines.size());
  std::string new_text;
  for (const std::string& line : new_lines)
    new_text += line;
  EXPECT_EQ(rebuilt, new_text);
  return edits;
}

// Few distinct lines, so that the texts have many equal lines in many places.
std::string random_line(std::mt19937& rng) {
  static const std::vector<std::string> kLines = {"a\n", "b\n", "c\n", "d\n", "\n", "e f\n"};
  return kLines[std::uniform_int_distribution<std::size_t>(0, kLines.size() - 1)(rng)];
}

std::vector<std::string> random_edit(std::vector<std::string> lines, std::mt19937& rng) {
  const int edits = std::uniform_int_distribution<int>(0, 8)(rng);
  for (int i = 0; i < edits; ++i) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, lines.size())(rng);
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
      case 0: {
        const int count = std::uniform_int_distribution<int>(1, 6)(rng);
        for (int k = 0; k < count; ++k)
          lines.insert(lines.begin() + at, random_line(rng));
        break;
      }
      case 1:
        if (at < lines.size()) {
          const std::size_t count = std::uniform_int_distribution<std::size_t>(1, 4)(rng);
          lines.erase(lines.begin() + at, lines.begin() + std::min(lines.size(), at + count));
        }
        break;
      default:
        if (at < lines.size()) lines[at] = random_line(rng);
        break;
    }
  }
  return lines;
}

std::string join(const std::vector<std::string>& lines, bool drop_last_newline) {
  std::string text;
  for (const std::string& line : lines)
    text += line;
  if (drop_last_newline && !text.empty()) text.pop_back();
  return text;
}

TEST(DiffLines, RandomEditsGiveMinimalCoveringDiffs) {
  std::mt19937 rng(1118);
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::string> old_list(std::uniform_int_distribution<std::size_t>(0, 40)(rng));
    for (std::string& line : old_list)
      line = random_line(rng);
    // Every fifth pair is unrelated, which makes the longest edit scripts.
    std::vector<std::string> new_list;
    if (round % 5 == 0) {
      new_list.resize(std::uniform_int_distribution<std::size_t>(0, 40)(rng));
      for (std::string& line : new_list)
        line = random_line(rng);
    } else {
      new_list = random_edit(old_list, rng);
    }
    const std::string old_text = join(old_list, round % 7 == 1);
    const std::string new_text = join(new_list, round % 11 == 2);
    const std::vector<std::string> old_lines = split_lines(old_text);
    const std::vector<std::string> new_lines = split_lines(new_text);
    const std::size_t minimal =
        old_lines.size() + new_lines.size() - 2 * lcs_length(old_lines, new_lines);

    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(check_steps(old_lines, new_lines, diff_lines(old_text, new_text, kNoDeadline)),
              minimal);
    EXPECT_GE(check_steps(old_lines, new_lines, diff_lines(old_text, new_text, 0ms)), minimal);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vem::editor::diff
