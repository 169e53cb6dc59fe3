#include "core/lsp/types/completion.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/support/json_text.h"

namespace vem::core::lsp::types {
namespace {

using fixtures::parsed;

TEST(Completion, ListsAndArrays) {
  const auto list = completion(parsed(
      R"J({"isIncomplete":true,"items":[{"label":"a"},{"label":5},{"label":"b"},{"label":"c"}]})J"));
  EXPECT_EQ(list.items.size(), 3u);
  EXPECT_TRUE(list.incomplete);
  EXPECT_TRUE(completion(parsed(R"J({"items":{"label":"a"}})J")).items.empty());
  const auto bare = completion(parsed(R"J([{"label":"a"}])J"));
  EXPECT_EQ(bare.items.size(), 1u);
  EXPECT_FALSE(bare.incomplete);
  EXPECT_TRUE(completion(parsed("null")).items.empty());
}

TEST(Completion, ItemDefaultsAndFields) {
  const auto plain = *completion_item(parsed(R"J({"label":"x","insertText":null})J"));
  EXPECT_EQ(plain.sort_text, "x");
  EXPECT_EQ(plain.filter_text, "x");
  EXPECT_EQ(plain.insert_text, "x");
  EXPECT_EQ(plain.kind, 0u);
  EXPECT_FALSE(plain.detail || plain.documentation || plain.edit || plain.snippet);
  EXPECT_TRUE(plain.additional_edits.empty());

  const auto range = R"J({"start":{"line":0,"character":1},"end":{"line":0,"character":2}})J";
  const auto full = *completion_item(parsed(std::string(R"J({"label":"x","kind":3,"detail":"d",
    "documentation":"  ","insertTextFormat":2,"data":{"k":1},
    "textEdit":{"newText":"y","insert":)J") +
                                            range + R"J(,"replace":5},
    "additionalTextEdits":[{"newText":"z","range":)J" +
                                            range + R"J(}]})J"));
  EXPECT_EQ(full.kind, 3u);
  EXPECT_EQ(full.documentation, "  ");
  EXPECT_TRUE(full.snippet);
  ASSERT_TRUE(full.edit);
  EXPECT_EQ(full.edit->new_text, "y");
  EXPECT_EQ(full.additional_edits.size(), 1u);
  EXPECT_EQ(full.raw, parsed(std::string(R"J({"label":"x","kind":3,"detail":"d",
    "documentation":"  ","insertTextFormat":2,"data":{"k":1},
    "textEdit":{"newText":"y","insert":)J") +
                             range + R"J(,"replace":5},
    "additionalTextEdits":[{"newText":"z","range":)J" +
                             range + R"J(}]})J"));

  const auto broken = *completion_item(parsed(std::string(R"J({"label":"x","insertTextFormat":"2",
    "documentation":{"kind":"markdown","value":""},
    "textEdit":{"newText":"y","range":{"start":{"line":1,"character":0},"end":{"line":0,"character":0}}},
    "additionalTextEdits":[{"newText":"z","range":)J") +
                                              range + R"J(},{"range":)J" + range + R"J(}]})J"));
  EXPECT_FALSE(broken.edit);
  EXPECT_FALSE(broken.documentation);
  EXPECT_FALSE(broken.snippet);
  EXPECT_TRUE(broken.additional_edits.empty());
}

}  // namespace
}  // namespace vem::core::lsp::types
