#include "core/search/gitignore_rules.h"

#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/search/ignore_fixture.h"

namespace vem::core::search {
namespace {

struct LineCase {
  std::string line;
  // None when the line adds no rule.
  std::optional<std::vector<bool>> flags;  // negated, dir_only, anchored
};

TEST(GitignoreRules, ReadsEachLineForm) {
  const std::vector<LineCase> cases = {
      {"foo", {{false, false, false}}},
      {"!foo", {{true, false, false}}},
      {"foo/", {{false, true, false}}},
      {"/foo", {{false, false, true}}},
      {"a/b", {{false, false, true}}},
      {"a/b/", {{false, true, true}}},
      {"!/a/", {{true, true, true}}},
      {"**/foo", {{false, false, true}}},
      {"\\#c", {{false, false, false}}},
      {"\\!c", {{false, false, false}}},
      {"# comment", std::nullopt},
      {"", std::nullopt},
      {"!", std::nullopt},
      {"/", std::nullopt},
      {"!/", std::nullopt},
  };
  for (const LineCase& c : cases) {
    GitignoreRules rules;
    ASSERT_TRUE(rules.add_line(c.line).has_value()) << c.line;
    EXPECT_EQ(rules.empty(), !c.flags.has_value()) << c.line;
    if (!c.flags) continue;
    // The rule's flags, seen through what it matches.
    const IgnoreRule* rule = nullptr;
    for (const char* path : {"foo", "c", "#c", "!c", "a/b", "a", "x/foo"}) {
      rule = rules.last_match(path, true);
      if (rule != nullptr) break;
    }
    ASSERT_NE(rule, nullptr) << c.line;
    EXPECT_EQ(rule->text, c.line);
    EXPECT_EQ((std::vector<bool>{rule->negated, rule->dir_only, rule->anchored}), *c.flags)
        << c.line;
  }
}

TEST(GitignoreRules, RefusesGlobsItCannotRead) {
  GitignoreRules rules;
  auto added = rules.add_line("[x");
  ASSERT_FALSE(added.has_value());
  EXPECT_EQ(added.error(), CoreError::Other{"unclosed character class; missing ']'"});
  added = rules.add_line("!x\\");
  ASSERT_FALSE(added.has_value());
  EXPECT_EQ(added.error(), CoreError::Other{"dangling '\\'"});
  EXPECT_TRUE(rules.empty());
}

struct MatchCase {
  std::string path;
  bool is_dir;
  std::string line;  // the deciding line, empty for none
};

TEST(GitignoreRules, TheLastMatchingLineDecides) {
  GitignoreRules rules;
  for (const char* line : {"*.txt", "!keep.txt", "out/", "/top", "docs/*.md", "keep.txt/"}) {
    ASSERT_TRUE(rules.add_line(line).has_value());
  }
  const std::vector<MatchCase> cases = {
      {"a.txt", false, "*.txt"},
      {"d/keep.txt", false, "!keep.txt"},
      {"keep.txt", true, "keep.txt/"},
      {"out", true, "out/"},
      {"x/out", true, "out/"},
      {"out", false, ""},
      {"top", false, "/top"},
      {"x/top", false, ""},
      {"docs/a.md", false, "docs/*.md"},
      {"x/docs/a.md", false, ""},
      {"docs/x/a.md", false, ""},
  };
  for (const MatchCase& c : cases) {
    const IgnoreRule* rule = rules.last_match(c.path, c.is_dir);
    EXPECT_EQ(rule != nullptr ? rule->text : "", c.line) << c.path;
  }
}

TEST(GitignoreRules, ParsesFileTextAsGitDoes) {
  const auto source = std::make_shared<const std::string>("/x/.gitignore");
  const GitignoreRules rules = GitignoreRules::parse(
      "\xEF\xBB\xBF"
      "a\r\n"      // 1: byte order mark and CR dropped
      "# b\n"      // 2: comment
      "\n"         // 3
      "   \n"      // 4: only spaces: nothing
      "b  \n"      // 5: trailing spaces trimmed
      "c\\ \\ \n"  // 6: escaped spaces kept
      "d\\  \n"    // 7: one escaped, one trimmed
      "[e\n"       // 8: never matches in git: left out
      " f\n"       // 9: a leading space is part of the name
      "\t#g\n"     // 10: not a comment
      "!h\n"       // 11
      "i\\",       // 12: last line without a line end, a lone "\" kept
      source);
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"a", 1},  {"b", 5},  {"b  ", 0}, {"c  ", 6},   {"d ", 7}, {"d", 0},
      {"[e", 0}, {" f", 9}, {"f", 0},   {"\t#g", 10}, {"h", 11}, {"i", 0},
  };
  for (const auto& [path, line] : cases) {
    const IgnoreRule* rule = rules.last_match(path, false);
    EXPECT_EQ(rule != nullptr ? rule->line : 0, line) << "[" << path << "]";
    if (rule != nullptr) {
      EXPECT_EQ(rule->source, source);
    }
  }
  EXPECT_TRUE(rules.last_match("h", false)->negated);
}

TEST(GitignoreRules, ReadsOnlyRegularFilesOfSaneSize) {
  fixtures::TempTree tree;
  tree.write("rules", "x\n");
  tree.symlink("rules", "link");
  const std::string big = (tree / "big").string();
  const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 100 * 1024 * 1024 + 1), 0);
  ::close(fd);

  EXPECT_FALSE(GitignoreRules::read_file(tree / "rules", false).empty());
  EXPECT_EQ(*GitignoreRules::read_file(tree / "rules", false).last_match("x", false)->source,
            (tree / "rules").string());
  EXPECT_TRUE(GitignoreRules::read_file(tree / "link", false).empty());
  EXPECT_FALSE(GitignoreRules::read_file(tree / "link", true).empty());
  EXPECT_TRUE(GitignoreRules::read_file(tree / "missing", true).empty());
  EXPECT_TRUE(GitignoreRules::read_file(tree.root(), true).empty());
  EXPECT_TRUE(GitignoreRules::read_file(tree / "big", true).empty());
}

}  // namespace
}  // namespace vem::core::search
