// The ".vemi" folder on real project folders: making it, its load and save
// rules, moving the older folder, and the small folder rules around projects.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/project/project.h"
#include "core/support/log_capture.h"
#include "core/support/temp_tree.h"

namespace vem::core::project {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempTree;

const char* const kGitignoreBytes =
    "# Written by vemi. Only project.json is meant to be shared.\n*\n!project.json\n";

std::vector<std::string> corrupt_copies(const fs::path& folder, std::string_view name) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.starts_with(std::string(name) + ".corrupt-")) found.push_back(file);
  }
  return found;
}

ProjectState some_state() {
  ProjectState state;
  state.tabs.push_back(TabState{"src/main.c", 3, 4, 0});
  state.active_tab = "src/main.c";
  return state;
}

TEST(ProjectFolder, FirstSaveMakesTheFolderAndItsGitignore) {
  TempTree tree;
  const Project project(tree.path());
  EXPECT_EQ(project.load_state(), ProjectState{});
  EXPECT_FALSE(fs::exists(tree / ".vemi"));  // loading creates nothing

  ASSERT_TRUE(project.save_state(some_state()).has_value());
  const std::string gitignore = TempTree::read(tree / ".vemi/.gitignore");
  EXPECT_EQ(gitignore, kGitignoreBytes);
  EXPECT_EQ(gitignore.size(), 76u);
  EXPECT_EQ(kGitignoreText, kGitignoreBytes);
  EXPECT_EQ(project.load_state(), some_state());
  EXPECT_TRUE(TempTree::read(tree / ".vemi/workspace.json").ends_with("}\n"));

  // The user's edit survives; a deleted file comes back.
  tree.write(".vemi/.gitignore", "mine\n");
  ASSERT_TRUE(project.save_state(ProjectState{}).has_value());
  EXPECT_EQ(TempTree::read(tree / ".vemi/.gitignore"), "mine\n");
  fs::remove(tree / ".vemi/.gitignore");
  ASSERT_TRUE(project.ensure_dir().has_value());
  EXPECT_EQ(TempTree::read(tree / ".vemi/.gitignore"), kGitignoreBytes);
}

TEST(ProjectFolder, VemiThatIsNoRealFolderIsRefused) {
  TempTree tree;
  tree.write("as-file/.vemi", "not a folder");
  tree.mkdir("elsewhere");
  tree.link("as-link/.vemi", tree / "elsewhere");

  for (const std::string root : {"as-file", "as-link"}) {
    LogCapture log;
    const Project project(tree / root);
    const std::string expected =
        "invalid argument: " + (tree / root / ".vemi").string() + " is not a directory";
    EXPECT_EQ(project.load_state(), ProjectState{}) << root;
    EXPECT_TRUE(log.contains({"WARN", "vem_core::project", "project file ignored", expected}))
        << root;
    const Status saved = project.save_state(some_state());
    ASSERT_FALSE(saved.has_value()) << root;
    EXPECT_EQ(saved.error().to_string(), expected);
    EXPECT_EQ(project.ensure_dir().error().to_string(), expected);
  }
  EXPECT_TRUE(fs::is_empty(tree / "elsewhere"));
}

TEST(ProjectFolder, ProjectFileThatIsALinkIsLeftAlone) {
  TempTree tree;
  tree.write("target.json", "{\"version\": 7}");
  tree.link(".vemi/workspace.json", tree / "target.json");
  const Project project(tree.path());
  LogCapture log;
  EXPECT_EQ(project.load_state(), ProjectState{});
  EXPECT_TRUE(log.contains({"project file ignored", "is a symbolic link"}));
  const Status saved = project.save_state(some_state());
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(
      saved.error().to_string(),
      "invalid argument: " + (tree / ".vemi/workspace.json").string() + " is a symbolic link");
  EXPECT_TRUE(fs::is_symlink(tree / ".vemi/workspace.json"));
  EXPECT_EQ(TempTree::read(tree / "target.json"), "{\"version\": 7}");
}

TEST(ProjectFolder, InvalidFileIsMovedAsideAndReplacedOnTheNextSave) {
  for (const std::string text : {"{", "{} {}", "{}x", "\xEF\xBB\xBF{}", "", "[]"}) {
    TempTree tree;
    tree.write(".vemi/workspace.json", text);
    const Project project(tree.path());
    LogCapture log;
    EXPECT_EQ(project.load_state(), ProjectState{}) << text;
    const std::vector<std::string> copies = corrupt_copies(tree / ".vemi", "workspace.json");
    ASSERT_EQ(copies.size(), 1u) << text;
    EXPECT_EQ(TempTree::read(tree / ".vemi" / copies[0]), text);
    EXPECT_FALSE(fs::exists(tree / ".vemi/workspace.json"));
    EXPECT_TRUE(log.contains({"project file is invalid; preserved a copy",
                              "file=" + (tree / ".vemi/workspace.json").string(),
                              "backup=" + (tree / ".vemi" / copies[0]).string()}))
        << text;

    ASSERT_TRUE(project.save_state(some_state()).has_value());
    EXPECT_EQ(project.load_state(), some_state());
  }
}

TEST(ProjectFolder, CopiesFromTheSameSecondAreAllKept) {
  TempTree tree;
  const Project project(tree.path());
  for (const std::string text : {"{1", "{2", "{3"}) {
    tree.write(".vemi/project.json", text);
    EXPECT_EQ(project.load_file(), ProjectFile{});
  }
  // Three failures within a second or two: every invalid content is kept somewhere.
  std::vector<std::string> contents;
  for (const std::string& copy : corrupt_copies(tree / ".vemi", "project.json"))
    contents.push_back(TempTree::read(tree / ".vemi" / copy));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"{1", "{2", "{3"}));
}

TEST(ProjectFolder, UnreadableFileGivesDefaultsAndStays) {
  TempTree tree;
  tree.mkdir(".vemi/project.json");  // a folder cannot be read as a file
  const Project project(tree.path());
  LogCapture log;
  EXPECT_EQ(project.load_file(), ProjectFile{});
  EXPECT_TRUE(log.contains(
      {"cannot read project file", "file=", "error=\"I/O error: Is a directory (os error 21)\""}));
  EXPECT_TRUE(fs::is_directory(tree / ".vemi/project.json"));
  EXPECT_TRUE(corrupt_copies(tree / ".vemi", "project.json").empty());
}

TEST(ProjectFolder, SaveAfterTheRootWasDeletedNamesTheRoot) {
  TempTree tree;
  const Project project(tree / "gone");
  const Status saved = project.save_state(some_state());
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().to_string(), "not found: " + (tree / "gone").string());
  EXPECT_FALSE(fs::exists(tree / "gone"));
}

TEST(ProjectFolder, MovesTheOlderFolderOnlyWhenAlone) {
  TempTree tree;
  tree.write("alone/.vem-ide/workspace.json", "{}");
  tree.write("both/.vem-ide/a", "");
  tree.mkdir("both/.vemi");
  tree.mkdir("real");
  tree.link("linked/.vem-ide", tree / "real");
  tree.write("file/.vem-ide", "");

  EXPECT_TRUE(Project(tree / "alone").migrate_legacy_dir());
  EXPECT_TRUE(fs::exists(tree / "alone/.vemi/workspace.json"));
  EXPECT_FALSE(fs::exists(tree / "alone/.vem-ide"));
  EXPECT_FALSE(Project(tree / "alone").migrate_legacy_dir());

  EXPECT_FALSE(Project(tree / "both").migrate_legacy_dir());
  EXPECT_TRUE(fs::exists(tree / "both/.vem-ide/a"));
  EXPECT_TRUE(fs::is_empty(tree / "both/.vemi"));

  EXPECT_FALSE(Project(tree / "linked").migrate_legacy_dir());
  EXPECT_TRUE(fs::is_symlink(tree / "linked/.vem-ide"));
  EXPECT_FALSE(Project(tree / "file").migrate_legacy_dir());
  EXPECT_FALSE(Project(tree / "none").migrate_legacy_dir());
}

TEST(ProjectFolder, FolderNameAndLocalState) {
  EXPECT_EQ(Project("/home/me/My App").folder_name(), "My App");
  EXPECT_EQ(Project("/").folder_name(), "/");
  EXPECT_EQ(Project("/home/me/..").folder_name(), "/home/me/..");
  EXPECT_EQ(Project(fs::path("/tmp/caf\xE9")).folder_name(), "caf\uFFFD");

  EXPECT_TRUE(is_local_state(".vemi/run.json"));
  EXPECT_TRUE(is_local_state(".vemi/workspace.json"));
  for (const char* other : {".vemi/project.json", "./.vemi/run.json", ".vemi\\workspace.json",
                            ".vemi/.gitignore", "run.json"}) {
    EXPECT_FALSE(is_local_state(other)) << other;
  }
}

TEST(CreateFolder, ChecksTheNameAndReusesOnlyAnEmptyFolder) {
  TempTree tree;
  tree.mkdir("empty");
  tree.write("full/x", "");
  tree.write("a-file", "");
  const fs::path& parent = tree.path();

  struct Case {
    std::string name;
    std::string error;   // empty: succeeds
    std::string folder;  // the folder made or reused
  };
  const std::vector<Case> cases = {
      {"  ", "invalid argument: The project needs a name.", ""},
      {"a/b", "invalid argument: \"a/b\" cannot be a folder name.", ""},
      {"a\\b", "invalid argument: \"a\\b\" cannot be a folder name.", ""},
      {"..", "invalid argument: \"..\" cannot be a folder name.", ""},
      {" . ", "invalid argument: \".\" cannot be a folder name.", ""},
      {"tab\there", "invalid argument: \"tab\there\" cannot be a folder name.", ""},
      {std::string(256, 'n'),
       "invalid argument: \"" + std::string(256, 'n') + "\" cannot be a folder name.", ""},
      {"full", "invalid argument: " + (tree / "full").string() + " already exists.", ""},
      {"a-file", "invalid argument: " + (tree / "a-file").string() + " already exists.", ""},
      {"empty", "", "empty"},
      {"  New Project\u3000", "", "New Project"},
      {std::string(255, 'n'), "", std::string(255, 'n')},
  };
  for (const Case& c : cases) {
    const Result<fs::path> made = create_folder(parent, c.name);
    if (c.error.empty()) {
      ASSERT_TRUE(made.has_value()) << c.name << ": " << made.error().to_string();
      EXPECT_EQ(*made, parent / c.folder);
      EXPECT_TRUE(fs::is_directory(*made));
    } else {
      ASSERT_FALSE(made.has_value()) << c.name;
      EXPECT_EQ(made.error().to_string(), c.error);
    }
  }
  const Result<fs::path> no_parent = create_folder(tree / "a-file", "x");
  EXPECT_EQ(no_parent.error().to_string(),
            "invalid argument: " + (tree / "a-file").string() + " is not a folder.");
}

TEST(EnclosingRepository, FindsTheNearestParentWithGit) {
  TempTree tree;
  tree.mkdir("repo/.git");
  tree.mkdir("repo/a/b");
  tree.write("worktree/.git", "gitdir: elsewhere\n");
  tree.mkdir("worktree/src");
  tree.mkdir("plain/x");
  EXPECT_EQ(enclosing_repository(tree / "repo"), std::nullopt);
  EXPECT_EQ(enclosing_repository(tree / "repo/a/b"), tree / "repo");
  EXPECT_EQ(enclosing_repository(tree / "worktree/src"), tree / "worktree");
  EXPECT_EQ(enclosing_repository(tree / "plain/x"), std::nullopt);
}

}  // namespace
}  // namespace vem::core::project
