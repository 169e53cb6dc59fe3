// The window's git state: the decorations a status gives the explorer, how a
// refresh's answer is taken in (a failed read keeps the last good picture,
// git missing keeps nothing), and a real refresh of a project inside a
// repository through a window.

#include "workbench/git/git_state.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/git/git_test_repo.h"
#include "workbench/git/git_load.h"
#include "workbench/git/git_refresh.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/tick_until.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::git {
namespace {

using core::git::ChangeKind;
using core::git::StatusEntry;

StatusEntry entry(std::string path, std::optional<ChangeKind> index,
                  std::optional<ChangeKind> worktree) {
  StatusEntry made;
  made.path = std::move(path);
  made.index = index;
  made.worktree = worktree;
  return made;
}

WorkspaceStatus status_of(std::vector<StatusEntry> entries, std::string prefix) {
  WorkspaceStatus status;
  status.status.entries = std::move(entries);
  status.prefix = std::move(prefix);
  return status;
}

TEST(GitDecorations, MarksAndFoldersOfTheProjectsPaths) {
  const WorkspaceStatus status = status_of(
      {
          entry("app/src/main.rs", std::nullopt, ChangeKind::Modified),
          entry("app/new.txt", ChangeKind::Added, ChangeKind::Modified),
          entry("app/staged.txt", ChangeKind::Added, std::nullopt),
          entry("app/moved.txt", ChangeKind::Renamed, std::nullopt),
          entry("app/type.txt", ChangeKind::TypeChanged, std::nullopt),
          entry("app/gone.txt", ChangeKind::Deleted, std::nullopt),
          entry("app/both.txt", ChangeKind::Conflicted, ChangeKind::Conflicted),
          entry("app/new/dir/f.txt", std::nullopt, ChangeKind::Untracked),
          entry("README.md", std::nullopt, ChangeKind::Modified),
          entry("app2/x", std::nullopt, ChangeKind::Modified),
          entry("app", std::nullopt, ChangeKind::Modified),
      },
      "app");
  const Decorations decorated = decorations(status);
  const std::unordered_map<std::string, Mark> expected{
      {"src/main.rs", Mark::Modified}, {"new.txt", Mark::Modified},
      {"staged.txt", Mark::Added},     {"moved.txt", Mark::Renamed},
      {"type.txt", Mark::Modified},    {"gone.txt", Mark::Deleted},
      {"both.txt", Mark::Conflicted},  {"new/dir/f.txt", Mark::Untracked},
  };
  EXPECT_EQ(decorated.marks, expected);
  EXPECT_EQ(decorated.dirs, (std::unordered_set<std::string>{"src", "new", "new/dir"}));

  // At the repository root every path is the project's own.
  const Decorations root = decorations(status_of({entry("a/b.txt", ChangeKind::Added, {})}, ""));
  EXPECT_EQ(root.marks.at("a/b.txt"), Mark::Added);
  EXPECT_EQ(root.dirs, std::unordered_set<std::string>{"a"});
  EXPECT_TRUE(decorations(status_of({}, "")).marks.empty());
}

TEST(GitStateApply, AFailedReadKeepsTheLastPictureAndMissingGitKeepsNothing) {
  GitState state;
  Loaded first;
  first.probe.emplace(std::string("2.43.0"), true);
  first.status = status_of({entry("a.txt", {}, ChangeKind::Modified)}, "");
  state.apply(std::move(first));
  EXPECT_EQ(state.available, true);
  EXPECT_EQ(state.version, "2.43.0");
  EXPECT_EQ(state.repository, true);
  ASSERT_EQ(state.decorated.marks.size(), 1u);

  Loaded failed;
  failed.status = std::string("git failed: index.lock exists");
  state.apply(std::move(failed));
  EXPECT_EQ(state.error, "git failed: index.lock exists");
  EXPECT_EQ(state.decorated.marks.size(), 1u);
  EXPECT_TRUE(state.status.has_value());

  Loaded outside;
  outside.status = NoRepository{};
  state.apply(std::move(outside));
  EXPECT_FALSE(state.error);
  EXPECT_EQ(state.repository, false);
  EXPECT_TRUE(state.decorated.marks.empty());

  GitState missing;
  Loaded probe_failed;
  probe_failed.probe.emplace(std::nullopt, false);
  missing.apply(std::move(probe_failed));
  Loaded later;  // a later refresh does not ask again and its read is discarded
  later.status = status_of({entry("a.txt", {}, ChangeKind::Modified)}, "");
  missing.apply(std::move(later));
  EXPECT_EQ(missing.available, false);
  EXPECT_FALSE(missing.repository);
  EXPECT_TRUE(missing.decorated.marks.empty());
}

TEST(GitLoad, VersionTextAndPrefixes) {
  EXPECT_EQ(git_version_text("git version 2.43.0\n"), "2.43.0");
  EXPECT_EQ(git_version_text("  2.43.0 (Apple)  "), "2.43.0 (Apple)");
  EXPECT_EQ(git_version_text("git version git version 1"), "1");

  test::GitRepo repo;
  repo.commit_file("app/web/index.html", "<p>\n", "first");
  auto inside = test::await_task(repo_for(repo.root() / "app" / "web"));
  ASSERT_TRUE(inside && *inside);
  EXPECT_EQ((*inside)->second, "app/web");
  auto at_root = test::await_task(repo_for(repo.root()));
  ASSERT_TRUE(at_root && *at_root);
  EXPECT_EQ((*at_root)->second, "");
  test::TempTree outside;
  auto none = test::await_task(repo_for(outside.path()));
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

TEST(GitRefreshWindow, AProjectInARepositoryShowsItsChangesAndTrackedIgnoredFiles) {
  test::GitRepo repo;
  repo.write(".gitignore", "*.log\n");
  repo.commit_file("app/src/main.rs", "fn main() {}\n", "first");
  repo.write("app/keep.log", "kept\n");
  repo.git({"add", "-f", "app/keep.log"});
  repo.git({"commit", "-q", "-m", "tracked although ignored"});
  repo.write("app/src/main.rs", "fn main() { }\n");
  repo.write("app/notes/todo.txt", "later\n");
  repo.write("README.md", "outside the project\n");

  test::TempTree tree;
  app::Shared shared = app::Shared::create(core::config::ConfigStore(tree.path() / "config"));
  session::WorkbenchOptions options = test::unwatched();
  options.parts.git = std::make_shared<GitRefresh>();
  auto window = session::Workbench::in_app(shared, test::make_waker(), std::move(options));
  const session::Instant now = session::Clock::now();
  ASSERT_TRUE(window->open_workspace(repo.root() / "app", now));
  ASSERT_TRUE(test::tick_until(*window, now, [&] { return window->git_state()->repository; }));
  const GitState& state = *window->git_state();
  EXPECT_EQ(state.available, true);
  ASSERT_TRUE(state.version.has_value());
  EXPECT_FALSE(state.version->starts_with("git version"));
  EXPECT_EQ(state.status->prefix, "app");
  EXPECT_EQ(state.decorated.marks,
            (std::unordered_map<std::string, Mark>{{"src/main.rs", Mark::Modified},
                                                   {"notes/todo.txt", Mark::Untracked}}));
  EXPECT_EQ(state.decorated.dirs, (std::unordered_set<std::string>{"src", "notes"}));
  EXPECT_FALSE(window->git_refresh_running());
  ASSERT_NE(window->explorer(), nullptr);
  EXPECT_EQ(window->explorer()->tracked_ignored, std::unordered_set<std::string>{"keep.log"});

  // Closing the project forgets its repository but not what git is.
  window->close_workspace_now(now);
  EXPECT_FALSE(window->git_state()->repository);
  EXPECT_TRUE(window->git_state()->decorated.marks.empty());
  EXPECT_EQ(window->git_state()->available, true);
}

}  // namespace
}  // namespace vem::workbench::git
