#include "core/lsp/types/hover.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "core/support/json_text.h"

namespace vem::core::lsp::types {
namespace {

using fixtures::parsed;

TEST(Markup, TextsArraysAndObjects) {
  EXPECT_EQ(markup(parsed(R"J(["a","","  ",{"kind":"markdown","value":"b"}])J")), "a\n\nb");
  EXPECT_EQ(
      hover_markdown(parsed(R"J({"contents":["a","","  ",{"kind":"markdown","value":"b"}]})J")),
      "a\n\n\n\n  \n\nb");
  EXPECT_EQ(markup(parsed(R"J({"value":5})J")), "");
  EXPECT_EQ(markup(parsed("5")), "");
}

TEST(Markup, Unmarked) {
  EXPECT_EQ(unmarked("**bold** *one* `code` a\\_b \\q [text](http://x) [no] [a]b"),
            "bold *one* code a_b \\q text [no] [a]b");
}

TEST(Hover, PlainText) {
  EXPECT_EQ(hover(parsed(R"J({"contents":"```rust\nfn main()  \n```\nSome **bold** word\n"})J")),
            "fn main()\nSome bold word");
  EXPECT_EQ(hover(parsed(R"J({"contents":{"kind":"plaintext","value":"a **b** `c`"}})J")),
            "a **b** `c`");
  EXPECT_EQ(hover(parsed(R"J({"contents":"```int x``` after\nnext"})J")), "int x\n after\nnext");
  EXPECT_EQ(hover(parsed(R"J({"contents":"```\n**x**\n  y"})J")), "**x**\n  y");
  EXPECT_FALSE(hover(parsed(R"J({"contents":"  "})J")));
  EXPECT_FALSE(hover_markdown(parsed(R"J({"contents":" \n"})J")));
  EXPECT_FALSE(hover(parsed("{}")));
}

TEST(Hover, Markdown) {
  EXPECT_EQ(hover_markdown(parsed(R"J({"contents":{"language":"rust","value":"fn f()"}})J")),
            "```rust\nfn f()\n```");
  EXPECT_EQ(hover_markdown(parsed(R"J({"contents":{"kind":"plaintext","value":"a_b|c d"}})J")),
            "a\\_b\\|c d");
  EXPECT_EQ(hover_markdown(parsed(R"J({"contents":"*x*"})J")), "*x*");
}

TEST(Signatures, ActiveSignatureAndParameter) {
  std::string many = R"J({"activeSignature":7,"signatures":[)J";
  for (int i = 0; i < 60; ++i)
    many += std::string(i ? "," : "") + (i < 3 ? R"J({"label":"f"})J" : "5");
  const auto capped = signatures(parsed(many + "]}"));
  EXPECT_EQ(capped.signatures.size(), 3u);
  EXPECT_EQ(capped.active, 0u);

  const auto help = signatures(parsed(R"J({"activeParameter":1,"activeSignature":1,"signatures":[
    {"label":"f(a, b)","parameters":[{"label":[2,3]},{"label":[5,6],"documentation":"the **b**"}],
     "documentation":"sig"},
    {"label":"g(\ud83d\ude00, b)","parameters":[{"label":"b"},{"label":[5,6]}]},
    {"label":"h(a, a)","activeParameter":null,"parameters":[{"label":"a"},{"label":"a"}]},
    {"label":"k(x)","activeParameter":0,"parameters":[{"label":"x","documentation":{"kind":"markdown","value":"`x`"}}],
     "documentation":"k doc"},
    {"label":"m(x)","activeParameter":0,"parameters":[{"label":[1]}]}
  ]})J"));
  ASSERT_EQ(help.signatures.size(), 5u);
  EXPECT_EQ(help.active, 1u);
  EXPECT_EQ(help.signatures[0].active_parameter, (std::pair<std::size_t, std::size_t>{5, 6}));
  EXPECT_EQ(help.signatures[0].documentation, "the b");
  EXPECT_EQ(help.signatures[0].signature_documentation, "sig");
  // The emoji counts two UTF-16 units and four bytes.
  EXPECT_EQ(help.signatures[1].active_parameter, (std::pair<std::size_t, std::size_t>{7, 8}));
  EXPECT_FALSE(help.signatures[2].active_parameter);
  EXPECT_EQ(help.signatures[3].active_parameter, (std::pair<std::size_t, std::size_t>{2, 3}));
  EXPECT_EQ(help.signatures[3].documentation, "x");
  EXPECT_FALSE(help.signatures[4].active_parameter);
}

}  // namespace
}  // namespace vem::core::lsp::types
