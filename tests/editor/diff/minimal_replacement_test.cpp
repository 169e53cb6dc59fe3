#include "editor/diff/minimal_replacement.h"

#include <gtest/gtest.h>

namespace vem::editor::diff {
namespace {

struct Case {
  const char* old_text;
  const char* new_text;
  std::optional<Replacement> want;
};

TEST(MinimalReplacement, SpansBetweenCommonPrefixAndSuffix) {
  const Case cases[] = {
      {"same", "same", std::nullopt},
      {"", "", std::nullopt},
      {"abc", "abXbc", Replacement{2, "", "Xb"}},
      {"abcd", "ad", Replacement{1, "bc", ""}},
      {"", "new", Replacement{0, "", "new"}},
      {"old", "", Replacement{0, "old", ""}},
      {"x\u00e9y", "x\u00e8y", Replacement{1, "\u00e9", "\u00e8"}},
      {"aaa", "aaaa", Replacement{3, "", "a"}},
      {"\U0001F600-", "\U0001F600+", Replacement{1, "-", "+"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.old_text << " -> " << c.new_text);
    EXPECT_EQ(minimal_replacement(text::Rope(c.old_text), c.new_text), c.want);
  }
}

}  // namespace
}  // namespace vem::editor::diff
