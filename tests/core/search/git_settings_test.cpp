#include "core/search/git_settings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/ignore_fixture.h"

namespace vem::core::search {
namespace {

struct ConfigCase {
  std::string text;
  std::optional<std::string> value;
  bool git_reads_it = true;  // false where git refuses the whole file
};

TEST(GitConfigValue, ReadsCoreExcludesFileAsGitDoes) {
  const std::vector<ConfigCase> cases = {
      {"[core]\n\texcludesFile = /a/b\n", "/a/b"},
      {"[CORE]\nEXCLUDESFILE=/x", "/x"},
      {"[core]\nexcludesfile = \"/with space/f\" # comment\n", "/with space/f"},
      {"[core]\nexcludesfile = a\\\\b\\\"c\n", "a\\b\"c"},
      {"[core]\nexcludesfile = tab\\there\n", "tab\there"},
      {"[core]\nexcludesfile = one \\\n two\n", "one  two"},
      {"[core]\nexcludesfile = inner   spaces  \n", "inner   spaces"},
      {"[core]\nexcludesfile = first\nexcludesfile = second\n", "second"},
      {"[core \"sub\"]\nexcludesfile = no\n", std::nullopt},
      {"[core.sub]\nexcludesfile = no\n", std::nullopt},
      {"[other]\nexcludesfile = no\n[core]\nbare\n", std::nullopt},
      {"; c\n# c\n[core]\n  excludesfile = x ; trailing\n", "x"},
      {"[core] excludesfile = same-line\n", "same-line"},
      {"[core]\r\nexcludesfile = crlf\r\n", "crlf"},
      {"[core]\nexcludesfile =\n", ""},
      {"[core]\nexcludesfile = kept\n[user]\nexcludesfile = other\n", "kept"},
      {"[core]\nexcludesfile = ok\n[broken\nexcludesfile = later\n", "ok", false},
      {"[core]\nexcludesfile = \"unclosed\n", std::nullopt, false},
      {"[core]\nexcludesfile = bad\\q\n", std::nullopt, false},
  };
  fixtures::TempTree tree;
  const auto env = fixtures::isolated_env(tree / "home");
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(git_config_value(c.text, "core", "excludesFile"), c.value);
    if (!c.git_reads_it) continue;
    tree.write("config", c.text);
    const auto git = fixtures::run_git(
        tree.root(), env,
        {"config", "-f", (tree / "config").string(), "--get", "core.excludesFile"});
    ASSERT_TRUE(git.status == 0 || git.status == 1) << git.err;
    std::optional<std::string> git_value;
    if (git.status == 0) git_value = git.out.substr(0, git.out.size() - 1);
    EXPECT_EQ(git_value, c.value);
  }
}

struct EnvCase {
  std::string name;
  std::map<std::string, std::string> env;    // "@" stands for the temporary folder
  std::map<std::string, std::string> files;  // below the temporary folder
  std::optional<std::string> expected;       // "@" likewise
};

TEST(GlobalExcludesFile, FollowsGitsSettingsAndDefaults) {
  const std::vector<EnvCase> cases = {
      {"the default below HOME", {{"HOME", "@/h"}}, {}, "@/h/.config/git/ignore"},
      {"the default below XDG_CONFIG_HOME",
       {{"HOME", "@/h"}, {"XDG_CONFIG_HOME", "@/x"}},
       {},
       "@/x/git/ignore"},
      {"an empty XDG_CONFIG_HOME counts as unset",
       {{"HOME", "@/h"}, {"XDG_CONFIG_HOME", ""}},
       {},
       "@/h/.config/git/ignore"},
      {"nowhere to look", {}, {}, std::nullopt},
      {"~/.gitconfig, with ~ expanded",
       {{"HOME", "@/h"}},
       {{"h/.gitconfig", "[core]\nexcludesFile = ~/ig\n"}},
       "@/h/ig"},
      {"~ alone", {{"HOME", "@/h"}}, {{"h/.gitconfig", "[core]\nexcludesFile = ~\n"}}, "@/h"},
      {"~/.gitconfig wins over the XDG file",
       {{"HOME", "@/h"}},
       {{"h/.config/git/config", "[core]\nexcludesFile = /a\n"},
        {"h/.gitconfig", "[core]\nexcludesFile = /b\n"}},
       "/b"},
      {"the XDG file alone",
       {{"HOME", "@/h"}},
       {{"h/.config/git/config", "[core]\nexcludesFile = /a\n"}},
       "/a"},
      {"GIT_CONFIG_GLOBAL replaces the user's files",
       {{"HOME", "@/h"}, {"GIT_CONFIG_GLOBAL", "@/g"}},
       {{"g", "[core]\nexcludesFile = /g\n"}, {"h/.gitconfig", "[core]\nexcludesFile = /b\n"}},
       "/g"},
      {"the system file, overridden by the user's",
       {{"HOME", "@/h"}, {"GIT_CONFIG_SYSTEM", "@/s"}},
       {{"s", "[core]\nexcludesFile = /s\n"}},
       "/s"},
      {"the system file under GIT_CONFIG_NOSYSTEM",
       {{"HOME", "@/h"}, {"GIT_CONFIG_SYSTEM", "@/s"}, {"GIT_CONFIG_NOSYSTEM", "1"}},
       {{"s", "[core]\nexcludesFile = /s\n"}},
       "@/h/.config/git/ignore"},
      {"an empty setting names no file",
       {{"HOME", "@/h"}},
       {{"h/.gitconfig", "[core]\nexcludesFile =\n"}},
       std::nullopt},
      {"a relative setting stays relative",
       {{"HOME", "@/h"}},
       {{"h/.gitconfig", "[core]\nexcludesFile = rel/ig\n"}},
       "rel/ig"},
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::TempTree tree;
    const auto expand = [&](std::string text) {
      if (text.starts_with('@')) text.replace(0, 1, tree.root().string());
      return text;
    };
    std::map<std::string, std::string> env = {{"GIT_CONFIG_SYSTEM", expand("@/no-system")}};
    for (const auto& [name, value] : c.env)
      env[name] = expand(value);
    for (const auto& [path, text] : c.files)
      tree.write(path, text);
    const auto file = global_excludes_file(fixtures::lookup(env));
    if (!c.expected) {
      EXPECT_FALSE(file.has_value()) << *file;
    } else {
      ASSERT_TRUE(file.has_value());
      EXPECT_EQ(file->string(), expand(*c.expected));
    }
  }
}

}  // namespace
}  // namespace vem::core::search
