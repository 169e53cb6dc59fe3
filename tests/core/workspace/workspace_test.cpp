// Opening project folders, resolving relative paths, and the window's
// register of workspaces, on real folders.

#include "core/workspace/workspace.h"

#include <fstream>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "core/workspace/canonical_path.h"
#include "core/workspace/workspace_manager.h"

namespace vem::core::workspace {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

TEST(WorkspaceResolve, RefusesPathsThatLeaveTheRootByTheirText) {
  TempTree tree;
  const Result<Workspace> workspace = Workspace::open(tree.path());
  ASSERT_TRUE(workspace.has_value()) << workspace.error().to_string();
  const fs::path& root = tree.path();

  struct Case {
    std::string relative;
    std::optional<fs::path> resolved;  // none: refused with `error`
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", root, ""},
      {".", root, ""},
      {"./", root, ""},
      {"./././", root, ""},
      {"a", root / "a", ""},
      {"a//b/", root / "a/b", ""},
      {"./a/./b", root / "a/b", ""},
      {"a\\b", root / "a/b", ""},
      {"...", root / "...", ""},
      {".hidden/x y", root / ".hidden/x y", ""},
      {"does/not/exist", root / "does/not/exist", ""},
      {"a/..", std::nullopt, "access denied: a/.."},
      {"a/../a/b", std::nullopt, "access denied: a/../a/b"},
      {"..", std::nullopt, "access denied: .."},
      {"a\\..\\b", std::nullopt, "access denied: a\\..\\b"},
      {"/etc/hosts", std::nullopt, "access denied: /etc/hosts"},
      {"\\server\\share", std::nullopt, "access denied: \\server\\share"},
      {std::string("a\0b", 3), std::nullopt, "invalid argument: path contains NUL"},
      {std::string("/etc\0", 5), std::nullopt, "invalid argument: path contains NUL"},
  };
  for (const Case& c : cases) {
    const Result<fs::path> resolved = workspace->resolve(c.relative);
    if (c.resolved) {
      ASSERT_TRUE(resolved.has_value()) << c.relative << ": " << resolved.error().to_string();
      EXPECT_EQ(*resolved, *c.resolved) << c.relative;
    } else {
      ASSERT_FALSE(resolved.has_value()) << c.relative;
      EXPECT_EQ(resolved.error().to_string(), c.error) << c.relative;
    }
  }
}

TEST(WorkspaceOpen, MakesTheRootCanonicalAndNamesIt) {
  TempTree tree;
  tree.mkdir("projects/app");
  tree.link("app-link", tree / "projects/app");

  const Result<Workspace> through_dots = Workspace::open(tree / "projects/./app/../app");
  ASSERT_TRUE(through_dots.has_value());
  EXPECT_EQ(through_dots->root(), tree / "projects/app");
  EXPECT_EQ(through_dots->name(), "app");

  const Result<Workspace> through_link = Workspace::open(tree / "app-link");
  ASSERT_TRUE(through_link.has_value());
  EXPECT_EQ(through_link->root(), tree / "projects/app");

  const WorkspaceInfo info = through_link->info();
  EXPECT_EQ(info.id, through_link->id());
  EXPECT_EQ(info.name, "app");
  EXPECT_EQ(info.root, (tree / "projects/app").string());
  EXPECT_TRUE(std::regex_match(
      info.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << info.id;
  EXPECT_NE(through_dots->id(), through_link->id());
}

TEST(WorkspaceOpen, FileSystemRootIsNamedByItsWholePath) {
  const Result<Workspace> root = Workspace::open("/");
  ASSERT_TRUE(root.has_value());
  EXPECT_EQ(root->name(), "/");
  EXPECT_EQ(root->resolve("etc/hosts").value(), fs::path("/etc/hosts"));
}

TEST(WorkspaceOpen, RefusesWhatIsNoFolder) {
  TempTree tree;
  tree.write("file.txt", "x");
  tree.link("file-link", tree / "file.txt");

  const Result<Workspace> file = Workspace::open(tree / "file-link");
  ASSERT_FALSE(file.has_value());
  EXPECT_TRUE(file.error().is<CoreError::InvalidArgument>());
  EXPECT_EQ(file.error().to_string(),
            "invalid argument: " + (tree / "file.txt").string() + " is not a directory");

  const Result<Workspace> missing = Workspace::open(tree / "missing");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().to_string(), "I/O error: No such file or directory (os error 2)");
}

TEST(WorkspaceManagerTest, RegistersEveryOpeningAndClosesById) {
  TempTree tree;
  WorkspaceManager manager;
  const auto first = manager.open(tree.path());
  const auto second = manager.open(tree.path());
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_NE((*first)->id(), (*second)->id());

  EXPECT_EQ(manager.close("no-such-id"), nullptr);
  const std::shared_ptr<const Workspace> closed = manager.close((*first)->id());
  EXPECT_EQ(closed, *first);
  EXPECT_EQ(manager.close((*first)->id()), nullptr);
  EXPECT_EQ(manager.close((*second)->id()), *second);

  // A job that still holds the workspace keeps working through it.
  tree.write("kept.txt", "still here");
  EXPECT_EQ(closed->read_file("kept.txt")->text, "still here");

  const auto failed = manager.open(tree / "missing");
  ASSERT_FALSE(failed.has_value());
  EXPECT_TRUE(failed.error().is<CoreError::Io>());
}

TEST(WorkspaceManagerTest, OpensAndClosesFromManyThreads) {
  TempTree tree;
  WorkspaceManager manager;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        const auto workspace = manager.open(tree.path());
        ASSERT_TRUE(workspace.has_value());
        EXPECT_EQ(manager.close((*workspace)->id()), *workspace);
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
}

TEST(CanonicalPath, WithinComparesWholeComponents) {
  EXPECT_TRUE(is_within("/a/b", "/a/b"));
  EXPECT_TRUE(is_within("/a/b", "/a/b/c"));
  EXPECT_FALSE(is_within("/a/b", "/a/bc"));
  EXPECT_FALSE(is_within("/a/b", "/a"));
  EXPECT_TRUE(is_within("/", "/etc"));

  const Result<fs::path> missing = canonical_path("/no/such/folder/anywhere");
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(missing.error().is<CoreError::Io>());
}

}  // namespace
}  // namespace vem::core::workspace
