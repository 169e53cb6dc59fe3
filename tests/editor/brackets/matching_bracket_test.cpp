// Which bracket pair the editor view marks next to the cursor: as the syntax
// tree pairs them where there is one, by counting in the text otherwise.

#include "editor/brackets/matching_bracket.h"

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "editor/syntax/rope_source.h"

namespace vem::editor::syntax::ts {

void PrintTo(const BracketAnswer& answer, std::ostream* out) {
  constexpr const char* kKinds[] = {"Unknown", "NoPair", "Pair"};
  *out << kKinds[answer.kind] << '(' << answer.open << ", " << answer.close << ')';
}

}  // namespace vem::editor::syntax::ts

namespace vem::editor::brackets {

void PrintTo(const BracketPair& pair, std::ostream* out) {
  *out << '(' << pair.open << ", " << pair.close << ')';
}

namespace {

using syntax::Language;
using syntax::ts::BracketAnswer;
using syntax::ts::Syntax;

struct Case {
  const char* name;
  // The text with "|" where the cursor is, and below it, column by column,
  // "^" under the two brackets expected to pair (no "^" for no pair). The
  // texts are ASCII, so columns are char positions once the "|" is gone.
  const char* text;
  const char* marks;
};

struct Marked {
  std::string text;
  std::size_t cursor = 0;
  std::optional<BracketPair> expected;
};

Marked parse(const Case& c) {
  Marked m;
  m.text = c.text;
  m.cursor = m.text.find('|');
  m.text.erase(m.cursor, 1);
  std::string marks = c.marks;
  if (marks.size() > m.cursor) marks.erase(m.cursor, 1);
  const std::size_t open = marks.find('^');
  if (open != std::string::npos) m.expected = BracketPair{open, marks.find('^', open + 1)};
  return m;
}

void check(const Case& c, std::optional<Language> language) {
  SCOPED_TRACE(c.name);
  const Marked m = parse(c);
  const text::Rope rope(m.text);
  std::optional<Syntax> syntax;
  if (language) {
    syntax = Syntax::create(*language, syntax::RopeSource(rope));
    ASSERT_TRUE(syntax);
  }
  EXPECT_EQ(matching_bracket(rope, syntax ? &*syntax : nullptr, m.cursor), m.expected);
}

TEST(MatchingBracket, CountingInPlainText) {
  const Case cases[] = {
      {"after a closing bracket", "(a)|", "^ ^ "},
      {"at an opening bracket at the start", "|(a)", " ^ ^"},
      {"the char before the cursor goes first", "(a)|(b)", "^ ^    "},
      {"before a closing bracket", "(a|)", "^  ^"},
      {"after an opening bracket", "x(|a)", " ^  ^"},
      {"nested, inner pair", "{[|()]}", " ^   ^ "},
      {"nested, outer pair", "{[()]}|", "^    ^ "},
      {"same kind nested", "((a)(b))|", "^      ^ "},
      {"other kinds are not counted", "|( ] )", " ^   ^"},
      {"strings are not looked at", R"x("(" )|)x", " ^  ^ "},
      {"not next to a bracket", "(a |b)", ""},
      {"unbalanced openings", "((|", ""},
      {"unbalanced closing", "a)|", ""},
      {"angle brackets never pair", "<a>|", ""},
      {"quotes never pair", "'a'|", ""},
      {"empty text", "|", ""},
      {"the other candidate when the first has no partner", "(|[x]", "  ^ ^"},
      {"cursor at the end after a closing bracket", "f(x)\n[1, 2]|", "     ^    ^ "},
  };
  for (const Case& c : cases)
    check(c, std::nullopt);
}

TEST(MatchingBracket, SyntaxTreesPairOnlyTheBracketsOfOneConstruct) {
  struct LanguageCase {
    Language language;
    Case c;
  };
  const LanguageCase cases[] = {
      {Language::JavaScript, {"a bracket in a string is skipped", R"x(f("(", x)|)x", " ^      ^ "}},
      {Language::JavaScript, {"a bracket in a comment gives no pair", "x; // ( a )|", ""}},
      {Language::JavaScript, {"cursor before the bracket", "if (a) |{ b(); }", "        ^      ^"}},
      {Language::JavaScript, {"nested calls", "f(g(|h()))", "   ^    ^ "}},
      {Language::JavaScript, {"an unclosed call", "f(a|", ""}},
      // Error recovery makes up the missing closer, which has no char to mark.
      {Language::JavaScript, {"a condition left open", "if |(a { b }", ""}},
      {Language::Json, {"an array left open", "|[1, 2", ""}},
      {Language::Python, {"string, then interpolation", R"x(x = f"(|{y})")x", "        ^ ^   "}},
      {Language::Python, {"a subscript", "a[b[0]]|", " ^    ^ "}},
      {Language::Json, {"a bracket in a string", R"x({"a": [1, "]"]|})x", "      ^      ^  "}},
      {Language::Rust, {"a block", "fn f() { g(); }|", "       ^      ^ "}},
      {Language::Rust, {"a char literal", "f(')')|", " ^   ^ "}},
  };
  for (const LanguageCase& c : cases)
    check(c.c, c.language);
}

TEST(MatchingBracket, PlainCountingDiffersWhereStringsHoldBrackets) {
  // Texts from the table above, counted without a tree.
  const Case cases[] = {
      {"a bracket in a string", R"x(f("(", x)|)x", "   ^    ^ "},
      {"a bracket in a comment", "x; // ( a )|", "      ^   ^ "},
      {"a char literal", "f(')')|", ""},
  };
  for (const Case& c : cases)
    check(c, std::nullopt);
}

TEST(MatchingBracket, CountingStopsAfterItsLimit) {
  for (const std::size_t between : {kScanLimit - 2, kScanLimit - 1}) {
    const std::string text = "(" + std::string(between, 'x') + ")";
    const text::Rope rope(text);
    const bool within = between + 2 <= kScanLimit;
    const std::optional<BracketPair> expected =
        within ? std::optional(BracketPair{0, between + 1}) : std::nullopt;
    EXPECT_EQ(matching_bracket(rope, nullptr, 0), expected) << between;
    EXPECT_EQ(matching_bracket(rope, nullptr, text.size()), expected) << between;
  }
}

TEST(MatchingBracket, PositionsAreCharsAndOutOfRangeCursorsFindNothing) {
  const text::Rope rope("\xC3\xA9(\xF0\x9F\x98\x80\xE2\x82\xAC)");
  EXPECT_EQ(matching_bracket(rope, nullptr, 5), (BracketPair{1, 4}));
  const auto syntax = Syntax::create(Language::Python, syntax::RopeSource(rope));
  ASSERT_TRUE(syntax);
  EXPECT_EQ(matching_bracket(rope, &*syntax, 1), (BracketPair{1, 4}));
  EXPECT_EQ(matching_bracket(rope, nullptr, 6), std::nullopt);
  EXPECT_EQ(matching_bracket(rope, &*syntax, 600), std::nullopt);
  EXPECT_EQ(matching_bracket(text::Rope(), nullptr, 0), std::nullopt);
}

TEST(BracketPair, AnswersOfTheTree) {
  const text::Rope rope("f(\"(\", [1]);");
  const syntax::RopeSource source(rope);
  const auto syntax = Syntax::create(Language::JavaScript, source);
  ASSERT_TRUE(syntax);
  EXPECT_EQ(syntax->bracket_pair(source, 1), (BracketAnswer{BracketAnswer::Pair, 1, 10}));
  EXPECT_EQ(syntax->bracket_pair(source, 10), (BracketAnswer{BracketAnswer::Pair, 1, 10}));
  EXPECT_EQ(syntax->bracket_pair(source, 9), (BracketAnswer{BracketAnswer::Pair, 7, 9}));
  EXPECT_EQ(syntax->bracket_pair(source, 3).kind, BracketAnswer::NoPair);   // in the string
  EXPECT_EQ(syntax->bracket_pair(source, 11).kind, BracketAnswer::NoPair);  // no bracket
  EXPECT_EQ(syntax->bracket_pair(source, 12).kind, BracketAnswer::NoPair);  // past the end
}

}  // namespace
}  // namespace vem::editor::brackets
