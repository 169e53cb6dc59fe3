#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/support/temp_tree.h"
#include "workbench/explorer/explorer.h"
#include "workbench/explorer/listing_job.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using test::file;
using test::folder;
using test::list;
using test::row_paths;
using Paths = std::vector<std::string>;
using std::chrono::milliseconds;

std::vector<DirListed> run(const Explorer* explorer, Paths folders,
                           std::shared_ptr<const core::workspace::Workspace> workspace,
                           Paths excluded = {".git"}) {
  std::vector<DirListed> answers;
  run_listing_job(
      make_listing_job(explorer, std::move(folders), std::move(excluded), std::move(workspace), 7),
      [&answers](DirListed answer) { answers.push_back(std::move(answer)); });
  return answers;
}

class ListingOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.mkdir(".git");
    tree_.write(".gitignore", "build/\n*.log\n");
    tree_.write("src/main.rs", "fn main() {}\n");
    tree_.write("build/out/a.o", "x");
    tree_.write("debug.log", "x");
    tree_.link("dangling", tree_ / "missing");
    ASSERT_EQ(::mkfifo((tree_ / "pipe").c_str(), 0600), 0);
    auto opened = core::workspace::Workspace::open(tree_.path());
    ASSERT_TRUE(opened.has_value());
    workspace_ = std::make_shared<const core::workspace::Workspace>(std::move(*opened));
  }

  void apply(const std::vector<DirListed>& answers) {
    for (const DirListed& answer : answers) {
      ASSERT_EQ(answer.generation, 7u);
      if (!explorer_.apply_listing(answer.folder, answer.result)) {
        explorer_.after_listing(answer.folder);
      }
    }
  }

  vem::test::TempTree tree_;
  std::shared_ptr<const core::workspace::Workspace> workspace_;
  Explorer explorer_;
};

TEST_F(ListingOnDisk, ListsMarksIgnoredAndShowsKinds) {
  apply(run(&explorer_, {""}, workspace_));
  ASSERT_EQ(row_paths(explorer_),
            (Paths{"build", "src", ".gitignore", "dangling", "debug.log", "pipe"}));
  const auto& rows = explorer_.rows;
  EXPECT_TRUE(rows[0].ignored);
  EXPECT_FALSE(rows[1].ignored);
  EXPECT_TRUE(rows[4].ignored);
  EXPECT_EQ(rows[3].kind, EntryKind::BrokenLink);
  EXPECT_TRUE(rows[3].symlink);
  EXPECT_EQ(rows[5].kind, EntryKind::Other);

  // Inside an ignored folder everything is ignored without the rules.
  explorer_.set_expanded("build", true);
  apply(run(&explorer_, {"build"}, workspace_));
  explorer_.set_expanded("build/out", true);
  const auto job = make_listing_job(&explorer_, {"build/out"}, {}, workspace_, 7);
  EXPECT_TRUE(job.folders[0].inside_ignored);
  apply(run(&explorer_, {"build/out"}, workspace_));
  EXPECT_TRUE(explorer_.listings.at("build/out").at(0).ignored);
}

TEST_F(ListingOnDisk, AFolderThatVanishedLeavesSilentlyButTheRootReportsItsError) {
  apply(run(&explorer_, {""}, workspace_));
  explorer_.set_expanded("src", true);
  apply(run(&explorer_, {"src"}, workspace_));
  explorer_.select(std::string("src/main.rs"));
  std::filesystem::remove_all(tree_ / "src");
  const auto answers = run(&explorer_, {"src"}, workspace_);
  ASSERT_TRUE(std::holds_alternative<std::string>(answers.at(0).result));
  EXPECT_EQ(explorer_.apply_listing("src", answers[0].result), std::nullopt);
  EXPECT_FALSE(explorer_.listings.contains("src"));
  EXPECT_FALSE(explorer_.expanded.contains("src"));
  EXPECT_TRUE(explorer_.selected.empty());

  const auto before = explorer_.listings.at("");
  const auto error = explorer_.apply_listing("", ListingResult(std::string("gone")));
  EXPECT_EQ(error, std::optional<std::string>("gone"));
  EXPECT_EQ(explorer_.listings.at(""), before);
}

TEST(Listing, ARelistingWithoutAnEntryForgetsItsSubtree) {
  Explorer explorer;
  list(explorer, "", {folder("a"), folder("b")});
  explorer.set_expanded("a", true);
  list(explorer, "a", {file("a/x")});
  explorer.select(std::string("a/x"));
  list(explorer, "", {folder("b")});
  EXPECT_FALSE(explorer.listings.contains("a"));
  EXPECT_FALSE(explorer.expanded.contains("a"));
  EXPECT_FALSE(explorer.selected.contains("a/x"));
  EXPECT_EQ(row_paths(explorer), (Paths{"b"}));
}

TEST(Listing, AFirstListingDropsSavedSelectionsThatNoLongerExist) {
  Explorer explorer;
  const Paths selected = {"gone.txt", "here.txt", "sub/deeper"};
  explorer.restore({}, selected, std::string("gone.txt"));
  list(explorer, "", {file("here.txt"), folder("sub")});
  EXPECT_EQ(explorer.selected, (std::unordered_set<std::string>{"here.txt", "sub/deeper"}));
  EXPECT_EQ(explorer.focus, std::optional<std::string>("here.txt"));
  EXPECT_EQ(explorer.anchor, explorer.focus);
}

TEST(Refresh, ABurstIsListedOnce80msAfterItsFirstChange) {
  Explorer explorer;
  list(explorer, "", {folder("src"), folder("docs")});
  list(explorer, "src", {});
  const Instant t0{};
  const Paths first = {"src/a.rs"};
  explorer.note_changes(first, false, {}, t0 + milliseconds(0));
  const Paths second = {"src/b.rs", "never/listed.txt"};
  explorer.note_changes(second, false, {}, t0 + milliseconds(10));
  explorer.note_changes(first, false, {}, t0 + milliseconds(60));
  const Refresh early = explorer.due_refresh(t0 + milliseconds(70));
  EXPECT_TRUE(early.folders.empty());
  EXPECT_EQ(early.wait, std::optional<Clock::duration>(milliseconds(10)));
  const Refresh due = explorer.due_refresh(t0 + milliseconds(80));
  EXPECT_EQ(due.folders, (Paths{"src"}));
  EXPECT_TRUE(explorer.pending.contains("src"));
  EXPECT_TRUE(explorer.dirty.empty());
  EXPECT_FALSE(explorer.due_refresh(t0 + milliseconds(500)).wait);

  explorer.note_changes(first, false, {}, t0 + milliseconds(90));
  EXPECT_EQ(explorer.due_refresh(t0 + milliseconds(100)).wait,
            std::optional<Clock::duration>(milliseconds(70)));
}

TEST(Refresh, ExcludedNamesIgnoreRuleFilesAndRescans) {
  Explorer explorer;
  list(explorer, "", {folder("a"), folder(".git")});
  list(explorer, "a", {folder("a/b")});
  list(explorer, "a/b", {});
  const Instant t0{};
  const Paths excluded = {".git"};
  const Paths inside_git = {".git/index", "a/.git/x"};
  explorer.note_changes(inside_git, false, excluded, t0);
  EXPECT_FALSE(explorer.changed_at);
  EXPECT_TRUE(explorer.dirty.empty());

  explorer.note_changes(inside_git, false, {}, t0);
  EXPECT_TRUE(explorer.changed_at);
  explorer.due_refresh(t0 + milliseconds(80));

  const Paths gitignore = {".gitignore"};
  explorer.note_changes(gitignore, false, excluded, t0);
  auto folders = explorer.due_refresh(t0 + milliseconds(80)).folders;
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (Paths{"", "a", "a/b"}));

  explorer.note_changes({}, true, excluded, t0);
  folders = explorer.due_refresh(t0 + milliseconds(80)).folders;
  EXPECT_EQ(folders.size(), 3u);
}

}  // namespace
}  // namespace vem::workbench::explorer
