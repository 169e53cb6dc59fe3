#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/snippet/builders.h"
#include "editor/snippet/snippet.h"

namespace vem::editor::snippet {
namespace {

using namespace fixtures;

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<Element> expected;
};

TEST(SnippetParse, ReadsEveryForm) {
  const std::vector<ParseCase> cases = {
      {"empty", "", {}},
      {"plain text", "plain text", {text("plain text")}},
      {"bare tab stop", "$1", {stop(1)}},
      {"braced tab stop", "${1}", {stop(1)}},
      {"final stop", "a$0", {text("a"), stop(0)}},
      {"text around a stop", "a$1b", {text("a"), stop(1), text("b")}},
      {"largest number", "$10000", {stop(10000)}},
      {"placeholder", "${1:foo}", {stop(1, {text("foo")})}},
      {"empty placeholder", "${1:}", {stop(1)}},
      {"nested placeholders",
       "${1:a ${2:b} c}",
       {stop(1, {text("a "), stop(2, {text("b")}), text(" c")})}},
      {"choice", "${1|a,b|}", {choice(1, {"a", "b"})}},
      {"choice with empty options", "${1|a,,b,|}", {choice(1, {"a", "", "b", ""})}},
      {"choice of nothing", "${1||}", {choice(1, {""})}},
      {"choice escapes", "${1|a\\,b\\|c\\}\\\\|}", {choice(1, {"a,b|c}\\"})}},
      {"choice keeps other backslashes", "${1|a\\nb|}", {choice(1, {"a\\nb"})}},
      {"choice with a lone bar", "${1|a|b|}", {choice(1, {"a|b"})}},
      {"variable", "$TM_FILENAME", {variable("TM_FILENAME")}},
      {"variable ends at a non-name char", "$a_1-x", {variable("a_1"), text("-x")}},
      {"braced variable", "${_x}", {variable("_x")}},
      {"variable with default", "${NAME:anon}", {variable("NAME", {text("anon")})}},
      {"variable default with a stop",
       "${NAME:${1:x}}",
       {variable("NAME", {stop(1, {text("x")})})}},
      {"transform of a stop", "${1/(.*)/$1/g}", {stop(1)}},
      {"transform of a variable", "${TM_FILENAME/(.*)\\..*/$1/}", {variable("TM_FILENAME")}},
      {"brace inside a transform's expression", "${1/a{2}/b/}x", {stop(1), text("x")}},
      {"escaped slash in a transform", "${1/a\\/b/c/}", {stop(1)}},
      {"lone dollar", "$", {text("$")}},
      {"dollar before a space", "$ a", {text("$ a")}},
      {"dollar at the end", "a$", {text("a$")}},
      {"escaped dollar", "\\$1", {text("$1")}},
      {"escaped backslash", "\\\\$1", {text("\\"), stop(1)}},
      {"escaped brace", "${1:a\\}b}", {stop(1, {text("a}b")})}},
      {"other escapes stay", "\\n\\{", {text("\\n\\{")}},
      {"backslash at the end", "a\\", {text("a\\")}},
      {"closing brace at top level", "}{", {text("}{")}},
      {"number above the limit is text", "$10001", {text("$10001")}},
      {"number beyond 32 bits is text", "$99999999999x", {text("$99999999999x")}},
      {"digits after a stop", "$1a", {stop(1), text("a")}},
      {"non-ASCII text", "é${1:ü}", {text("é"), stop(1, {text("ü")})}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const core::Result<Snippet> parsed = parse(c.text);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().to_string();
    EXPECT_EQ(parsed->elements, c.expected);
  }
}

struct ErrorCase {
  const char* name;
  std::string text;
  const char* message;
};

TEST(SnippetParse, RefusesMalformedText) {
  const std::vector<ErrorCase> cases = {
      {"dollar brace space", "${ }", "`${` starts nothing"},
      {"dollar brace at the end", "${", "`${` starts nothing"},
      {"braced number above the limit", "${10001}", "`${` starts nothing"},
      {"placeholder without its brace", "${1:foo", "a placeholder is not closed"},
      {"variable default without its brace", "${A:foo", "a placeholder is not closed"},
      {"letter after a braced number", "${1a}", "a tab stop is not closed"},
      {"braced number at the end", "${1", "a tab stop is not closed"},
      {"choice without its end", "${1|a,b", "a choice is not closed"},
      {"choice without its brace", "${1|a,b|", "a choice is not closed"},
      {"variable followed by a hyphen", "${A-x}", "a variable is not closed"},
      {"braced variable at the end", "${A", "a variable is not closed"},
      {"transform without its end", "${1/a/b/", "a transformation is not closed"},
      {"transform brace before the third slash", "${1/a/b}", "a transformation is not closed"},
      {"error inside a placeholder", "${1:${ }}", "`${` starts nothing"},
      {"seventeen nested placeholders", nested_placeholders(17, "x"), "placeholders nest too deep"},
      {"over 10000 steps", std::string(10001, 'x'), "too long"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const core::Result<Snippet> parsed = parse(c.text);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().to_string(), c.message);
  }
}

TEST(SnippetParse, AcceptsTheLimitsThemselves) {
  EXPECT_TRUE(parse(nested_placeholders(16, "x")).has_value());
  EXPECT_TRUE(parse(std::string(10000, 'x')).has_value());
  // Escapes are one step each, however many chars they take.
  std::string escapes;
  for (int i = 0; i < 10000; ++i)
    escapes += "\\$";
  EXPECT_TRUE(parse(escapes).has_value());
  EXPECT_FALSE(parse(escapes + "x").has_value());
}

}  // namespace
}  // namespace vem::editor::snippet
