#include "core/search/is_ignored.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/search/ignore_fixture.h"
#include "core/support/unprivileged.h"

namespace vem::core::search {
namespace {

struct IgnoredCase {
  std::string path;
  bool ignored;
};

void expect_all(const std::filesystem::path& root, const EnvLookup& env,
                const std::vector<IgnoredCase>& cases) {
  for (const IgnoredCase& c : cases) {
    EXPECT_EQ(is_ignored(root, c.path, env), c.ignored) << "[" << c.path << "]";
  }
}

TEST(IsIgnored, GitRulesNeedARepositoryAndDotIgnoreDoesNot) {
  for (const bool repository : {true, false}) {
    SCOPED_TRACE(repository ? "in a repository" : "outside a repository");
    fixtures::TempTree tree;
    if (repository) tree.mkdir("proj/.git");
    tree.write("proj/.gitignore", "by_gitignore/\n");
    tree.write("proj/.ignore", "by_ignore/\n");
    tree.make({"proj/by_gitignore/a.txt", "proj/by_ignore/a.txt", "proj/kept/a.txt"});
    const auto env = fixtures::lookup(fixtures::isolated_env(tree / "home"));
    expect_all(tree / "proj", env,
               {
                   {"by_gitignore/a.txt", repository},
                   {"by_gitignore", repository},
                   {"by_ignore/a.txt", true},
                   {"kept/a.txt", false},
               });
  }
}

TEST(IsIgnored, DecidesTheWalksEdgeCases) {
  fixtures::TempTree tree;
  tree.mkdir("proj/.git");
  tree.write("proj/.git/config", "");
  tree.write("proj/.gitignore", "*.log\n");
  tree.make({"proj/.env", "proj/src/main.rs", "proj/src/x.log", "proj/real/inside.txt",
             "proj/a/b/c.txt"});
  tree.symlink("real", "proj/link");
  tree.symlink("real/inside.txt", "proj/file-link");
  const auto env = fixtures::lookup(fixtures::isolated_env(tree / "home"));
  expect_all(tree / "proj", env,
             {
                 {"", false},                // the root is always reached
                 {".", false},               //
                 {".git", true},             // never walked
                 {".git/config", true},      //
                 {".env", false},            // hidden entries are walked
                 {"src/main.rs", false},     //
                 {"src/x.log", true},        //
                 {"missing.log", false},     // not on disk: never ignored
                 {"src/missing", false},     //
                 {"link/inside.txt", true},  // links are not followed
                 {"link", false},            // but the link itself is reached
                 {"file-link", false},       //
                 {"./src//main.rs", false},  // "." and empty components are passed over
                 {"a/b/../b/c.txt", true},   // a walk never climbs out and back
                 {"src/main.rs/x", false},   // no such path
             });
}

TEST(IsIgnored, AFolderThatCannotBeListedHidesItsContents) {
  fixtures::TempTree tree;
  tree.make({"proj/closed/inner/a.txt", "proj/open.txt"});
  ASSERT_EQ(::chmod((tree / "proj/closed").c_str(), 0100), 0);  // enter, not list
  if (::geteuid() == 0) {
    // The check runs as another user, who is handed the tree; the tree
    // takes it back when it goes.
    namespace fs = std::filesystem;
    ASSERT_EQ(::lchown(tree.path().c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
    for (const auto& entry : fs::recursive_directory_iterator(tree.path())) {
      ASSERT_EQ(::lchown(entry.path().c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
    }
  }
  const auto env = fixtures::lookup(fixtures::isolated_env(tree / "home"));
  const std::vector<IgnoredCase> cases = {
      {"closed", false}, {"closed/inner/a.txt", true}, {"open.txt", false}};
  const int status = test::run_unprivileged([&] {
    return std::all_of(cases.begin(), cases.end(), [&](const IgnoredCase& c) {
      return is_ignored(tree / "proj", c.path, env) == c.ignored;
    });
  });
  EXPECT_EQ(status, 0);
}

TEST(WalkFilter, KeepsTheWalkOnTheWayToTheTarget) {
  const WalkFilter filter(std::filesystem::path("/p/a/b/c.txt"));
  const std::vector<std::pair<std::string, bool>> passes = {
      {"/p", true},       {"/p/a", true},    {"/p/a/b", true},     {"/p/a/b/c.txt", true},
      {"/p/./a/", true},  {"/p/a/d", false}, {"/p/a/.git", false}, {"/p/a/b/c.txt/x", false},
      {"/p/a/bb", false}, {"/q", false},
  };
  for (const auto& [entry, expected] : passes) {
    EXPECT_EQ(filter(std::filesystem::path(entry)), expected) << entry;
  }
  EXPECT_FALSE(WalkFilter(std::filesystem::path("/p/.git"))(std::filesystem::path("/p/.git")));
}

}  // namespace
}  // namespace vem::core::search
