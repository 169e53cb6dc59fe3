// Quick open in a window over a real project folder: the catalogue is built
// on its own thread and follows the watcher's batches, the Files picker ranks
// it, the idle picker keeps its highlight, and a palette pick runs its
// command and records it in the command history.

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "core/support/temp_tree.h"
#include "workbench/session/workbench.h"
#include "workbench/support/fake_platform.h"
#include "workbench/support/fake_waker.h"
#include "workbench/support/unwatched.h"

namespace vem::workbench::session {
namespace {

namespace cfg = core::config;

struct QuickOpenWindowTest : ::testing::Test {
  test::TempTree tree;
  std::filesystem::path project = tree.mkdir("project");
  app::Shared shared = app::Shared::create(cfg::ConfigStore(tree.path() / "config"));
  std::unique_ptr<Workbench> window =
      Workbench::in_app(shared, test::make_waker(), test::unwatched());
  test::FakePlatform platform;
  Instant now = Clock::now();

  void write(const std::string& relative, const std::string& text = "x\n") {
    std::filesystem::create_directories((project / relative).parent_path());
    std::ofstream(project / relative) << text;
  }
  // Runs the window's tick until the catalogue's build has answered.
  void settle() {
    const auto give_up = Clock::now() + std::chrono::seconds(20);
    while (window->file_catalogue().building() && Clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      (void)window->process(now);
    }
    ASSERT_FALSE(window->file_catalogue().building());
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> shown;
    for (const std::size_t row : window->picker()->visible())
      shown.push_back(window->picker()->items[row].label);
    return shown;
  }
};

TEST_F(QuickOpenWindowTest, TypingRanksTheProjectFilesAndAcceptingOpensAtTheLine) {
  write("src/main.rs", "one\ntwo\nthree\n");
  write("src/domain.rs");
  write("docs/main.md");
  write("ignored/main.rs");
  write(".gitignore", "ignored/\n");
  ASSERT_EQ(std::system(("git init -q " + project.string()).c_str()), 0);
  ASSERT_TRUE(window->open_workspace(project, now));
  ASSERT_TRUE(window->execute(CommandId::SearchQuickOpen, platform, now));
  ASSERT_TRUE(window->picker().has_value());
  EXPECT_EQ(window->picker()->title, "Files");
  settle();
  window->set_picker_query("main.rs:2", now);
  EXPECT_EQ(labels(), (std::vector<std::string>{"main.rs", "domain.rs"}));
  EXPECT_EQ(window->picker()->items[0].detail, "src");
  EXPECT_EQ(window->picker()->marks[0].first, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(window->picker()->status.empty());
  EXPECT_FALSE(window->picker()->busy);
  window->accept_picker(std::nullopt, platform, now);
  EXPECT_FALSE(window->picker().has_value());
  const auto give_up = Clock::now() + std::chrono::seconds(20);
  while (window->documents().get("src/main.rs") == nullptr && Clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    (void)window->process(now);
  }
  ASSERT_NE(window->documents().get("src/main.rs"), nullptr);
}

TEST_F(QuickOpenWindowTest, AnIdlePickerKeepsItsHighlightWhileTheCatalogueStaysTheSame) {
  write("a.rs");
  write("b.rs");
  ASSERT_TRUE(window->open_workspace(project, now));
  window->open_file("a.rs");
  window->open_file("b.rs");
  const auto give_up = Clock::now() + std::chrono::seconds(20);
  while (
      (window->documents().get("a.rs") == nullptr || window->documents().get("b.rs") == nullptr) &&
      Clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    (void)window->process(now);
  }
  window->open_quick_open(now);
  settle();
  // The finished build refills the picker once.
  (void)window->process(now + std::chrono::milliseconds(200));
  // No words: the open files, filled without ranking the catalogue.
  ASSERT_EQ(window->picker()->items.size(), 2u);
  window->apply_picker(picker::pick::Highlight{1, false}, now);
  for (int tick = 2; tick <= 6; ++tick) {
    (void)window->process(now + std::chrono::milliseconds(200 * tick));
  }
  EXPECT_EQ(window->picker()->selected, 1u);
}

TEST_F(QuickOpenWindowTest, ChangeBatchesUpdateTheCatalogueAndAnIgnoreFileRebuildsIt) {
  write("first.rs");
  ASSERT_TRUE(window->open_workspace(project, now));
  window->start_catalog();
  settle();
  write("later.rs");
  const std::uint64_t generation = window->file_catalogue().generation();
  window->catalog_changes({"later.rs"}, false);
  const auto listed = [&](std::string_view wanted) {
    const auto data = window->file_catalogue().catalog()->read();
    for (const auto& entry : data->entries) {
      if (entry.live && data->file(entry).path == wanted) return true;
    }
    return false;
  };
  const auto give_up = Clock::now() + std::chrono::seconds(20);
  while (!listed("later.rs") && Clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(listed("later.rs"));
  EXPECT_EQ(window->file_catalogue().generation(), generation);

  write(".ignore", "first.rs\n");
  window->catalog_changes({".ignore"}, false);
  const auto rebuild_by = Clock::now() + std::chrono::seconds(20);
  while (window->file_catalogue().generation() == generation && Clock::now() < rebuild_by) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    (void)window->process(now);
  }
  EXPECT_EQ(window->file_catalogue().generation(), generation + 1);
  settle();
  EXPECT_FALSE(listed("first.rs"));
}

TEST_F(QuickOpenWindowTest, BatchesDuringABuildQueueAndARescanRebuildsOnceAfterIt) {
  write("one.rs");
  ASSERT_TRUE(window->open_workspace(project, now));
  window->start_catalog();
  window->catalog_changes({"one.rs"}, false);
  window->catalog_changes({"two.rs"}, false);
  EXPECT_EQ(window->file_catalogue().pending(), (std::vector<std::string>{"one.rs", "two.rs"}));
  window->catalog_changes({}, true);
  EXPECT_TRUE(window->file_catalogue().rebuild_asked());
  const std::uint64_t generation = window->file_catalogue().generation();
  // A stale answer changes nothing.
  window->catalog_built(window->epoch(), generation - 1);
  EXPECT_TRUE(window->file_catalogue().building());
  settle();
  EXPECT_EQ(window->file_catalogue().generation(), generation + 1);
  EXPECT_TRUE(window->file_catalogue().pending().empty());
}

TEST_F(QuickOpenWindowTest, APalettePickRunsTheCommandAndRecordsIt) {
  ASSERT_TRUE(window->update_settings([](cfg::Settings& s) { s.command_history = true; }, now));
  ASSERT_TRUE(window->execute(CommandId::WorkbenchCommandPalette, platform, now));
  ASSERT_TRUE(window->picker().has_value());
  EXPECT_EQ(window->picker()->kind, picker::PickerKind::Commands);
  // Nothing is highlighted yet: accepting without a position does nothing.
  window->accept_picker(std::nullopt, platform, now);
  ASSERT_TRUE(window->picker().has_value());
  window->set_picker_query("about", now);
  const std::vector<std::size_t> shown = window->picker()->visible();
  ASSERT_FALSE(shown.empty());
  const auto* first = std::get_if<CommandId>(&window->picker()->items[shown[0]].target);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, CommandId::WorkbenchAbout);
  window->accept_picker(std::nullopt, platform, now);
  EXPECT_FALSE(window->picker().has_value());
  EXPECT_TRUE(window->pages().about);
  EXPECT_EQ(shared.command_history(), (std::vector<std::string>{"workbench.about"}));
}

TEST_F(QuickOpenWindowTest, ADisabledPaletteRowIsToldAndThePaletteStaysOpen) {
  window->open_command_palette_with("close editor");
  const std::vector<std::size_t> shown = window->picker()->visible();
  ASSERT_FALSE(shown.empty());
  const picker::PickItem row = window->picker()->items[shown[0]];
  ASSERT_TRUE(row.hint.has_value());
  window->accept_picker(0, platform, now);
  EXPECT_TRUE(window->picker().has_value());
  ASSERT_FALSE(window->notifications().toasts().empty());
  EXPECT_EQ(window->notifications().toasts().back().message, row.label + ": " + *row.hint);
  EXPECT_TRUE(shared.command_history().empty());
}

}  // namespace
}  // namespace vem::workbench::session
