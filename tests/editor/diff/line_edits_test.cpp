#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/diff/diff.h"
#include "editor/diff/printers.h"
#include "editor/support/utf8_chars.h"

namespace vem::editor::diff {
namespace {

using namespace std::chrono_literals;

struct EditCase {
  const char* name;
  std::string text;
  std::string new_text;
  std::vector<LineEdit> expected;
};

TEST(LineEdits, KnownCases) {
  const std::vector<EditCase> cases = {
      {"equal", "a\nb\n", "a\nb\n", {}},
      {"both empty", "", "", {}},
      {"one line changed", "a\nb\nc\n", "a\nX\nc\n", {{{2, 4}, "X\n"}}},
      {"line removed", "a\nb\nc\n", "a\nc\n", {{{2, 4}, ""}}},
      {"lines added at the end", "a\n", "a\nb\nc\n", {{{2, 2}, "b\nc\n"}}},
      {"last line without newline", "a\nb", "a\nb\nc", {{{2, 3}, "b\nc"}}},
      {"two changes", "a\nb\nc\nd\n", "A\nb\nc\nD\n", {{{0, 2}, "A\n"}, {{6, 8}, "D\n"}}},
      {"crlf lines", "a\r\nb\r\n", "a\r\nc\r\n", {{{3, 6}, "c\r\n"}}},
      {"positions count chars", "é\nb\n", "é\nc\n", {{{2, 4}, "c\n"}}},
      {"everything replaced", "a\n", "", {{{0, 2}, ""}}},
      // A lone "\r" ends a line for the diff but not for the document, so the
      // line-based edit misses and the whole text is replaced.
      {"lone cr falls back to the whole text", "a\rb\nc\n", "a\rb\nd\n", {{{0, 6}, "a\rb\nd\n"}}},
  };
  for (const EditCase& c : cases) {
    EXPECT_EQ(line_edits(c.text, c.new_text, 1h), c.expected) << c.name;
  }
}

// Applies the edits from the last to the first, as an editor would.
std::string apply(const std::string& text, const std::vector<LineEdit>& edits) {
  std::vector<std::string> chars = fixtures::utf8_chars_of(text);
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    EXPECT_LE(edit->range.start, edit->range.end);
    EXPECT_LE(edit->range.end, chars.size());
    const std::vector<std::string> replacement = fixtures::utf8_chars_of(edit->text);
    chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(edit->range.start),
                chars.begin() + static_cast<std::ptrdiff_t>(edit->range.end));
    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(edit->range.start),
                 replacement.begin(), replacement.end());
  }
  std::string result;
  for (const std::string& c : chars)
    result += c;
  return result;
}

TEST(LineEdits, ApplyingTheEditsGivesTheNewText) {
  static const std::vector<std::string> kLines = {"a\n", "b\n", "ü\n", "\n", "x\r\n", "y\rz\n"};
  std::mt19937 rng(4118);
  const auto random_text = [&] {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < count; ++i) {
      text += kLines[std::uniform_int_distribution<std::size_t>(0, kLines.size() - 1)(rng)];
    }
    if (!text.empty() && rng() % 3 == 0) text.pop_back();
    return text;
  };
  for (int round = 0; round < 1000; ++round) {
    const std::string text = random_text();
    const std::string new_text = random_text();
    SCOPED_TRACE("round " + std::to_string(round));
    for (const Clock::duration limit : {Clock::duration(1h), Clock::duration(0)}) {
      const std::vector<LineEdit> edits = line_edits(text, new_text, limit);
      EXPECT_EQ(apply(text, edits), new_text);
      for (std::size_t i = 1; i < edits.size(); ++i) {
        EXPECT_LE(edits[i - 1].range.end, edits[i].range.start);
      }
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vem::editor::diff
