// Listings marked with the project's ignore rules, on real folders and
// repositories laid out by hand.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "core/workspace/workspace.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// An environment of its own, so the machine's git settings play no part.
os::EnvLookup environment(std::map<std::string, std::string> variables) {
  variables.emplace("GIT_CONFIG_NOSYSTEM", "1");
  return [variables](std::string_view name) -> std::optional<std::string> {
    const auto it = variables.find(std::string(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

// Names of the listing, each marked ignored with a trailing "!".
std::vector<std::string> marks(const Result<std::vector<DirEntry>>& listing) {
  std::vector<std::string> result;
  for (const DirEntry& entry : listing.value())
    result.push_back(entry.name + (entry.ignored ? "!" : ""));
  return result;
}

class IgnoreMarks : public ::testing::Test {
 protected:
  Workspace open(std::string_view relative) { return Workspace::open(tree_ / relative).value(); }
  TempTree tree_;
  os::EnvLookup env_ = environment({{"HOME", (tree_ / "home").string()}});
};

TEST_F(IgnoreMarks, NothingIsMarkedOutsideARepositoryWithoutIgnoreFiles) {
  tree_.write("plain/.gitignore", "*.o\n");
  tree_.write("plain/a.o", "");
  tree_.write("plain/a.c", "");
  const Workspace workspace = open("plain");
  EXPECT_EQ(marks(workspace.list_dir_marked("", {}, env_)),
            (std::vector<std::string>{".gitignore", "a.c", "a.o"}));
  // The plain listing never marks.
  EXPECT_EQ(marks(workspace.list_dir("", {})), marks(workspace.list_dir_marked("", {}, env_)));
}

TEST_F(IgnoreMarks, GitignoreRulesApplyInsideARepository) {
  tree_.mkdir("repo/.git/info");
  tree_.write("repo/.git/info/exclude", "secret.txt\n");
  tree_.write("repo/.gitignore", "build/\n*.o\n");
  tree_.write("repo/build/out", "");
  tree_.write("repo/src/main.c", "");
  tree_.write("repo/src/main.o", "");
  tree_.write("repo/src/secret.txt", "");
  tree_.write("repo/src/.gitignore", "!keep.o\n");
  tree_.write("repo/src/keep.o", "");
  const Workspace workspace = open("repo");

  EXPECT_EQ(marks(workspace.list_dir_marked("", {}, env_)),
            (std::vector<std::string>{".git", "build!", "src", ".gitignore"}));
  EXPECT_EQ(marks(workspace.list_dir_marked("src", {}, env_)),
            (std::vector<std::string>{".gitignore", "keep.o", "main.c", "main.o!", "secret.txt!"}));
  // A folder opened below the repository's top still sees its rules.
  EXPECT_EQ(marks(open("repo/src").list_dir_marked("", {}, env_)),
            marks(workspace.list_dir_marked("src", {}, env_)));
}

TEST_F(IgnoreMarks, IgnoreFilesApplyOutsideARepository) {
  tree_.write("proj/.ignore", "node_modules\n");
  tree_.mkdir("proj/node_modules");
  tree_.mkdir("proj/lib/node_modules");
  tree_.write("proj/lib/index.js", "");
  const Workspace workspace = open("proj");
  EXPECT_EQ(marks(workspace.list_dir_marked("", {}, env_)),
            (std::vector<std::string>{"lib", "node_modules!", ".ignore"}));
  EXPECT_EQ(marks(workspace.list_dir_marked("lib", {}, env_)),
            (std::vector<std::string>{"node_modules!", "index.js"}));
}

TEST_F(IgnoreMarks, EverythingIgnoredButGit) {
  tree_.mkdir("repo/.git");
  tree_.write("repo/.gitignore", "*\n");
  tree_.write("repo/a", "");
  tree_.mkdir("repo/d");
  EXPECT_EQ(marks(open("repo").list_dir_marked("", {}, env_)),
            (std::vector<std::string>{".git", "d!", ".gitignore!", "a!"}));
}

TEST_F(IgnoreMarks, GlobalExcludesFileComesFromTheEnvironment) {
  tree_.mkdir("repo/.git");
  tree_.write("repo/app.log", "");
  tree_.write("repo/app.c", "");
  tree_.write("config/git/ignore", "*.log\n");
  const Workspace workspace = open("repo");
  EXPECT_EQ(marks(workspace.list_dir_marked("", {}, env_)),
            (std::vector<std::string>{".git", "app.c", "app.log"}));
  const os::EnvLookup with_excludes = environment(
      {{"HOME", (tree_ / "home").string()}, {"XDG_CONFIG_HOME", (tree_ / "config").string()}});
  EXPECT_EQ(marks(workspace.list_dir_marked("", {}, with_excludes)),
            (std::vector<std::string>{".git", "app.c", "app.log!"}));
}

TEST_F(IgnoreMarks, ErrorsAreThoseOfTheListing) {
  tree_.write("repo/file", "");
  const Workspace workspace = open("repo");
  EXPECT_TRUE(workspace.list_dir_marked("file", {}, env_).error().is<CoreError::Io>());
  EXPECT_EQ(workspace.list_dir_marked("../x", {}, env_).error().to_string(), "access denied: ../x");
}

}  // namespace
}  // namespace vem::core::workspace
