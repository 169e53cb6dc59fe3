#include "workbench/language/semantic_spans.h"

#include <gtest/gtest.h>

namespace vem::workbench::language {
namespace {

namespace lsp = core::lsp;
using editor::syntax::HighlightKind;

lsp::semantic::Provider spans_legend(std::vector<std::string> modifiers = {"readonly", "static"}) {
  lsp::semantic::Provider provider;
  provider.token_types = {"variable", "type", "function", "unknownKind"};
  provider.token_modifiers = std::move(modifiers);
  provider.full = true;
  return provider;
}

struct SpansCase {
  const char* name;
  const char* text;
  std::vector<lsp::semantic::Token> tokens;
  lsp::PositionEncoding encoding;
  std::vector<documents::TokenSpan> spans;
};

class SemanticSpans : public ::testing::TestWithParam<SpansCase> {};

TEST_P(SemanticSpans, TokensBecomeByteSpansOfTheText) {
  const SpansCase& c = GetParam();
  const editor::text::Rope text(c.text);
  auto spans = semantic_ranges(text, c.tokens, spans_legend(), c.encoding);
  ASSERT_TRUE(spans.has_value()) << spans.error();
  EXPECT_EQ(*spans, c.spans);
}

constexpr auto kUtf8 = lsp::PositionEncoding::Utf8;
constexpr auto kUtf16 = lsp::PositionEncoding::Utf16;
constexpr auto kUtf32 = lsp::PositionEncoding::Utf32;

INSTANTIATE_TEST_SUITE_P(
    Cases, SemanticSpans,
    ::testing::Values(
        SpansCase{"Plain",
                  "let x = f;\n",
                  {{0, 4, 1, 0, 0}, {0, 8, 1, 2, 0}},
                  kUtf16,
                  {{4, 5, HighlightKind::Variable}, {8, 9, HighlightKind::Function}}},
        SpansCase{"ReadonlyAndStaticIsAConstant",
                  "x y z\n",
                  {{0, 0, 1, 0, 3}, {0, 2, 1, 0, 1}, {0, 4, 1, 1, 3}},
                  kUtf16,
                  {{0, 1, HighlightKind::Constant},
                   {2, 3, HighlightKind::Variable},
                   {4, 5, HighlightKind::Type}}},
        SpansCase{
            "AnUnknownTypeDrawsNothing", "ab\n", {{0, 0, 1, 3, 0}, {0, 1, 1, 9, 0}}, kUtf16, {}},
        SpansCase{"AnOverlappingTokenIsDropped",
                  "abcdef\n",
                  {{0, 0, 4, 0, 0}, {0, 2, 2, 2, 0}},
                  kUtf16,
                  {{0, 4, HighlightKind::Variable}}},
        SpansCase{"ATokenStopsAtItsLinesEnd",
                  "ab\ncd\n",
                  {{0, 1, 50, 0, 0}, {1, 0, 0, 0, 0}},
                  kUtf16,
                  {{1, 2, HighlightKind::Variable}}},
        SpansCase{"ATokenPastTheLineIsSkipped",
                  "ab\ncd\n",
                  {{0, 5, 1, 0, 0}, {1, 1, 1, 2, 0}},
                  kUtf16,
                  {{4, 5, HighlightKind::Function}}},
        SpansCase{"Utf32CountsCharacters",
                  "a\xF0\x9F\x98\x80"
                  "b\n",
                  {{0, 2, 1, 0, 0}},
                  kUtf32,
                  {{5, 6, HighlightKind::Variable}}},
        SpansCase{"Utf8CountsBytes",
                  "\xC3\xA9x\n",
                  {{0, 2, 1, 0, 0}},
                  kUtf8,
                  {{2, 3, HighlightKind::Variable}}},
        SpansCase{"AStraddlingEndTakesTheCharacterWhole",
                  "a\xF0\x9F\x98\x80"
                  "b\n",
                  {{0, 1, 1, 0, 0}},
                  kUtf16,
                  {{1, 5, HighlightKind::Variable}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SemanticSpansRefusal, ATokenInsideACharacterOrPastTheLastLineFailsTheAnswer) {
  const editor::text::Rope text(
      "a\xF0\x9F\x98\x80"
      "b\nc\nd");
  auto inside = semantic_ranges(text, {{0, 2, 1, 0, 0}}, spans_legend(), kUtf16);
  ASSERT_FALSE(inside.has_value());
  EXPECT_EQ(inside.error(), "a token starts inside a character on line 1");
  auto past = semantic_ranges(text, {{10, 0, 1, 0, 0}}, spans_legend(), kUtf16);
  ASSERT_FALSE(past.has_value());
  EXPECT_EQ(past.error(), "a token on line 11 of 3");
}

TEST(SemanticSpansRefusal, WithoutAStaticModifierAReadonlyVariableStaysAVariable) {
  const editor::text::Rope text("x\n");
  auto spans = semantic_ranges(text, {{0, 0, 1, 0, 3}}, spans_legend({"readonly"}), kUtf16);
  ASSERT_TRUE(spans.has_value());
  ASSERT_EQ(spans->size(), 1u);
  EXPECT_EQ(spans->front().kind, HighlightKind::Variable);
  EXPECT_EQ(semantic_kind("property", true), HighlightKind::Constant);
  EXPECT_EQ(semantic_kind("decorator", false), HighlightKind::Attribute);
  EXPECT_EQ(semantic_kind("Function", false), std::nullopt);
}

}  // namespace
}  // namespace vem::workbench::language
