#include "core/search/path_filter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vem::core::search {
namespace {

struct FilterScenario {
  std::string name;
  std::vector<std::string> scopes;
  std::vector<std::string> include;
  std::vector<std::string> exclude;
  std::vector<std::string> workspace_excludes;
  bool hidden = true;
  std::vector<std::pair<std::string, bool>> allowed;
};

std::vector<FilterScenario> filter_scenarios() {
  return {
      {"nothing set: only .git is left out",
       {},
       {},
       {},
       {},
       true,
       {{"src/a.rs", true},
        {".env", true},
        {".gitignore", true},
        {".git/config", false},
        {"a/.git/x", false},
        {".git", false}}},
      {"a scope takes in itself and what is below it",
       {"src/", "/a/b/"},
       {},
       {},
       {},
       true,
       {{"src/a.rs", true},
        {"src", true},
        {"srcx/a.rs", false},
        {"a/b/c", true},
        {"a/bc", false},
        {"a", false}}},
      {"an empty scope is the whole project", {"/"}, {}, {}, {}, true, {{"x/y", true}}},
      {"hidden paths are left out unless chosen",
       {".env", "a"},
       {},
       {},
       {},
       false,
       {{".env", true}, {"a/.cache/b", false}, {"a/b", true}, {"a/.x", false}}},
      {"hidden paths without scopes",
       {},
       {},
       {},
       {},
       false,
       {{".env", false}, {"a/.cache/b", false}, {"a/b.c", true}}},
      {"excluded folders take out what is below them",
       {},
       {},
       {"target", "*.log", "build/"},
       {},
       true,
       {{"target/debug/x", false},
        {"a/target", false},
        {"logs/a.log", false},
        {"build", true},
        {"build/out.o", false},
        {"src/build/x", false},
        {"src/main.rs", true}}},
      {"workspace excludes and the options' excludes both apply",
       {},
       {},
       {" *.tmp "},
       {"\u00A0gen/**\u3000", "", "  "},
       true,
       {{"a.tmp", false}, {"gen/x/y", false}, {"gen", true}, {"src/gen", true}}},
      {"an exclude glob starting with ! names a literal !",
       {},
       {},
       {"!foo"},
       {},
       true,
       {{"!foo", false}, {"foo", true}}},
      {"include globs test the path itself",
       {},
       {"*.rs"},
       {},
       {},
       true,
       {{"src/main.rs", true}, {"src/main.c", false}}},
      {"an include glob naming a folder takes in nothing below it",
       {},
       {"src"},
       {},
       {},
       true,
       {{"src/a.rs", false}, {"lib/src", true}}},
      {"an include glob reaching below a folder",
       {},
       {"src/**"},
       {},
       {},
       true,
       {{"src/a.rs", true}, {"src/deep/b.rs", true}, {"lib/src/a.rs", false}}},
      {"the last include line decides",
       {},
       {"*.rs", "!build.rs"},
       {},
       {},
       true,
       {{"main.rs", true}, {"build.rs", false}, {"x/build.rs", false}}},
      {"blank include globs mean no include filter",
       {},
       {"", " \t "},
       {},
       {},
       true,
       {{"anything.txt", true}}},
      {"scope, hidden, exclude and include together",
       {"src"},
       {"*.rs"},
       {"gen"},
       {},
       false,
       {{"src/a.rs", true},
        {"src/gen/a.rs", false},
        {"src/.h/a.rs", false},
        {"src/a.c", false},
        {"lib/a.rs", false}}},
  };
}

TEST(PathFilter, AllowsByScopeHiddenExcludeAndInclude) {
  for (const FilterScenario& scenario : filter_scenarios()) {
    SCOPED_TRACE(scenario.name);
    SearchOptions options;
    options.paths = scenario.scopes;
    options.include = scenario.include;
    options.exclude = scenario.exclude;
    options.hidden = scenario.hidden;
    const auto filter = PathFilter::create("/project", options, scenario.workspace_excludes);
    ASSERT_TRUE(filter.has_value()) << filter.error().to_string();
    for (const auto& [path, allowed] : scenario.allowed) {
      EXPECT_EQ(filter->allows(path), allowed) << path;
    }
  }
}

TEST(PathFilter, RefusedGlobsFailTheFilterWithTheParsersMessage) {
  struct Case {
    std::vector<std::string> include;
    std::vector<std::string> exclude;
    std::vector<std::string> workspace_excludes;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, {"[abc"}, {}, "invalid glob [abc: unclosed character class; missing ']'"},
      {{}, {}, {"ok", " x\\ "}, "invalid glob x\\: dangling '\\'"},
      {{"*.rs", "  [abc  "}, {}, {}, "invalid glob [abc: unclosed character class; missing ']'"},
      {{"[[:nope:]]"}, {}, {}, "invalid glob [[:nope:]]: unknown character class name 'nope'"},
  };
  for (const Case& c : cases) {
    SearchOptions options;
    options.include = c.include;
    options.exclude = c.exclude;
    const auto filter = PathFilter::create("./project", options, c.workspace_excludes);
    ASSERT_FALSE(filter.has_value()) << c.message;
    EXPECT_EQ(filter.error(), CoreError::Other{c.message});
  }
}

TEST(IncludeFilter, IsNoneForBlankGlobsOnly) {
  const std::vector<std::string> blank = {"", " ", "\u2003\t"};
  const auto none = include_filter("/p", blank);
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());

  const std::vector<std::string> globs = {" *.rs ", "!build.rs"};
  const auto some = include_filter("/p", globs);
  ASSERT_TRUE(some.has_value());
  ASSERT_TRUE(some->has_value());
  EXPECT_TRUE((*some)->passes("a/main.rs"));
  EXPECT_FALSE((*some)->passes("a/build.rs"));
  EXPECT_FALSE((*some)->passes("a/main.c"));
}

}  // namespace
}  // namespace vem::core::search
