// The text predicates of queries, on a JSON tree with queries of our own.

#include "editor/syntax/ts/text_predicates.h"

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tree_sitter/api.h>

#include "editor/syntax/string_text.h"
#include "editor/syntax/ts/grammar_sources.h"
#include "editor/syntax/ts/rope_text.h"

namespace vem::editor::syntax::ts {
namespace {

class TextPredicatesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (query_) ts_query_delete(query_);
  }

  core::Result<TextPredicates> compile(const std::string& source) {
    std::uint32_t offset = 0;
    TSQueryError error = TSQueryErrorNone;
    query_ = ts_query_new(grammar_language(Language::Json), source.data(),
                          static_cast<std::uint32_t>(source.size()), &offset, &error);
    EXPECT_NE(query_, nullptr) << "error " << error << " at " << offset;
    return TextPredicates::compile(*query_);
  }

  // The texts of the first capture of every match that passes, by pattern.
  std::map<std::uint32_t, std::vector<std::string>> passing(const TextPredicates& predicates,
                                                            const std::string& text) {
    const StringText source(text);
    TSParser* parser = ts_parser_new();
    ts_parser_set_language(parser, grammar_language(Language::Json));
    auto tree = parse_rope(parser, nullptr, source);
    ts_parser_delete(parser);
    TSQueryCursor* cursor = ts_query_cursor_new();
    ts_query_cursor_exec(cursor, query_, ts_tree_root_node(tree->get()));
    const RopeText rope_text(source);
    std::map<std::uint32_t, std::vector<std::string>> result;
    TSQueryMatch match;
    while (ts_query_cursor_next_match(cursor, &match)) {
      if (!predicates.hold(match, rope_text)) continue;
      const TSNode node = match.captures[0].node;
      result[match.pattern_index].push_back(
          text.substr(ts_node_start_byte(node), ts_node_end_byte(node) - ts_node_start_byte(node)));
    }
    ts_query_cursor_delete(cursor);
    return result;
  }

  TSQuery* query_ = nullptr;
};

TEST_F(TextPredicatesTest, EveryFormHasItsDocumentedMeaning) {
  const auto predicates = compile(R"(
((string) @s (#eq? @s "\"a\""))
((string) @s (#not-eq? @s "\"a\""))
((pair key: (string) @k value: (string) @v) (#eq? @k @v))
((string) @s (#match? @s "b+"))
((string) @s (#not-match? @s "^\"a"))
((string) @s (#any-of? @s "\"a\"" "\"c\""))
((string) @s (#not-any-of? @s "\"a\"" "\"c\"" "\"d\"" "\"z\""))
(array (string) @items ("," (string) @items)* (#any-eq? @items "\"z\""))
(array (string) @items ("," (string) @items)* (#eq? @items "\"z\""))
((pair key: (string) @k value: (array (number)? @n)) (#eq? @n "1"))
((string) @s (#is-not? local) (#set! priority 1))
)");
  ASSERT_TRUE(predicates) << predicates.error().to_string();
  const std::string text =
      R"({"a": "a", "b": "abbc", "c": ["z", "y"], "d": ["y", "z", "z"], "e": ["x", "z", "w"],)"
      R"( "g": ["z", "z"], "h": [1], "i": [2]})";
  using Texts = std::vector<std::string>;
  const auto result = passing(*predicates, text);
  EXPECT_EQ(result.at(0), (Texts{"\"a\"", "\"a\""}));
  EXPECT_EQ(result.at(1), (Texts{"\"b\"", "\"abbc\"", "\"c\"", "\"z\"", "\"y\"", "\"d\"", "\"y\"",
                                 "\"z\"", "\"z\"", "\"e\"", "\"x\"", "\"z\"", "\"w\"", "\"g\"",
                                 "\"z\"", "\"z\"", "\"h\"", "\"i\""}));
  EXPECT_EQ(result.at(2), (Texts{"\"a\""}));
  EXPECT_EQ(result.at(3), (Texts{"\"b\"", "\"abbc\""}));
  EXPECT_EQ(result.at(4),
            (Texts{"\"b\"", "\"c\"", "\"z\"", "\"y\"", "\"d\"", "\"y\"", "\"z\"", "\"z\"", "\"e\"",
                   "\"x\"", "\"z\"", "\"w\"", "\"g\"", "\"z\"", "\"z\"", "\"h\"", "\"i\""}));
  EXPECT_EQ(result.at(5), (Texts{"\"a\"", "\"a\"", "\"c\""}));
  EXPECT_EQ(result.at(6), (Texts{"\"b\"", "\"abbc\"", "\"y\"", "\"y\"", "\"e\"", "\"x\"", "\"w\"",
                                 "\"g\"", "\"h\"", "\"i\""}));
  // A capture of several nodes: "any-" needs one of them to pass, the plain
  // form all of them.
  EXPECT_EQ(result.at(7), (Texts{"\"z\"", "\"y\"", "\"x\"", "\"z\""}));
  EXPECT_EQ(result.at(8), (Texts{"\"z\""}));
  // A capture that took no node in a match does not filter it.
  EXPECT_EQ(result.at(9), (Texts{"\"c\"", "\"d\"", "\"e\"", "\"g\"", "\"h\""}));
  // Predicates other than text predicates do not filter.
  EXPECT_EQ(result.at(10).size(), 20u);
}

TEST_F(TextPredicatesTest, MalformedPredicatesAreErrors) {
  const struct {
    const char* query;
    const char* message;
  } cases[] = {
      {R"(((string) @s (#match? @s "(")))",
       "the regular expression \"(\" of query pattern 0 does not compile: "},
      {R"(((string) @s (#eq? @s)))", "the predicate #eq? of query pattern 0 needs two arguments"},
      {R"(((string) @s (#eq? "x" @s)))",
       "the predicate #eq? of query pattern 0 needs a capture first"},
      {R"((number) ((string) @s (#any-of? @s @s)))",
       "the predicate #any-of? of query pattern 1 needs a capture and strings"},
      {R"(((string) @s (#not-match? @s @s)))",
       "the predicate #not-match? of query pattern 0 needs a capture and a regular expression"},
  };
  for (const auto& c : cases) {
    const auto predicates = compile(c.query);
    ts_query_delete(std::exchange(query_, nullptr));
    ASSERT_FALSE(predicates) << c.query;
    EXPECT_THAT(predicates.error().to_string(), ::testing::StartsWith(c.message));
  }
}

}  // namespace
}  // namespace vem::editor::syntax::ts
