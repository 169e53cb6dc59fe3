#include "workbench/session/recent_lists.h"

#include <future>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/config/app_state.h"
#include "core/config/recent_files.h"
#include "core/config/search_history.h"
#include "core/config/settings.h"
#include "core/support/temp_tree.h"
#include "core/workspace/canonical_path.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_waker.h"

namespace vem::workbench::session {
namespace {

namespace cfg = core::config;

unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

std::vector<std::string> names(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i < to; ++i)
    out.push_back("f" + std::to_string(i));
  return out;
}

TEST(RecentFileList, TheActiveFileGoesFirstWithoutRepeats) {
  std::vector<std::string> list;
  for (const char* path : {"a", "b", "a", "b", "a"})
    note_recent_file(list, path);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(note_recent_file(list, "a")) << "already first";
  for (const std::string& path : names(0, 51))
    note_recent_file(list, path);
  ASSERT_EQ(list.size(), 50u);
  EXPECT_EQ(list.front(), "f50");
  EXPECT_EQ(list.back(), "f1") << "the 51st file drops the oldest";
  list = {"x", "y", "x", "z"};
  EXPECT_TRUE(forget_recent_file(list, "x"));
  EXPECT_EQ(list, (std::vector<std::string>{"y", "z"}));
  EXPECT_FALSE(forget_recent_file(list, "x"));
}

struct ListFiles : ::testing::Test {
  test::TempTree tree;
  cfg::ConfigStore config{tree.path() / "config"};
  std::filesystem::path recent = tree.path() / "config" / "recent-files.json";
  std::filesystem::path history = tree.path() / "config" / "search-history.json";
};

TEST_F(ListFiles, RecentFilesReplaceOnlyThisProjectsEntry) {
  cfg::RecentFiles other;
  other.projects["/other"] = {"o.rs"};
  other.projects["/p"] = {"old.rs"};
  ASSERT_TRUE(config.save_recent_files(other));
  ASSERT_TRUE(write_recent_files(config, "/p", {"b.rs", "a.rs", "src/c.rs"}));
  const cfg::RecentFiles stored = config.load_recent_files();
  EXPECT_EQ(stored.recent("/p"), (std::vector<std::string>{"b.rs", "a.rs", "src/c.rs"}));
  EXPECT_EQ(stored.recent("/other"), (std::vector<std::string>{"o.rs"}));
  EXPECT_EQ(mode_of(recent), 0600u);

  ASSERT_TRUE(write_recent_files(config, "/p", {}));
  EXPECT_FALSE(config.load_recent_files().projects.contains("/p")) << "an empty list removes it";
  EXPECT_TRUE(config.load_recent_files().projects.contains("/other"));
}

TEST_F(ListFiles, RecentFilesKeepPlainRelativePathsAndAtMostFifty) {
  std::vector<std::string> list = {"ok.rs", "../up.rs", "/abs.rs", "a/./b", "bad\x01.rs", ""};
  for (const std::string& path : names(0, 60))
    list.push_back(path);
  ASSERT_TRUE(write_recent_files(config, "/p", list));
  const std::vector<std::string> stored = config.load_recent_files().recent("/p");
  ASSERT_EQ(stored.size(), 50u);
  EXPECT_EQ(stored.front(), "ok.rs");
  EXPECT_EQ(stored[1], "f0");
  EXPECT_EQ(stored.back(), "f48") << "the newest fifty of the window's order";
}

TEST_F(ListFiles, AnUnreadableListFileIsSetAsideAndTheNewListWritten) {
  const std::string junk = "{\"version\": 1, \"projects\": [broken";
  tree.write("config/recent-files.json", junk);
  ASSERT_TRUE(write_recent_files(config, "/p", {"a.rs"}));
  EXPECT_EQ(config.load_recent_files().recent("/p"), (std::vector<std::string>{"a.rs"}));
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(tree.path() / "config")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("recent-files.json.corrupt-")) {
      kept = test::TempTree::read(entry.path()) == junk;
    }
  }
  EXPECT_TRUE(kept) << "the unreadable file's bytes are kept aside";
}

TEST_F(ListFiles, AFileThatCannotBeWrittenGivesAnError) {
  tree.mkdir("config/recent-files.json/inside");
  const core::Status written = write_recent_files(config, "/p", {"a.rs"});
  ASSERT_FALSE(written);
  EXPECT_FALSE(written.error().to_string().empty());
  EXPECT_TRUE(std::filesystem::is_directory(tree.path() / "config/recent-files.json/inside"));
}

TEST_F(ListFiles, SearchHistorySetsThisProjectsQueries) {
  cfg::SearchHistory other;
  other.projects["/other"] = {"needle"};
  other.projects["/p"] = {"old"};
  ASSERT_TRUE(config.save_search_history(other));
  ASSERT_TRUE(write_search_history(config, "/p", {"new", "older"}));
  EXPECT_EQ(cfg::list_of(config.load_search_history().projects, "/p"),
            (std::vector<std::string>{"new", "older"}));
  EXPECT_EQ(mode_of(history), 0600u);
  ASSERT_TRUE(write_search_history(config, "/p", {}));
  EXPECT_TRUE(cfg::list_of(config.load_search_history().projects, "/p").empty());
  EXPECT_EQ(cfg::list_of(config.load_search_history().projects, "/other"),
            (std::vector<std::string>{"needle"}));
}

// ---- The window's operations ----

struct RecentWindow : ListFiles {
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  Instant now = Clock::now();
  std::unique_ptr<Workbench> window;
  std::string key;

  void SetUp() override {
    WorkbenchOptions options;
    options.parts.watching = nullptr;
    window = Workbench::in_app(shared, test::make_waker(), std::move(options));
    ASSERT_TRUE(window->open_workspace(project, now));
    key = core::workspace::path_text(window->workspace()->root());
  }

  // The window's IO jobs have run and their answers are handled.
  void settle() {
    std::promise<void> done;
    window->io_worker().run([&] { done.set_value(); });
    done.get_future().wait();
    window->process(now);
  }

  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto& toast : window->notifications().toasts())
      out.push_back(toast.message);
    return out;
  }

  void set(bool recent_files, bool search_history) {
    cfg::Settings settings = shared.settings().first;
    settings.recent_files = recent_files;
    settings.search_history = search_history;
    ASSERT_TRUE(shared.set_settings(settings));
    window->process(now);
  }
};

TEST_F(RecentWindow, ClearingAndForgettingRecentFilesIsWritten) {
  cfg::RecentFiles stored;
  stored.projects[key] = {"a.rs", "b.rs", "c.rs"};
  stored.projects["/other"] = {"o.rs"};
  ASSERT_TRUE(config.save_recent_files(stored));
  window->close_workspace_now(now);
  ASSERT_TRUE(window->open_workspace(project, now));
  ASSERT_EQ(window->recent_files(), (std::vector<std::string>{"a.rs", "b.rs", "c.rs"}));

  window->forget_recent_file("b.rs");
  settle();
  EXPECT_EQ(config.load_recent_files().recent(key), (std::vector<std::string>{"a.rs", "c.rs"}));

  window->clear_recent_files(now);
  settle();
  EXPECT_TRUE(window->recent_files().empty());
  EXPECT_FALSE(config.load_recent_files().projects.contains(key));
  EXPECT_EQ(config.load_recent_files().recent("/other"), (std::vector<std::string>{"o.rs"}));
  EXPECT_EQ(toasts(), (std::vector<std::string>{"Recent Files cleared."}));
}

TEST_F(RecentWindow, WithTheSettingOffNothingIsWritten) {
  set(false, false);
  window->forget_recent_file("x.rs");
  window->clear_recent_files(now);
  window->set_search_history({"query"});
  settle();
  EXPECT_FALSE(std::filesystem::exists(recent));
  EXPECT_FALSE(std::filesystem::exists(history));
  EXPECT_EQ(window->search_history(), (std::vector<std::string>{"query"}));
  set(true, true);
  window->set_search_history({"query", "older"});
  settle();
  EXPECT_EQ(cfg::list_of(config.load_search_history().projects, key),
            (std::vector<std::string>{"query", "older"}));
}

TEST_F(RecentWindow, ClearingTheSearchHistoryRemovesEveryProjectsQueries) {
  cfg::SearchHistory stored;
  stored.projects[key] = {"mine"};
  stored.projects["/other"] = {"theirs"};
  ASSERT_TRUE(config.save_search_history(stored));
  set(true, false);  // clearing works whatever the setting
  window->set_search_history({"mine"});
  window->clear_search_history();
  EXPECT_TRUE(window->search_history().empty());
  settle();
  EXPECT_FALSE(std::filesystem::exists(history));
  EXPECT_EQ(toasts(), (std::vector<std::string>{"Search history cleared."}));

  window->clear_search_history();
  settle();
  EXPECT_EQ(toasts().back(), "Search history cleared.") << "a file already gone is no error";
}

TEST_F(RecentWindow, ASearchHistoryThatCannotBeRemovedIsToldAndKept) {
  tree.mkdir("config/search-history.json/kept");
  window->clear_search_history();
  settle();
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_TRUE(toasts()[0].starts_with("Cannot remove the search history: ")) << toasts()[0];
  EXPECT_GT(toasts()[0].size(), std::string("Cannot remove the search history: ").size());
  EXPECT_TRUE(std::filesystem::is_directory(history / "kept"));
}

TEST_F(RecentWindow, RemovingARecentProjectIsWrittenAtOnce) {
  const std::string root = key;
  ASSERT_FALSE(config.load_state().recent_projects.empty());
  window->remove_recent(root);
  for (const cfg::RecentProject& recent : config.load_state().recent_projects) {
    EXPECT_NE(recent.path, root);
  }
  for (const cfg::RecentProject& recent : shared.recent_projects())
    EXPECT_NE(recent.path, root);
}

}  // namespace
}  // namespace vem::workbench::session
