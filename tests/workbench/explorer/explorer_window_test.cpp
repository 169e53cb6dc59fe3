#include "workbench/explorer/explorer_window.h"

#include <atomic>
#include <deque>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/explorer/model_builder.h"

namespace vem::workbench::explorer {
namespace {

using Paths = std::vector<std::string>;

// A window whose "worker" is a queue the test drains, so listing answers
// arrive as messages would: later, in request order.
class QueueWindow : public ExplorerWindow {
 public:
  QueueWindow(Explorer* explorer, std::shared_ptr<const core::workspace::Workspace> workspace)
      : explorer_(explorer), workspace_(std::move(workspace)) {}

  void list_dirs(std::vector<std::string> folders) override {
    run_listing_job(make_listing_job(explorer_, std::move(folders), {".git"}, workspace_, 1),
                    [this](DirListed answer) { inbox.push_back(std::move(answer)); });
  }
  void open_file(const std::string& path) override { opened.push_back(path); }

  // Delivers every queued answer, as the window's message loop does.
  void drain(std::uint64_t generation = 1) {
    while (!inbox.empty()) {
      DirListed answer = std::move(inbox.front());
      inbox.pop_front();
      ListingOutcome outcome = receive_listing(explorer_, generation, std::move(answer));
      if (outcome.notice) notices.push_back(*outcome.notice);
      carry_out(std::move(outcome.effect), *this);
    }
  }

  std::deque<DirListed> inbox;
  Paths opened;
  Paths notices;

 private:
  Explorer* explorer_;
  std::shared_ptr<const core::workspace::Workspace> workspace_;
};

class ExplorerOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.write("a/b/c/f.txt", "f");
    tree_.write("a/b/c/g.txt", "g");
    tree_.write("src/main.rs", "fn main() {}");
    tree_.write("MAIN/readme", "r");
    auto opened = core::workspace::Workspace::open(tree_.path());
    ASSERT_TRUE(opened.has_value());
    workspace_ = std::make_shared<const core::workspace::Workspace>(std::move(*opened));
  }

  vem::test::TempTree tree_;
  std::shared_ptr<const core::workspace::Workspace> workspace_;
  Explorer explorer_;
};

TEST_F(ExplorerOnDisk, RevealListsTheMissingFoldersAndScrollsOnceTheyArrive) {
  QueueWindow window(&explorer_, workspace_);
  window.list_dirs({""});
  window.drain();
  carry_out(explorer_.reveal_path("a/b/c/f.txt"), window);
  EXPECT_EQ(explorer_.take_reveal(), std::nullopt);
  window.drain();
  EXPECT_EQ(test::row_paths(explorer_),
            (Paths{"a", "a/b", "a/b/c", "a/b/c/f.txt", "a/b/c/g.txt", "MAIN", "src"}));
  EXPECT_EQ(explorer_.take_reveal(), std::optional<std::size_t>(3));

  carry_out(explorer_.key_with(NavKey::Enter, 1, false).first, window);
  EXPECT_EQ(window.opened, (Paths{"a/b/c/f.txt"}));
}

TEST_F(ExplorerOnDisk, AnswersOfAnotherProjectChangeNothing) {
  QueueWindow window(&explorer_, workspace_);
  window.list_dirs({""});
  window.drain(2);
  EXPECT_TRUE(explorer_.listings.empty());
  EXPECT_TRUE(explorer_.pending.contains(""));
  ListingOutcome none = receive_listing(nullptr, 1, DirListed{1, "", std::string("x")});
  EXPECT_FALSE(none.notice);
}

TEST_F(ExplorerOnDisk, TheRootThatCannotBeListedIsReportedAndTheTreeKept) {
  QueueWindow window(&explorer_, workspace_);
  window.list_dirs({""});
  window.drain();
  const auto before = explorer_.listings;
  std::filesystem::rename(tree_.path(), tree_.path().string() + "-moved");
  window.list_dirs({""});
  window.drain();
  std::filesystem::rename(tree_.path().string() + "-moved", tree_.path());
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_TRUE(window.notices[0].starts_with("Cannot list the project folder: "));
  EXPECT_EQ(explorer_.listings, before);
}

TEST_F(ExplorerOnDisk, ExpandAllOpensEveryFolderBelowTheTarget) {
  QueueWindow window(&explorer_, workspace_);
  window.list_dirs({""});
  window.drain();
  carry_out(explorer_.expand_all("a"), window);
  window.drain();
  EXPECT_TRUE(explorer_.is_expanded("a/b/c"));
  EXPECT_FALSE(explorer_.is_expanded("src"));
  EXPECT_FALSE(explorer_.expand_all_run);
}

TEST_F(ExplorerOnDisk, TheFilterNeedsACatalogueAndMatchesItsFiles) {
  EXPECT_EQ(set_explorer_filter(&explorer_, "main", nullptr),
            std::optional<std::string>(kFilterNotReady));
  EXPECT_FALSE(explorer_.filter);

  core::search::catalog::Catalog catalog(tree_.path(), {});
  std::atomic<bool> cancel{false};
  catalog.build(cancel);
  EXPECT_EQ(set_explorer_filter(&explorer_, " Main ", &catalog), std::nullopt);
  ASSERT_TRUE(explorer_.filter);
  EXPECT_EQ(explorer_.filter->query, "Main");
  EXPECT_FALSE(explorer_.filter->partial);
  EXPECT_EQ(test::row_paths(explorer_), (Paths{"MAIN", "MAIN/readme", "src", "src/main.rs"}));
  EXPECT_EQ(set_explorer_filter(&explorer_, "  ", nullptr), std::nullopt);
  EXPECT_FALSE(explorer_.filter);
  EXPECT_EQ(set_explorer_filter(nullptr, "main", &catalog), std::nullopt);
}

TEST(ChangeBatches, OnlyTheOpenWorkspaceAndNotItsOwnStateFiles) {
  const Paths own = {".vemi/run.json", ".vemi/workspace.json"};
  const Paths mixed = {".vemi/run.json", "src/a.rs"};
  EXPECT_FALSE(batch_for_explorer("old-id", "new-id", mixed, false, false));
  EXPECT_TRUE(batch_for_explorer("id", "id", mixed, false, false));
  EXPECT_FALSE(batch_for_explorer("id", "id", own, false, false));
  EXPECT_TRUE(batch_for_explorer("id", "id", own, true, false));
  EXPECT_TRUE(batch_for_explorer("id", "id", own, false, true));
  EXPECT_FALSE(batch_for_explorer("id", "id", {}, false, false));
}

TEST(AutoReveal, RunsOncePerNewActiveDocument) {
  const std::optional<std::string> doc = "src/a.rs";
  EXPECT_TRUE(should_auto_reveal(true, true, doc, std::nullopt));
  EXPECT_FALSE(should_auto_reveal(true, true, doc, doc));
  EXPECT_TRUE(should_auto_reveal(true, true, doc, std::string("b.rs")));
  EXPECT_FALSE(should_auto_reveal(false, true, doc, std::nullopt));
  EXPECT_FALSE(should_auto_reveal(true, false, doc, std::nullopt));
  EXPECT_FALSE(should_auto_reveal(true, true, std::nullopt, std::nullopt));
}

}  // namespace
}  // namespace vem::workbench::explorer
