// The query matcher: compiling, match ranges of a line with the whole-word
// rule, replacement texts, smart case and word characters.

#include "core/search/matcher.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/case_sensitive.h"

namespace vem::core::search::matcher {
namespace {

SearchOptions query(std::string pattern, bool regex = false, bool whole_word = false,
                    CaseMode mode = CaseMode::Sensitive) {
  SearchOptions options;
  options.pattern = std::move(pattern);
  options.regex = regex;
  options.whole_word = whole_word;
  options.case_mode = mode;
  return options;
}

Matcher make(const SearchOptions& options) {
  auto matcher = Matcher::create(options);
  EXPECT_TRUE(matcher) << options.pattern << ": " << matcher.error().to_string();
  return std::move(*matcher);
}

using Ranges = std::vector<MatchRange>;

TEST(Matcher, CompileErrors) {
  EXPECT_EQ(Matcher::create(query("")).error().to_string(), "The search text is empty.");
  EXPECT_EQ(Matcher::create(query("(", true)).error().to_string(), "missing ): (");
  EXPECT_EQ(Matcher::create(query("a{2,1}", true)).error().to_string(),
            "invalid repetition size: {2,1}");
  std::string large;
  for (int i = 0; i < 8; ++i)
    large += R"(\pL{1000})";
  EXPECT_EQ(Matcher::create(query(large, true)).error().to_string(),
            "Compiled regex exceeds size limit of 16777216 bytes.");
  // Literal text never fails, whatever it holds.
  EXPECT_TRUE(Matcher::create(query("(")));
  EXPECT_EQ(make(query("   ")).line_matches("a   b"), (Ranges{{1, 4}}));
}

struct LineCase {
  const char* name;
  SearchOptions options;
  std::string line;
  Ranges ranges;
};

class LineMatches : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineMatches, Ranges) {
  const LineCase& c = GetParam();
  EXPECT_EQ(make(c.options).line_matches(c.line), c.ranges);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineMatches,
    ::testing::Values(
        LineCase{"literal_dot", query("a.b"), "axb a.b", {{4, 7}}},
        LineCase{"regex_dot", query("a.b", true), "axb", {{0, 3}}},
        LineCase{"smart_lower_finds_capital",
                 query("hello", false, false, CaseMode::Smart),
                 "Hello",
                 {{0, 5}}},
        LineCase{
            "smart_upper_is_exact", query("Hello", false, false, CaseMode::Smart), "hello", {}},
        LineCase{"smart_escaped_upper_stays_insensitive",
                 query(R"(\Sello)", true, false, CaseMode::Smart),
                 "HELLO",
                 {{0, 5}}},
        LineCase{"insensitive_unicode",
                 query("straße", false, false, CaseMode::Insensitive),
                 "STRAßE",
                 {{0, 7}}},
        LineCase{"word_ab_in_ab_c", query("ab", false, true), "ab_c", {}},
        LineCase{"word_ab_in_xab", query("ab", false, true), "xab", {}},
        LineCase{"word_ab_in_ab_dash_c", query("ab", false, true), "ab-c", {{0, 2}}},
        LineCase{"word_ab_in_parens", query("ab", false, true), "(ab)", {{1, 3}}},
        LineCase{"word_after_e_acute",
                 query("ab", false, true),
                 "\xC3\xA9"
                 "ab",
                 {}},
        LineCase{"word_after_e_acute_space", query("ab", false, true), "\xC3\xA9 ab", {{3, 5}}},
        LineCase{"word_after_invalid_byte",
                 query("ab", false, true),
                 "\xFF"
                 "ab",
                 {{1, 3}}},
        LineCase{"word_rejected_candidates_do_not_hide", query("a", false, true), "aa a", {{3, 4}}},
        LineCase{"word_overlapping_candidate", query("a+b", true, true), "aab xab", {{0, 3}}},
        LineCase{"carriage_return_end_anchor", query("o$", true), "foo\r", {{2, 3}}},
        LineCase{"start_anchor_each_line", query("^b", true), "ab", {}},
        LineCase{"empty_matches", query("x*", true), "ab", {{0, 0}, {1, 1}, {2, 2}}},
        LineCase{
            "empty_matches_step_over_characters", query("x*", true), "\xC3\xA9", {{0, 0}, {2, 2}}},
        LineCase{"unicode_word_class", query(R"(\w+)", true), "ж_9 €", {{0, 4}}},
        LineCase{"unicode_digit_and_space",
                 query(R"(\d\s\d)", true),
                 "\xD9\xA3\xE2\x80\x83"
                 "1",
                 {{0, 6}}},
        LineCase{"not_word_outside_class", query(R"(\W)", true), "é-", {{2, 3}}},
        LineCase{"angle_named_group", query(R"((?<x>b))", true), "ab", {{1, 2}}},
        LineCase{"bytes_that_are_not_utf8",
                 query("b", false),
                 "\xFF"
                 "b\xFE",
                 {{1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Matcher, CandidatesAcrossLines) {
  const Matcher matcher = make(query("o$", true));
  const std::string text = "one\r\ntwo\r\n";
  EXPECT_EQ(matcher.find_candidate(text, 0), (MatchRange{7, 9}));
  EXPECT_EQ(matcher.find_candidate(text, 10), std::nullopt);
  EXPECT_EQ(matcher.find_candidate(text, 11), std::nullopt);
  EXPECT_EQ(make(query("w", false)).find_candidate(text, 0), (MatchRange{6, 7}));
}

TEST(Matcher, Replacement) {
  const Matcher regex = make(query(R"((\w+)@(?P<host>\w+))", true));
  const std::string text = "mail me@host now";
  EXPECT_EQ(regex.replacement(text, 5, 12, "$2 at $1"), "host at me");
  EXPECT_EQ(regex.replacement(text, 5, 12, "${host}-$host-${1}x-$1x-$$-$-${"),
            "host-host-mex--$-$-${");
  EXPECT_EQ(regex.replacement(text, 5, 12, "$0|$9|$nope"), "me@host||");
  // Braces hold a number or a name and nothing else, as in the editor's find.
  EXPECT_EQ(regex.replacement(text, 5, 12, "${1 }|${}|${host}"), "${1 }|${}|host");
  // A match that the expression does not find at that place in the whole
  // text is matched on its own.
  EXPECT_EQ(make(query(R"(^(\w+))", true)).replacement("x ab", 2, 4, "[$1]"), "[ab]");
  // Text that the expression does not match at all keeps the replacement as written.
  EXPECT_EQ(regex.replacement("zzz", 0, 3, "$1"), "$1");
  const Matcher literal = make(query("me@host"));
  EXPECT_EQ(literal.replacement(text, 5, 12, "$2 at $1"), "$2 at $1");
}

TEST(CaseSensitive, SmartCase) {
  struct Case {
    const char* pattern;
    bool sensitive;
  };
  const std::vector<Case> cases = {
      {"foo", false},     {"Foo", true},      {R"(\Bfoo)", false}, {R"(\p{Lu}x)", false},
      {R"(\pLx)", false}, {R"(\\A)", true},   {"\xC3\x84", true},  {"\xC3\xA9", false},
      {"", false},        {R"(\p{Lu)", true}, {"a\\", false},      {R"(\PLX)", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(case_sensitive(c.pattern, CaseMode::Smart), c.sensitive) << c.pattern;
  }
  EXPECT_TRUE(case_sensitive("foo", CaseMode::Sensitive));
  EXPECT_FALSE(case_sensitive("Foo", CaseMode::Insensitive));
  EXPECT_FALSE(case_sensitive("", static_cast<CaseMode>(7)));
  EXPECT_TRUE(case_sensitive("Foo", static_cast<CaseMode>(7)));
}

TEST(IsWord, Characters) {
  for (char32_t c : {U'_', U'9', U'a', U'Z', U'é', U'ж', U'\u0301', U'\u200D', U'\u203F'}) {
    EXPECT_TRUE(is_word(c)) << static_cast<unsigned>(c);
  }
  for (char32_t c :
       {U'-', U' ', U'€', U'\uFFFD', U'\u00A0', char32_t{0xD800}, char32_t{0x110000}}) {
    EXPECT_FALSE(is_word(c)) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace vem::core::search::matcher
