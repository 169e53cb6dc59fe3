#include "core/search/glob.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/ignore_fixture.h"

namespace vem::core::search {
namespace {

struct GlobCase {
  std::string pattern;
  std::string path;
  bool matches;
  // Rows where git differs on purpose: git counts bytes where we count
  // characters, and git lets "**" right after a leading literal span
  // folders ("a**/b" matching a/x/b) because it matches that literal apart
  // from the rest; we keep "**" inside a component a plain "*".
  bool same_in_git = true;
};

const std::vector<GlobCase>& glob_cases() {
  static const std::vector<GlobCase> cases = {
      // literals and separators
      {"abc", "abc", true},
      {"abc", "abd", false},
      {"abc", "xabc", false},
      {"a/b", "a/b", true},
      {"a/b", "a/b/c", false},
      {"a/b", "x/a/b", false},
      // "*" stays within one component
      {"*", "abc", true},
      {"*", "a/b", false},
      {"*.c", "x.c", true},
      {"*.c", ".c", true},
      {"*.c", "a/x.c", false},
      {"a*", "a", true},
      {"a*", "ba", false},
      {"a*c", "ac", true},
      {"a*c", "ab/c", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXcYb", false},
      {"*a*", "bab", true},
      {"a/*", "a/b", true},
      {"a/*", "a/b/c", false},
      {"*/b", "a/b", true},
      {"*/b", "a/x/b", false},
      // "?"
      {"?", "a", true},
      {"?", "ab", false},
      {"a?c", "abc", true},
      {"a?c", "a/c", false},
      {"?", "é", true, false},
      {"??", "é", false, false},
      {"*??", "€", false, false},
      {"é*", "éa", true},
      // classes
      {"[abc]", "b", true},
      {"[abc]", "d", false},
      {"[!abc]", "d", true},
      {"[^abc]", "a", false},
      {"[a-c]x", "bx", true},
      {"[a-c]x", "dx", false},
      {"[]]", "]", true},
      {"[!]]", "a", true},
      {"[!]]", "]", false},
      {"[a-]", "-", true},
      {"[-a]", "-", true},
      {"[z-a]", "m", false},
      {"[z-ab]", "b", true},
      {"[[:digit:]]", "5", true},
      {"[[:digit:]]", "a", false},
      {"[[:alpha:][:digit:]]", "a", true},
      {"[![:space:]]", "x", true},
      {"[![:space:]]", " ", false},
      {"[[:upper:]]x", "Qx", true},
      {"a[[:]", "a[", true},
      {"a[[:]", "a:", true},
      {"[\\]]", "]", true},
      {"[a\\-c]", "-", true},
      {"[a\\-c]", "b", false},
      {"a[/]b", "a/b", false},
      {"[é]", "é", true, false},
      // escapes
      {"\\*", "*", true},
      {"\\*", "a", false},
      {"\\?", "?", true},
      {"\\[a]", "[a]", true},
      {"a\\/b", "a/b", true},
      {"\\!x", "!x", true},
      {"\\#x", "#x", true},
      {"\\a\\b", "ab", true},
      // "**"
      {"**", "a", true},
      {"**", "a/b/c", true},
      {"**/b", "b", true},
      {"**/b", "a/b", true},
      {"**/b", "a/x/b", true},
      {"**/b", "a/bc", false},
      {"a/**", "a", false},
      {"a/**", "a/b", true},
      {"a/**", "a/b/c", true},
      {"a/**", "ab/c", false},
      {"a/**/b", "a/b", true},
      {"a/**/b", "a/x/b", true},
      {"a/**/b", "a/x/y/b", true},
      {"a/**/b", "a/x/y/c", false},
      {"a/**/b", "b/a/b", false},
      {"a/**/**/b", "a/b", true},
      {"**/a/**/b/**", "x/a/y/b/z", true},
      {"**/a/**/b/**", "a/b", false},
      {"**/*.c", "x.c", true},
      {"**/*.c", "a/b/x.c", true},
      {"**/*.c", "a/b/x.h", false},
      // a run of stars that is not a whole component acts as one "*"
      {"**a", "xa", true},
      {"**a", "x/a", false},
      {"a**", "ab", true},
      {"a**/b", "ax/b", true},
      {"a**/b", "a/x/b", false, false},
      {"*a**/b", "a/x/b", false},
      {"a/**b", "a/xb", true},
      {"a/**b", "a/x/b", false},
  };
  return cases;
}

TEST(Glob, MatchesTheTable) {
  for (const GlobCase& c : glob_cases()) {
    const auto glob = Glob::compile(c.pattern);
    ASSERT_TRUE(glob.has_value()) << c.pattern << ": " << glob.error().to_string();
    EXPECT_EQ(glob->matches(c.path), c.matches) << c.pattern << " against " << c.path;
  }
}

// git applies an anchored line to a path and to each of its folders, so it
// ignores the path when the glob matches the path or any folder above it.
TEST(Glob, AgreesWithGit) {
  fixtures::TempTree tree;
  const auto env = fixtures::isolated_env(tree / "home");
  const auto repo = tree / "repo";
  fixtures::git_init(repo, env);

  std::map<std::string, std::vector<const GlobCase*>> by_pattern;
  for (const GlobCase& c : glob_cases()) {
    if (c.same_in_git) by_pattern[c.pattern].push_back(&c);
  }
  for (const auto& [pattern, cases] : by_pattern) {
    tree.write("repo/.gitignore", "/" + pattern + "\n");
    const auto glob = Glob::compile(pattern);
    ASSERT_TRUE(glob.has_value()) << pattern;
    std::vector<std::string> paths;
    for (const GlobCase* c : cases)
      paths.push_back(c->path);
    const auto verdicts = fixtures::git_check_ignore(repo, env, paths);
    for (const GlobCase* c : cases) {
      bool expected = c->matches;
      for (std::size_t slash = c->path.find('/'); slash != std::string::npos;
           slash = c->path.find('/', slash + 1)) {
        expected = expected || glob->matches(c->path.substr(0, slash));
      }
      const auto verdict = verdicts.find(c->path);
      ASSERT_NE(verdict, verdicts.end()) << c->path;
      EXPECT_EQ(verdict->second.ignored(), expected) << pattern << " against " << c->path;
    }
  }
}

TEST(Glob, RefusesWhatItCannotRead) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[abc", "unclosed character class; missing ']'"},
      {"[]", "unclosed character class; missing ']'"},
      {"[!]", "unclosed character class; missing ']'"},
      {"[a-", "unclosed character class; missing ']'"},
      {"[\\", "unclosed character class; missing ']'"},
      {"[[:alpha:]", "unclosed character class; missing ']'"},
      {"a\\", "dangling '\\'"},
      {"[[:nope:]]", "unknown character class name 'nope'"},
  };
  for (const auto& [pattern, message] : cases) {
    const auto glob = Glob::compile(pattern);
    ASSERT_FALSE(glob.has_value()) << pattern;
    EXPECT_EQ(glob.error(), CoreError::Other{message}) << pattern;
  }
}

TEST(Glob, InvalidUtf8BytesCountOneEach) {
  const auto glob = Glob::compile("a?b");
  ASSERT_TRUE(glob.has_value());
  EXPECT_TRUE(
      glob->matches("a\xFF"
                    "b"));
  EXPECT_FALSE(
      glob->matches("a\xC3"
                    "\xFF"
                    "b"));
}

}  // namespace
}  // namespace vem::core::search
