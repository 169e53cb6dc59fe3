#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/snippet/builders.h"
#include "editor/snippet/snippet.h"

namespace vem::editor::snippet {
namespace {

using namespace fixtures;

std::optional<std::string> editor_variables(std::string_view name) {
  static const std::map<std::string, std::string, std::less<>> values = {
      {"TM_FILENAME", "main.rs"},
      {"EMPTY", ""},
      {"HALF_EURO", "\xE2\x82"},
      {"EURO_TAIL", "\xAC"},
  };
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

Stop at(std::uint32_t number, std::vector<Range> ranges, std::vector<std::string> choices = {}) {
  return {std::move(ranges), std::move(choices), number};
}

struct ExpandCase {
  const char* name;
  std::string snippet;
  std::string text;
  std::vector<Stop> stops;
};

TEST(SnippetExpand, KnownSnippets) {
  const std::vector<ExpandCase> cases = {
      {"no tab stops", "abc", "abc", {at(0, {{3, 3}})}},
      {"only the final stop", "$0", "", {at(0, {{0, 0}})}},
      {"final stop in the middle", "a$0b", "ab", {at(0, {{1, 1}})}},
      {"placeholder then its mirror",
       "${1:foo} $1",
       "foo foo",
       {at(1, {{0, 3}, {4, 7}}), at(0, {{7, 7}})}},
      {"mirror then its placeholder",
       "$1 ${1:foo}",
       "foo foo",
       {at(1, {{4, 7}, {0, 3}}), at(0, {{7, 7}})}},
      {"choice", "${1|a,b|}", "a", {at(1, {{0, 1}}, {"a", "b"}), at(0, {{1, 1}})}},
      {"empty option counts", "${1|,b|}", "", {at(1, {{0, 0}}, {"", "b"}), at(0, {{0, 0}})}},
      {"mirror of a choice",
       "${1|x,y|} $1",
       "x x",
       {at(1, {{0, 1}, {2, 3}}, {"x", "y"}), at(0, {{3, 3}})}},
      {"a later choice gives its options to the stop",
       "$1 ${1|x,y|}",
       "x x",
       {at(1, {{0, 1}, {2, 3}}, {"x", "y"}), at(0, {{3, 3}})}},
      {"stops in number order, zero last",
       "$2 $0 $1 $3",
       "   ",
       {at(1, {{2, 2}}), at(2, {{0, 0}}), at(3, {{3, 3}}), at(0, {{1, 1}})}},
      {"nested placeholders",
       "${1:a ${2:b}} $1",
       "a b a b",
       {at(1, {{0, 3}, {4, 7}}), at(2, {{2, 3}}), at(0, {{7, 7}})}},
      {"transform is not applied", "${1/(.*)/x/}z", "z", {at(1, {{0, 0}}), at(0, {{1, 1}})}},
      {"known variable", "<$TM_FILENAME>", "<main.rs>", {at(0, {{9, 9}})}},
      {"ill-formed values stay apart", "$HALF_EURO$EURO_TAIL", "\uFFFD\uFFFD", {at(0, {{2, 2}})}},
      {"known empty variable", "${EMPTY:x}", "", {at(0, {{0, 0}})}},
      {"unknown variable gives its name", "$NOPE", "NOPE", {at(0, {{4, 4}})}},
      {"unknown variable gives its default",
       "${NOPE:${1:x}y}",
       "xy",
       {at(1, {{0, 1}}), at(0, {{2, 2}})}},
      {"chars, not bytes", "é${1:ü}", "éü", {at(1, {{1, 2}}), at(0, {{2, 2}})}},
      {"stop at depth fifteen is kept", nested_placeholders(15, "$16"), "",
       [] {
         std::vector<Stop> stops;
         for (std::uint32_t n = 1; n <= 16; ++n)
           stops.push_back(at(n, {{0, 0}}));
         stops.push_back(at(0, {{0, 0}}));
         return stops;
       }()},
      {"stop deeper than fifteen is left out", nested_placeholders(16, "$17"), "",
       [] {
         std::vector<Stop> stops;
         for (std::uint32_t n = 1; n <= 16; ++n)
           stops.push_back(at(n, {{0, 0}}));
         stops.push_back(at(0, {{0, 0}}));
         return stops;
       }()},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const core::Result<Snippet> parsed = parse(c.snippet);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().to_string();
    const core::Result<Expanded> expanded = parsed->expand(editor_variables);
    ASSERT_TRUE(expanded.has_value()) << expanded.error().to_string();
    EXPECT_EQ(expanded->text, c.text);
    EXPECT_EQ(expanded->stops, c.stops);
  }
}

TEST(SnippetExpand, ChoiceWithoutOptionsShowsNothing) {
  const Snippet snippet{{choice(1, {}), text(" "), stop(1)}};
  const core::Result<Expanded> expanded = snippet.expand(editor_variables);
  ASSERT_TRUE(expanded.has_value());
  EXPECT_EQ(expanded->text, " ");
  EXPECT_EQ(expanded->stops, (std::vector<Stop>{at(1, {{0, 0}, {1, 1}}), at(0, {{1, 1}})}));
}

TEST(SnippetExpand, RefusesMoreThanTheCharLimit) {
  const Snippet snippet{{variable("BIG")}};
  const auto big = [](std::size_t chars) {
    return
        [chars](std::string_view) { return std::optional<std::string>(std::string(chars, 'x')); };
  };
  const core::Result<Expanded> at_limit = snippet.expand(big(100000));
  ASSERT_TRUE(at_limit.has_value());
  EXPECT_EQ(at_limit->stops, (std::vector<Stop>{at(0, {{100000, 100000}})}));

  const core::Result<Expanded> over = snippet.expand(big(100001));
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error().to_string(), "it expands to more than 100000 characters");

  // Mirrors multiply the text, and the limit holds for the expansion.
  std::string mirrors = "${1:" + std::string(1000, 'y') + "}";
  for (int i = 0; i < 100; ++i)
    mirrors += " $1";
  const core::Result<Snippet> mirrored = parse(mirrors);
  ASSERT_TRUE(mirrored.has_value()) << mirrored.error().to_string();
  const core::Result<Expanded> expanded = mirrored->expand(editor_variables);
  ASSERT_FALSE(expanded.has_value());
  EXPECT_EQ(expanded.error().to_string(), "it expands to more than 100000 characters");
}

TEST(SnippetExpand, StopsExpansionsThatRunAwayWithoutText) {
  // Each bare "$1" shows the placeholder's content, which holds bare "$1"s
  // again: without a bound this is walked 8^15 times.
  const core::Result<Snippet> parsed = parse("${1:$1$1$1$1$1$1$1$1}");
  ASSERT_TRUE(parsed.has_value());
  const core::Result<Expanded> expanded = parsed->expand(editor_variables);
  ASSERT_FALSE(expanded.has_value());
  EXPECT_EQ(expanded.error().to_string(), "it expands to more than 100000 elements");
}

}  // namespace
}  // namespace vem::editor::snippet
