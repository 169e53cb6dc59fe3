#include "core/lsp/types/actions.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/support/json_text.h"

namespace vem::core::lsp::types {
namespace {

using fixtures::parsed;

constexpr std::string_view kRange =
    R"J({"start":{"line":1,"character":0},"end":{"line":1,"character":3}})J";

TEST(CodeActions, BareCommandsAndLiterals) {
  const auto actions = code_actions(parsed(R"J([
    {"title":"Run","command":"run","arguments":[1,"x"]},
    {"title":"Fix","kind":"quickfix","edit":null,"command":{"title":"t"},"disabled":{}},
    {"title":"Off","disabled":{"reason":"no"},"command":{"command":"c"}},
    {"kind":"x"}
  ])J"));
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].command->command, "run");
  EXPECT_EQ(actions[0].command->arguments.size(), 2u);
  EXPECT_FALSE(actions[0].raw);
  EXPECT_EQ(actions[1].kind, "quickfix");
  ASSERT_TRUE(actions[1].edit);
  EXPECT_EQ(*actions[1].edit, WorkspaceEdit{});
  EXPECT_FALSE(actions[1].command);
  EXPECT_FALSE(actions[1].disabled);
  EXPECT_TRUE(actions[1].raw);
  EXPECT_EQ(actions[2].disabled, "no");
  EXPECT_EQ(actions[2].command->command, "c");
}

TEST(CodeLenses, RangesTitlesAndLimits) {
  const auto reversed = R"J({"start":{"line":2,"character":0},"end":{"line":1,"character":0}})J";
  const auto lenses = code_lenses(
      parsed(std::string("[{\"range\":") + std::string(kRange) + "},{\"range\":" + reversed +
             "},{\"range\":" + std::string(kRange) +
             R"J(,"command":{"title":"\n\t","command":"c"}},{"range":)J" + std::string(kRange) +
             R"J(,"command":{"title":"2 refs","command":"c"}}])J"));
  ASSERT_EQ(lenses.size(), 3u);
  EXPECT_FALSE(lenses[0].title || lenses[0].command);
  EXPECT_FALSE(lenses[1].title);
  EXPECT_TRUE(lenses[1].command);
  EXPECT_EQ(lenses[2].title, "2 refs");
  std::string many = "[";
  for (int i = 0; i < 6000; ++i)
    many += std::string(i ? "," : "") + "{\"range\":" + std::string(kRange) + "}";
  EXPECT_EQ(code_lenses(parsed(many + "]")).size(), kMaxCodeLenses);
}

TEST(InlayHints, LabelsKindsAndTooltips) {
  const auto hints = inlay_hints(parsed(std::string(R"J([
    {"position":{"line":1,"character":2},"label":[{"value":"a"},{"value":5},"bare",{"value":"b"}],
     "kind":2,"paddingLeft":true,"tooltip":")J") +
                                        std::string(3000, 't') + R"J("},
    {"position":{"line":1,"character":2},"label":"  "},
    {"position":{"line":1,"character":2},"label":[]},
    {"position":{"line":1,"character":-1},"label":"x"},
    {"position":{"line":0,"character":0},"label":"x","kind":3,"tooltip":{"kind":"markdown","value":""}}
  ])J"));
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(hints[0].label, "ab");
  EXPECT_EQ(hints[0].kind, 2);
  EXPECT_TRUE(hints[0].padding_left);
  EXPECT_EQ(hints[0].tooltip->size(), kMaxTooltipChars);
  EXPECT_EQ(hints[1].kind, 0);
  EXPECT_FALSE(hints[1].tooltip);
  std::string many = "[";
  for (int i = 0; i < 25000; ++i)
    many += std::string(i ? "," : "") + R"J({"position":{"line":0,"character":0},"label":"x"})J";
  EXPECT_EQ(inlay_hints(parsed(many + "]")).size(), kMaxInlayHints);
}

}  // namespace
}  // namespace vem::core::lsp::types
