#include "editor/search/search_query.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/text/rope.h"

namespace vem::editor::search {

inline void PrintTo(const Match& match, std::ostream* os) {
  *os << "(" << match.start << ", " << match.end << ")";
}

namespace {

constexpr SearchOptions kLiteral{};
constexpr SearchOptions kRegex{.regex = true};
constexpr SearchOptions kCase{.case_sensitive = true};
constexpr SearchOptions kWord{.whole_word = true};

SearchQuery compile(std::string_view text, SearchOptions options) {
  core::Result<SearchQuery> query = SearchQuery::create(text, options);
  EXPECT_TRUE(query.has_value()) << query.error().to_string();
  return *query;
}

struct FindCase {
  const char* name;
  std::string find;
  SearchOptions options;
  std::string text;
  std::optional<ByteRange> scope;
  std::vector<Match> expected;
};

TEST(SearchQuery, FindsMatches) {
  const std::vector<FindCase> cases = {
      {"literal period", "a.b", kLiteral, "axb a.b", {}, {{4, 7}}},
      {"literal parenthesis", "f(", kLiteral, "f f( g(", {}, {{2, 4}}},
      {"literal backslash and star", "\\*", kLiteral, "a\\*b*", {}, {{1, 3}}},
      {"regex period", "a.b", kRegex, "axb a.b", {}, {{0, 3}, {4, 7}}},
      {"non-overlapping", "aa", kLiteral, "aaaaa", {}, {{0, 2}, {2, 4}}},
      {"positions in chars", "b", kLiteral, "éb€b", {}, {{1, 2}, {3, 4}}},
      {"ill-formed sequences count as one char each",
       "b",
       kLiteral,
       "\xff\xe2\x82"
       "b",
       {},
       {{2, 3}}},
      {"empty matches are passed over", "x*", kRegex, "axxbx", {}, {{1, 3}, {4, 5}}},
      {"empty matches step over whole chars", "x*", kRegex, "éxé€x", {}, {{1, 2}, {4, 5}}},
      {"only empty matches", "^", kRegex, "a\nb", {}, {}},
      {"case folded", "Foo", kLiteral, "FOO foo Foo", {}, {{0, 3}, {4, 7}, {8, 11}}},
      {"case folded beyond ASCII", "ÉTÉ", kLiteral, "été", {}, {{0, 3}}},
      {"case kept", "Foo", kCase, "FOO foo Foo", {}, {{8, 11}}},
      {"line starts", "^b", kRegex, "b\nab\nb", {}, {{0, 1}, {5, 6}}},
      {"line ends", "a$", kRegex, "a\nab\nba", {}, {{0, 1}, {6, 7}}},
      {"across lines", "a\nb", kLiteral, "a\nb", {}, {{0, 3}}},
      {"Unicode classes", "\\p{Greek}+", kRegex, "abc αβγ", {}, {{4, 7}}},
      {"named groups", "(?P<word>c)at", kRegex, "cat", {}, {{0, 3}}},
      {"whole word", "cat", kWord, "a cat.", {}, {{2, 5}}},
      {"whole word inside a word", "cat", kWord, "concat cats", {}, {}},
      {"whole word at the text's ends", "cat", kWord, "cat", {}, {{0, 3}}},
      {"whole word with non-ASCII letters", "über", kWord, "Süber über", {}, {{6, 10}}},
      {"whole word digits count", "1", kWord, "a1 1", {}, {{3, 4}}},
      {"whole word, hyphen at the start", "-x", kWord, "a-x", {}, {{1, 3}}},
      {"whole word, hyphen at the end", "x-", kWord, "x-a ax-", {}, {{0, 2}}},
      {"scope", "ab", kLiteral, "ab ab ab", ByteRange{3, 5}, {{3, 5}}},
      {"scope cuts matches at its start",
       "ab",
       kLiteral,
       "ab ab ab",
       ByteRange{1, 8},
       {{3, 5}, {6, 8}}},
      {"scope cuts matches at its end", "ab", kLiteral, "ab ab ab", ByteRange{0, 4}, {{0, 2}}},
      {"scope in bytes, matches in chars", "b", kLiteral, "ébéb", ByteRange{3, 6}, {{3, 4}}},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchQuery query = compile(c.find, c.options);
    const FindResult result = query.find_in(c.text, c.scope);
    EXPECT_EQ(result.matches, c.expected);
    EXPECT_FALSE(result.truncated);
    EXPECT_EQ(query.find_in(text::Rope(c.text), c.scope).matches, c.expected);
  }
}

TEST(SearchQuery, KeepsTheFirstTenThousandMatches) {
  const SearchQuery query = compile("a", kLiteral);
  const FindResult exact = query.find_in(std::string(10000, 'a'), std::nullopt);
  EXPECT_EQ(exact.matches.size(), 10000u);
  EXPECT_FALSE(exact.truncated);

  const FindResult over = query.find_in(std::string(10001, 'a'), std::nullopt);
  ASSERT_EQ(over.matches.size(), 10000u);
  EXPECT_EQ(over.matches.back(), (Match{9999, 10000}));
  EXPECT_TRUE(over.truncated);

  // Matches outside the scope are not counted against the limit.
  const FindResult scoped = query.find_in(std::string(20000, 'a'), ByteRange{15000, 20000});
  EXPECT_EQ(scoped.matches.size(), 5000u);
  EXPECT_FALSE(scoped.truncated);
}

struct ErrorCase {
  const char* name;
  std::string find;
  SearchOptions options;
  const char* message;
};

TEST(SearchQuery, RefusesBadQueries) {
  const std::vector<ErrorCase> cases = {
      {"empty literal", "", kLiteral, "empty query"},
      {"empty regex", "", kRegex, "empty query"},
      {"unbalanced parenthesis", "(", kRegex, "missing ): ("},
      {"unclosed class", "[a", kRegex, "missing ]: [a"},
      {"bad repetition", "a{2,1}", kRegex, "invalid repetition size: {2,1}"},
      {"nothing to repeat", "*", kRegex, "no argument for repetition operator: *"},
      {"over the size limit", "\\pL{1000}", kRegex,
       "Compiled regex exceeds size limit of 4194304 bytes."},
      {"over the size limit with case kept", "\\pL{1000}",
       SearchOptions{.case_sensitive = true, .regex = true},
       "Compiled regex exceeds size limit of 4194304 bytes."},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const core::Result<SearchQuery> query = SearchQuery::create(c.find, c.options);
    ASSERT_FALSE(query.has_value());
    EXPECT_EQ(query.error().to_string(), c.message);
  }
  // The same characters are fine as literal text.
  EXPECT_TRUE(SearchQuery::create("(", kLiteral).has_value());
  EXPECT_TRUE(SearchQuery::create("\\pL{10}", kRegex).has_value());
}

struct ReplaceCase {
  const char* name;
  std::string find;
  SearchOptions options;
  std::string matched;
  std::string replace_with;
  std::string expected;
};

TEST(SearchQuery, MakesReplacements) {
  const std::vector<ReplaceCase> cases = {
      {"literal mode keeps the template", "ab", kLiteral, "ab", "$1$$", "$1$$"},
      {"groups swapped", "(a)(b)", kRegex, "ab", "$2$1", "ba"},
      {"whole match", "a+", kRegex, "aaa", "<$0>", "<aaa>"},
      {"name runs over letters and digits", "(a)(b)", kRegex, "ab", "$1x", ""},
      {"braced number", "(a)(b)", kRegex, "ab", "${1}x", "ax"},
      {"named group", "(?P<first>a)b", kRegex, "ab", "[$first]", "[a]"},
      {"braced named group", "(?P<first>a)b", kRegex, "ab", "${first}_", "a_"},
      {"unknown name", "(?P<first>a)b", kRegex, "ab", "[$second]", "[]"},
      {"group past the last", "(a)", kRegex, "a", "[$2]", "[]"},
      {"huge group number", "(a)", kRegex, "a", "[$99999999999999999999999]", "[]"},
      {"group that took no part", "(a)|(b)", kRegex, "b", "[$1][$2]", "[][b]"},
      {"two dollars", "(a)", kRegex, "a", "$$1", "$1"},
      {"lone dollar", "(a)", kRegex, "a", "$", "$"},
      {"dollar before a space", "(a)", kRegex, "a", "$ $1", "$ a"},
      {"empty braces", "(a)", kRegex, "a", "${}", "${}"},
      {"unclosed brace", "(a)", kRegex, "a", "${1", "${1"},
      {"brace with other chars", "(a)", kRegex, "a", "${1 }", "${1 }"},
      {"non-ASCII around references", "(é)", kRegex, "é", "«$1»", "«é»"},
      {"anchor that fails on the lone match", "\\Ba", kRegex, "a", "[$0]", "[$0]"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchQuery query = compile(c.find, c.options);
    EXPECT_EQ(query.replacement(c.matched, c.replace_with), c.expected);
  }
}

TEST(SearchQuery, CopiesShareTheCompiledPattern) {
  const SearchQuery original = compile("b+", kRegex);
  const SearchQuery copy = original;
  EXPECT_EQ(copy.find_in("abba", std::nullopt).matches, (std::vector<Match>{{1, 3}}));
  EXPECT_EQ(copy.options(), kRegex);
}

}  // namespace
}  // namespace vem::editor::search
