#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/diff/diff.h"
#include "editor/diff/printers.h"

namespace vem::editor::diff {
namespace {

struct ReplacementCase {
  const char* name;
  std::string old_text;
  std::string new_text;
  std::optional<MinimalReplacement> expected;
};

TEST(MinimalReplacement, KnownCases) {
  const std::vector<ReplacementCase> cases = {
      {"both empty", "", "", std::nullopt},
      {"equal", "abc", "abc", std::nullopt},
      {"ending limited by the beginning", "abc", "abXbc", MinimalReplacement{2, "", "Xb"}},
      {"removal", "abc", "ac", MinimalReplacement{1, "b", ""}},
      {"append", "aaa", "aaaa", MinimalReplacement{3, "", "a"}},
      {"from empty", "", "xy", MinimalReplacement{0, "", "xy"}},
      {"to empty", "xy", "", MinimalReplacement{0, "xy", ""}},
      {"change in the middle", "one two three", "one 2 three", MinimalReplacement{4, "two", "2"}},
      {"chars sharing a first byte", "héllo", "hèllo", MinimalReplacement{1, "é", "è"}},
      {"chars sharing a last byte", "aé", "a©", MinimalReplacement{1, "é", "©"}},
      {"a byte that only one text completes", "x\xa9", "\xc3\xa9",
       MinimalReplacement{0, "x\xa9", "\xc3\xa9"}},
      {"start counts chars", "日本", "日本語", MinimalReplacement{2, "", "語"}},
  };
  for (const ReplacementCase& c : cases) {
    EXPECT_EQ(minimal_replacement(c.old_text, c.new_text), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace vem::editor::diff
